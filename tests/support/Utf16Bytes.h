#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Utf16Le.h"
#include "text/TextHelpers.h"

// Registry data and .reg files built byte by byte, to compare with what the
// code under test wrote.

using TBytes = std::vector<std::uint8_t>;

// Text as registry data holds it, without a closing NUL.
inline TBytes Utf16LeBytes(std::u16string_view text) {
  TBytes bytes;
  AppendUtf16Le(bytes, text);
  return bytes;
}

// A string value's data: the text and its closing NUL.
inline TBytes StringData(std::u16string_view text) {
  TBytes bytes = Utf16LeBytes(text);
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Text written here in UTF-8 with "\n" line ends, as the registry editor
// writes it to a file: in UTF-16LE with every line ending in "\r\n".
inline std::string Utf16Lines(std::string_view utf8) {
  std::string bytes;
  for (char16_t unit : Utf8ToUtf16(utf8)) {
    if (unit == u'\n') AppendUtf16Le(bytes, u"\r");
    AppendUtf16Le(bytes, std::u16string_view(&unit, 1));
  }
  return bytes;
}

// The whole file: the byte-order mark, then the lines.
inline std::string Utf16File(std::string_view utf8) { return "\xFF\xFE" + Utf16Lines(utf8); }
