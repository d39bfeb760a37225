/*
 * Packs a list of strings into one multi-string value and unpacks it again. Writing goes out
 * through WriteRawData; reading gets type, size and bytes from the open key, then leaves the
 * splitting to a free function that needs no registry.
 */
#include "settings/RegistryHelper.h"

#include "settings/Utf16Le.h"

bool TRegistryHelper::WriteMultiString(std::u16string_view name,
                                       const std::vector<std::u16string>& lines) {
  std::vector<std::uint8_t> data;
  for (const auto& line : lines) {
    AppendUtf16Le(data, line);
    data.insert(data.end(), {0, 0});
  }
  // "A" and "B" become 41 00 00 00 42 00 00 00 00 00. An empty line adds a bare NUL and is lost on
  // reading.
  data.insert(data.end(), {0, 0});
  return WriteRawData(name, TRegValueType::MultiString, data);
}

bool TRegistryHelper::ReadMultiString(std::u16string_view name,
                                      std::vector<std::u16string>& lines) const {
  // A value of another type is taken as missing, as every other setting is.
  const std::optional<TRegValueType> type = GetDataType(name);
  const std::int64_t size = GetDataSize(name);
  // A missing value has size -1, which must not reach the cast below.
  if (!type || size <= 0) return false;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  data.resize(ReadRawData(name, data));
  return DecodeRegMultiString(*type, data, lines);
}

bool DecodeRegMultiString(TRegValueType type, std::span<const std::uint8_t> data,
                          std::vector<std::u16string>& lines) {
  if (type != TRegValueType::MultiString || data.empty()) return false;
  const std::size_t units = data.size() / 2;
  lines.clear();
  std::u16string current;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = Utf16LeUnit(&data[2 * i]);
    if (unit != u'\0') {
      current += unit;
    } else if (!current.empty()) {
      lines.push_back(std::move(current));
      // A moved-from string has unspecified contents, so it is emptied before the next line.
      current.clear();
    }
  }
  return true;
}
