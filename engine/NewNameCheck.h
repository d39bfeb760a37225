#pragma once

#include <string_view>

#include "engine/RenameOutcome.h"

// Why `newName` may not be given to the entry named `oldName`; None when it
// may. The rules, each with its reason, are listed in NewNameCheck.cpp; a
// rename that breaks one fails and is logged, and the entry keeps its name.
TRenameOutcome NewNameRefusal(std::u16string_view oldName, std::u16string_view newName);
