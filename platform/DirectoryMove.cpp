#include "platform/Directory.h"
#include "platform/TemporaryName.h"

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
