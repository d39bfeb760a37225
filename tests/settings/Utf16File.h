#pragma once

#include <string>
#include <string_view>

#include "TextHelpers.h"

// Text written here in UTF-8 with "\n" line ends, as the registry editor
// writes it to a file: in UTF-16LE with every line ending in "\r\n".
inline std::string Utf16Lines(std::string_view utf8) {
  std::string bytes;
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    if (unit == u'\n') bytes.append("\r\0", 2);
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The whole file: the byte-order mark, then the lines.
inline std::string Utf16File(std::string_view utf8) { return "\xFF\xFE" + Utf16Lines(utf8); }
