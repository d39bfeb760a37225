#include "RunJournal.h"

// Not built yet: no journal is kept.
std::optional<TLastRun> LastRunToUndo() { return std::nullopt; }
