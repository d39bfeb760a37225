#pragma once

#include <string_view>

#include "engine/RenameOutcome.h"

// Why an entry was not or would not be renamed, as the log's rows say it:
// the reason after the row's text, in brackets; empty for None.
std::u16string_view OutcomeText(TRenameOutcome outcome);

// Why a run refused the chosen path (TInexactPath).
std::u16string_view InexactPathText();
