#include <string>

#include "Directory.h"

namespace {

// The process id keeps the names of runs at the same time apart; only names
// left behind by a run that died, under an id now used again, can be in the
// way, and never this many.
constexpr int kTemporaryNameTries = 100;

TNativeName TemporaryName(unsigned long processId, int attempt) {
  const std::string name = ".valtrin-" + std::to_string(processId) + "-" + std::to_string(attempt);
  return TNativeName(name.begin(), name.end());
}

}  // namespace

// A case-insensitive file system finds the entry itself under the new
// spelling: it calls the name taken, or takes the move for a move of the
// entry onto itself and does nothing. Going by way of a name of another
// spelling works everywhere, and every step of it refuses to replace.
bool TDirectory::RespellByWayOfTemporaryName(TNativeNameView current, TNativeNameView to,
                                             TNativeNameView from, bool isDirectory) const {
  TNativeName temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kTemporaryNameTries) return false;
    temporary = TemporaryName(ProcessId(), attempt);
    const TStepResult step = MoveNoReplace(current, temporary, isDirectory);
    if (step == TStepResult::Done) break;
    if (step == TStepResult::Failed) return false;
  }
  if (MoveNoReplace(temporary, to, isDirectory) == TStepResult::Done) return true;
  MoveNoReplace(temporary, from, isDirectory);
  return false;
}
