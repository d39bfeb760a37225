#pragma once

#include <chrono>

#include "RunObserver.h"
#include "ValtrinView.h"

// Keeps the window alive while a run goes on in the window's own thread:
// about ten times a second it has the view show the new rows of the log and
// let the pending messages through, except the user's input, which waits
// until the run has ended.
class TRunPump : public TRunObserver {
 public:
  explicit TRunPump(IValtrinView& view);

  void LogCleared() override;
  void LogAppended(std::size_t index) override;
  void Tick() override;
  // The run is over: shows the rows still missing.
  void Finish();

 private:
  using TClock = std::chrono::steady_clock;

  IValtrinView& FView;
  TClock::time_point FLastPump;
  bool FPumped = false;  // since the run began
  unsigned FTicks = 0;
};
