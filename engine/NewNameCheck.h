#pragma once

#include <string_view>

// Why `newName` may not be given to the entry named `oldName`, in words for
// the log of a preview; empty when it may. The rules, each with its reason,
// are listed in NewNameCheck.cpp; a rename that breaks one fails and is
// logged, and the entry keeps its name.
std::u16string_view NewNameRefusal(std::u16string_view oldName, std::u16string_view newName);
