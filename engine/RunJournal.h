#pragma once

#include <chrono>
#include <optional>

// What undoing the last run would give back: the entries its journal holds
// as renamed, and when the run began.
struct TLastRun {
  int FileCount = 0;
  int AdrCount = 0;
  std::chrono::system_clock::time_point When;
};

// The last run that can be undone, or nothing when the journal is missing
// or holds nothing to give back.
std::optional<TLastRun> LastRunToUndo();
