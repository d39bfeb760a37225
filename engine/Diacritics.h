#pragma once

#include <string>
#include <string_view>

// The name in plain ASCII: letters lose their diacritical marks, combining
// marks vanish, other characters take their best-fit ASCII counterpart, and
// what has none becomes "?". One code unit in, at most one out (a surrogate
// pair gives one "?").
std::u16string RemoveDiacritics(std::u16string_view text);
// The same into `out`, whose capacity is reused. `out` must not alias `text`.
void RemoveDiacritics(std::u16string_view text, std::u16string& out);
