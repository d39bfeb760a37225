#pragma once

#include <string_view>

// Whether a new name may be given to an entry at all: not empty, not "." or
// "..", and free of the characters Windows names may not hold (U+0000 to
// U+001F and \ / : * ? " < > |). The same rule holds on every system, so that
// a tree renamed on Linux still copies to a Windows share or an exFAT stick,
// and so that no name, whatever a table row or the best-fit data made of it,
// can lead into another directory. Length is the file system's to judge.
bool IsAcceptableNewName(std::u16string_view name);
