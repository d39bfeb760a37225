#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Registry.h"

// Replaces lines by the non-empty strings of a multi-string value's data, in
// order; units after the last NUL are dropped. False, with lines untouched,
// when the data is empty or not a multi-string.
bool DecodeRegMultiString(TRegValueType type, std::span<const std::uint8_t> data,
                          std::vector<std::u16string>& lines);

// The registry with a string list stored as one multi-string value: for every
// line its UTF-16 units and a NUL, then one more NUL; an empty list is a
// single NUL.
class TRegistryHelper : public TRegistry {
 public:
  // True when the value was stored.
  bool WriteMultiString(std::u16string_view name, const std::vector<std::u16string>& lines);
  // Replaces lines by the non-empty strings of the value, in order; units
  // after the last NUL are dropped. False, with lines untouched, when the
  // value is missing, empty or not a multi-string.
  bool ReadMultiString(std::u16string_view name, std::vector<std::u16string>& lines) const;
};
