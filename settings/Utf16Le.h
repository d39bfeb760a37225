#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Registry data holds text as little-endian UTF-16 code units, whatever the
// byte order of the machine that reads it.

// Appends the units to a vector of bytes or to a std::string.
template <class TBytes>
void AppendUtf16Le(TBytes& bytes, std::u16string_view text) {
  using TByte = typename TBytes::value_type;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<TByte>(unit & 0xFF));
    bytes.push_back(static_cast<TByte>(unit >> 8));
  }
}

// The unit whose two bytes start at bytes.
inline char16_t Utf16LeUnit(const std::uint8_t* bytes) {
  return static_cast<char16_t>(bytes[0] | bytes[1] << 8);
}
