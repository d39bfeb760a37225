#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a memo, as a string list sees its text: lines end in CR LF,
// LF or CR alike, and a line break at the very end opens no further line.
std::vector<std::u16string> MemoLines(std::u16string_view text);

// The memo's text for these lines, each but the last followed by CR LF.
std::u16string MemoText(const std::vector<std::u16string>& lines);
