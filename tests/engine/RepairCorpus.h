#pragma once

// What the tests that measure the repair of garbled names on the words of
// Debian's hunspell dictionaries share: the words, code pages as the
// system's iconv reads them, and what a run makes of a name.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDictionaries = "/usr/share/hunspell/";

// Whether every dictionary named is installed.
bool HaveDictionaries(const std::vector<std::string>& names);

// The words of a dictionary (e.g. "cs_CZ") that the repair's letter
// statistics left out: every other word, sorted by code point.
std::vector<std::u16string> UnseenWords(const std::string& dictionary);

// Bytes 0x00-0xFF of a code page as iconv reads them; a byte it leaves
// undefined reads as U+0080-U+009F, as Windows reads it.
const std::array<char16_t, 256>& CodePage(const char* name);
// The text of `bytes` in a code page.
std::u16string ReadBytes(const std::string& bytes, const std::array<char16_t, 256>& cp);
// The bytes of `text` in a code page; false when a character has none.
bool WriteBytes(const std::u16string& text, const std::array<char16_t, 256>& cp, std::string& out);

// What a run makes of a name with the default settings and the table on.
std::u16string Final(std::u16string_view name);

// A name as a directory holds it: text, or on Linux bytes that are not UTF-8.
struct TFound {
  std::u16string Text;
  std::string Bytes;
};
// How a directory on Linux holds a name of these bytes.
TFound Found(const std::string& bytes);

// `name` written in code page `source` ("UTF-8" or an iconv name) and read
// as `misread`, or, when that is empty, found as those bytes on Linux.
TFound Garble(const std::u16string& name, const std::string& source, const std::string& misread);

// What the repair makes of each name of `found`, studied in directories of
// `size` names in their order; nullptr-free: a name left alone is as found.
// `repaired[i]` tells whether the repair changed it.
std::vector<std::u16string> Repair(const std::vector<TFound>& found, std::size_t size,
                                   std::vector<bool>* repaired = nullptr);
