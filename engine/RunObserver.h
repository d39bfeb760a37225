#pragma once

#include <cstddef>

#include "platform/StateFile.h"

// Told about a run while it goes, so that a window can keep itself painted
// and show the log growing. All calls come from the thread of the run.
class TRunObserver {
 public:
  virtual ~TRunObserver() = default;
  // The run has started and the log is empty again.
  virtual void LogCleared() = 0;
  // Row `index` of the log has just been appended.
  virtual void LogAppended(std::size_t index) = 0;
  // One more entry has been offered. Called for every entry of the tree:
  // keep it to a counter or a clock check.
  virtual void Tick() = 0;
  // Before anything is renamed, where the run cannot keep its journal
  // (`why`): whether it is to go on all the same, though it cannot be
  // undone. One that does not ask answers no.
  virtual bool GoOnWithoutUndo(TStateFault /*why*/) { return false; }
};
