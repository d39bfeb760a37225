#pragma once

#include "engine/RunJournal.h"
#include "platform/Directory.h"

// Settles what the last run left when its journal has no end, the caller
// holding the journal's lock: each move it was in the middle of is finished
// or taken back, the renames found done are recorded as such, and the
// journal is marked ended. A journal too large or not even begun whole is
// set aside (TooLarge, Damaged).
TStateFault SettleInterruptedRun();
// The same for a journal read already, one that may also be damaged in the
// middle, where its end is whole but what comes before it is not. False
// when the run renamed nothing and the journal before it was put back in
// its place: the one kept is then another.
bool SettleJournal(TJournal& journal);

// Whether the entry is in `dir` under `name`. Where the file system folds
// letter case, it is also found under a name that differs in case alone:
// giving it that spelling again does no harm.
bool IsEntryAt(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name);
