#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/RunObserver.h"
#include "ui/window/ValtrinView.h"

// Keeps the window alive while a run goes on in the window's own thread:
// about ten times a second it has the view show the new rows of the log and
// the number of entries walked so far in the caption, and let the pending
// messages through, of the user's input only what stops the run.
class TRunPump : public TRunObserver {
 public:
  explicit TRunPump(IValtrinView& view);

  void LogCleared() override;
  void LogAppended(std::size_t index) override;
  void Tick() override;
  // Asks the user, "Ne" the default.
  bool GoOnWithoutUndo(TStateFault why) override;
  bool AskedWithoutUndo() const { return FAsked; }
  // The run is over: shows the rows still missing, and the caption as it
  // was before the run.
  void Finish();

 private:
  using TClock = std::chrono::steady_clock;

  IValtrinView& FView;
  const std::u16string FCaption;  // as it was before the run
  TClock::time_point FLastPump;
  bool FPumped = false;  // since the run began
  std::uint64_t FEntries = 0;
  bool FAsked = false;
};
