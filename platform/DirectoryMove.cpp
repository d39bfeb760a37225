#include <string>

#include "Directory.h"

namespace {

// The process id keeps the names of runs at the same time apart; only names
// left behind by a run that died, under an id now used again, can be in the
// way, and never this many.
constexpr int kTemporaryNameTries = 100;

// A name that says what it is, should the entry ever be left under it (when
// the system refuses both the new spelling and the way back), and that does
// not begin with "." and so hides nothing.
TNativeName TemporaryName(unsigned long processId, int attempt) {
  const std::string name =
      "valtrin-docasny-nazev-" + std::to_string(processId) + "-" + std::to_string(attempt);
  return TNativeName(name.begin(), name.end());
}

}  // namespace

// A case-insensitive file system finds the entry itself under the new
// spelling: it calls the name taken, or takes the move for a move of the
// entry onto itself and does nothing. Going by way of a name of another
// spelling works everywhere, and every step of it refuses to replace.
bool TDirectory::RespellByWayOfTemporaryName(TNativeNameView current, TNativeNameView to,
                                             TNativeNameView from, bool isDirectory,
                                             TNativeName& now, TMoveSteps* steps) const {
  now = from;
  TNativeName temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kTemporaryNameTries) return false;
    temporary = TemporaryName(ProcessId(), attempt);
    if (steps) steps->TemporaryName(temporary);
    const TStepResult step = MoveNoReplace(current, temporary, isDirectory, steps);
    if (step == TStepResult::Done) break;
    if (step == TStepResult::Failed) return false;
  }
  if (MoveNoReplace(temporary, to, isDirectory, steps) == TStepResult::Done) {
    now = to;
    return true;
  }
  if (MoveNoReplace(temporary, from, isDirectory, steps) == TStepResult::Done)
    now = from;
  else
    now = temporary;
  return false;
}
