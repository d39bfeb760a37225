#include "settings/RegistryHelper.h"

#include "settings/Utf16Le.h"

bool TRegistryHelper::WriteMultiString(std::u16string_view name,
                                       const std::vector<std::u16string>& lines) {
  std::vector<std::uint8_t> data;
  for (const auto& line : lines) {
    AppendUtf16Le(data, line);
    data.insert(data.end(), {0, 0});
  }
  data.insert(data.end(), {0, 0});
  return WriteRawData(name, TRegValueType::MultiString, data);
}

bool TRegistryHelper::ReadMultiString(std::u16string_view name,
                                      std::vector<std::u16string>& lines) const {
  // A value of another type is taken as missing, as every other setting is.
  if (GetDataType(name) != TRegValueType::MultiString) return false;
  const std::int64_t size = GetDataSize(name);
  if (size <= 0) return false;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  const std::size_t units = ReadRawData(name, data) / 2;

  lines.clear();
  std::u16string current;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = Utf16LeUnit(&data[2 * i]);
    if (unit != u'\0') {
      current += unit;
    } else if (!current.empty()) {
      lines.push_back(std::move(current));
      current.clear();
    }
  }
  return true;
}
