#pragma once

#include <string_view>

#include "engine/RenameOutcome.h"
#include "platform/StateFile.h"

// The reason codes of the command line's machine-readable output: stable
// snake_case names that scripts test for, never translated. They are
// written down here and nowhere else; docs/guide.md lists them.

// Why an entry was not or would not be renamed; empty for None.
std::string_view OutcomeCode(TRenameOutcome outcome);
// A failed row that tells no reason: the system refused the move, or a
// directory could not be read or entered again during a run.
inline constexpr std::string_view kRenameFailedCode = "rename_failed";

// Why the journal (and so undo) is not possible.
std::string_view StateFaultCode(TStateFault fault);
