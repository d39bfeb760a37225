#pragma once

#include <QElapsedTimer>

#include "RunObserver.h"

class TLogListBox;

// Keeps the window alive while a run goes on in the window's own thread:
// about ten times a second it shows the new rows of the log and lets the
// pending events through, except the user's input, which waits until the
// run has ended.
class TRunPump : public TRunObserver {
 public:
  explicit TRunPump(TLogListBox& list);

  void LogCleared() override;
  void LogAppended(std::size_t index) override;
  void Tick() override;
  // The run is over: shows the rows still missing.
  void Finish();

 private:
  TLogListBox& FList;
  QElapsedTimer FClock;  // since the last pump; invalid before the first
  unsigned FTicks = 0;
};
