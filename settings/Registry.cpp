/*
 * Converts between the raw little-endian bytes of stored values and strings, integers and
 * Booleans. Typed reads fetch type and bytes through ReadValue and pass them to the stateless
 * decoders, which do the type check; typed writes build the bytes and return what WriteRawData
 * reports. With no key open, reads give nothing and writes false.
 */
#include "settings/Registry.h"

#include <algorithm>

#include "settings/Utf16Le.h"

bool TRegistry::ValueExists(std::u16string_view name) const {
  return GetDataType(name).has_value();
}

// A buffer shorter than the data receives its leading bytes, and the result does not tell that
// more exist; GetDataSize gives the full length.
std::size_t TRegistry::ReadRawData(std::u16string_view name, std::span<std::uint8_t> buffer) const {
  TRegValueType type;
  std::vector<std::uint8_t> data;
  if (!ReadValue(name, type, data)) return 0;
  const std::size_t copied = std::min(data.size(), buffer.size());
  std::copy_n(data.begin(), copied, buffer.begin());
  return copied;
}

std::optional<std::u16string> DecodeRegString(TRegValueType type,
                                              std::span<const std::uint8_t> data) {
  if (type != TRegValueType::String && type != TRegValueType::ExpandString) return std::nullopt;
  // Stored strings need not end in a NUL, nor have an even byte count.
  std::u16string text;
  // Testing i + 1 skips an odd last byte and cannot wrap on empty data: 41 00 42 gives "A".
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = Utf16LeUnit(&data[i]);
    if (unit == u'\0') break;
    text += unit;
  }
  return text;
}

std::optional<std::int32_t> DecodeRegInteger(TRegValueType type,
                                             std::span<const std::uint8_t> data) {
  if (type != TRegValueType::DWord || data.size() != 4) return std::nullopt;
  std::uint32_t n = 0;
  // Starts at the highest byte, so 01 02 00 00 gives 0x0201, or 513, on any machine.
  for (int i = 3; i >= 0; --i) n = n << 8 | data[static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(n);
}

std::optional<std::u16string> TRegistry::ReadString(std::u16string_view name) const {
  TRegValueType type;
  std::vector<std::uint8_t> data;
  if (!ReadValue(name, type, data)) return std::nullopt;
  return DecodeRegString(type, data);
}

std::optional<std::int32_t> TRegistry::ReadInteger(std::u16string_view name) const {
  TRegValueType type;
  std::vector<std::uint8_t> data;
  if (!ReadValue(name, type, data)) return std::nullopt;
  return DecodeRegInteger(type, data);
}

std::optional<bool> TRegistry::ReadBool(std::u16string_view name) const {
  const auto n = ReadInteger(name);
  if (!n) return std::nullopt;
  return *n != 0;
}

bool TRegistry::WriteString(std::u16string_view name, std::u16string_view value) {
  std::vector<std::uint8_t> data;
  AppendUtf16Le(data, value);
  // The terminating NUL is part of the data: "A" is stored as 41 00 00 00, an empty string as 00
  // 00.
  data.insert(data.end(), {0, 0});
  return WriteRawData(name, TRegValueType::String, data);
}

bool TRegistry::WriteBool(std::u16string_view name, bool value) {
  return WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::WriteInteger(std::u16string_view name, std::int32_t value) {
  const auto n = static_cast<std::uint32_t>(value);
  const std::uint8_t data[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                static_cast<std::uint8_t>(n >> 16),
                                static_cast<std::uint8_t>(n >> 24)};
  return WriteRawData(name, TRegValueType::DWord, data);
}
