#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"

// A file in the registry editor's export format, the form in which the
// registry is kept on systems that have none:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Pelvan\Valtrin]
//   "Path"="C:\\Fotky"
//   "SubDir"=dword:00000001
//   "Table"=hex(7):41,00,3d,00,41,00,00,00,00,00
//
// A value keeps its type and its raw bytes exactly; the text is only how they
// are spelled. Keys and values appear in the order of the file. Names are
// matched without regard to letter case; when the same key or value appears
// twice, the first spelling and place are kept and the last data wins, as
// when the registry editor imports such a file.

struct TRegFileValue {
  std::u16string Name;  // empty for the key's default value, "@" in the file
  TRegValueType Type = TRegValueType::None;
  std::vector<std::uint8_t> Data;

  bool operator==(const TRegFileValue&) const = default;
};

struct TRegFileKey {
  std::u16string Path;  // with the root, as in "HKEY_CURRENT_USER\Software"
  std::vector<TRegFileValue> Values;

  const TRegFileValue* FindValue(std::u16string_view name) const;
  // Replaces the data of the value of that name, or appends a new value.
  void SetValue(const TRegFileValue& value);

  bool operator==(const TRegFileKey&) const = default;
};

struct TRegFile {
  std::vector<TRegFileKey> Keys;

  const TRegFileKey* FindKey(std::u16string_view path) const;
  // The key of that path, appended empty when the file has none.
  TRegFileKey& AddKey(std::u16string_view path);

  bool operator==(const TRegFile&) const = default;
};

// Reads the bytes of a file: UTF-16LE when they start with its byte-order
// mark, UTF-8 otherwise. Lines that do not parse are passed over; a value
// whose data is cut short or mangled is passed over as a whole. Time and
// memory grow linearly with the input.
TRegFile ParseRegFile(std::string_view bytes);

// The bytes of the file as the registry editor exports it: UTF-16LE with a
// byte-order mark and CRLF line ends, which is what it needs to read the text
// as Unicode (without the mark it reads the system's ANSI code page). Names
// must be plain text (IsPlainRegText); the data may be anything.
std::string FormatRegFile(const TRegFile& file);

// Whether the quoted form of the file carries the text: no control
// characters (line breaks, tabs, NUL) and no halves of surrogate pairs.
bool IsPlainRegText(std::u16string_view text);

// Whether two key or value names are the same to the registry: equal but for
// the letter case of A to Z.
bool SameRegName(std::u16string_view a, std::u16string_view b);
