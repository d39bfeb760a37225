#pragma once

#include <string>

#include "cli/Language.h"
#include "engine/RenameOutcome.h"
#include "platform/StateFile.h"

// The reasons as the command line says them, in UTF-8: the window's own
// words in Czech (ui/window/OutcomeText.h, StateFaultText.h), the command
// line's in English.

// Why an entry was not or would not be renamed; empty for None.
std::string OutcomeWords(const TSay& say, TRenameOutcome outcome);
// A failed row that tells no reason of its own.
std::string RenameFailedWords(const TSay& say);
// Why the journal, and so undo, is not possible, naming the state directory
// where it is the cause.
std::string StateFaultWords(const TSay& say, TStateFault fault);
// Why a run refused the chosen path (TInexactPath).
std::string InexactPathWords(const TSay& say);
