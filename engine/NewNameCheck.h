#pragma once

#include <string_view>

// Whether a new name may be given to an entry at all. The rules, each with
// its reason, are listed in NewNameCheck.cpp; a rename that breaks one fails
// and is logged, and the entry keeps its name.
bool IsAcceptableNewName(std::u16string_view name);
