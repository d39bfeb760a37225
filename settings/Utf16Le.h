#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Registry data holds text as little-endian UTF-16 code units, whatever the
// byte order of the machine that reads it.

inline void AppendUtf16Le(std::vector<std::uint8_t>& data, std::u16string_view text) {
  for (char16_t unit : text) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

// The unit whose two bytes start at bytes.
inline char16_t Utf16LeUnit(const std::uint8_t* bytes) {
  return static_cast<char16_t>(bytes[0] | bytes[1] << 8);
}
