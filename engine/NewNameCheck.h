#pragma once

#include <string_view>

// Whether `newName` may be given to the entry named `oldName`. The rules, each with
// its reason, are listed in NewNameCheck.cpp; a rename that breaks one fails
// and is logged, and the entry keeps its name.
bool IsAcceptableNewName(std::u16string_view oldName, std::u16string_view newName);
