#include "engine/Diacritics.h"

#include <array>
#include <cstdint>

#include "engine/AsciiMap.h"
#include "text/TextHelpers.h"

namespace {

struct TRun {
  char16_t First;
  char16_t Last;
  std::uint8_t Byte;  // 0: removed
};

constexpr TRun kRuns[] = {
#include "engine/DiacriticsTable.inc"
};

using TMap = std::array<std::uint8_t, 0x10000>;

// What every code unit becomes, spread out once from the runs so that a name
// costs one lookup per code unit.
const TMap& Map() {
  static const TMap map = [] {
    TMap m;
    m.fill('?');
    for (unsigned unit = 0; unit < 0x80; ++unit) m[unit] = static_cast<std::uint8_t>(unit);
    for (const TRun& run : kRuns)
      for (unsigned unit = run.First; unit <= run.Last; ++unit)
        m[unit] = run.Byte == 0 ? kRemovedUnit : run.Byte;
    return m;
  }();
  return map;
}

}  // namespace

void RemoveDiacritics(std::u16string_view text, std::u16string& out) {
  const TMap& map = Map();
  out.resize(text.size());
  char16_t* const begin = out.data();
  char16_t* dst = begin;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {  // most names are mostly ASCII: no look into the large map
      *dst++ = unit;
      continue;
    }
    const std::uint8_t byte = map[unit];
    if (byte != kRemovedUnit) {
      *dst++ = byte;
      // A character outside the Basic Multilingual Plane is one "?", not two.
      if (IsSurrogatePairAt(text, i)) ++i;
    }
  }
  out.resize(static_cast<std::size_t>(dst - begin));
}

std::u16string RemoveDiacritics(std::u16string_view text) {
  std::u16string out;
  RemoveDiacritics(text, out);
  return out;
}
