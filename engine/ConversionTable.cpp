#include "engine/ConversionTable.h"

namespace {

// Rows that feed on each other ("a=aa" typed thirty times) would make what a
// single character becomes grow without bound. No file system takes a name
// of even a small part of this length, so cutting there changes nothing but
// which error the rename of such a name fails with, while the table can no
// longer exhaust memory.
constexpr std::size_t kMaxTranslation = std::size_t{1} << 16;

}  // namespace

void TConversionTable::Build(const std::vector<std::u16string>& lines) {
  FRows.clear();
  for (const std::u16string& line : lines) {
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string::npos) continue;
    FRows.push_back({line[0], line.substr(eq + 1)});
  }

  // Composing from the last row back to the first keeps the row-by-row
  // meaning: a row's Old becomes what its New becomes under the rows after
  // it, and an earlier row of the same Old overwrites a later one, which
  // would never have seen the character.
  FPageOf.fill(0);
  FPages.clear();
  std::vector<std::u16string> translations;  // slot i is translations[i - 1]
  for (auto row = FRows.rbegin(); row != FRows.rend(); ++row) {
    std::u16string translation;
    for (char16_t unit : row->New) {
      if (translation.size() == kMaxTranslation) break;
      const std::uint32_t slot = SlotOf(unit);
      if (slot == 0)
        translation.push_back(unit);
      else
        translation.append(translations[slot - 1], 0, kMaxTranslation - translation.size());
    }

    std::uint32_t& page = FPageOf[row->Old >> 8];
    if (page == 0) {
      FPages.emplace_back();
      FPages.back().fill(0);
      page = static_cast<std::uint32_t>(FPages.size());
    }
    std::uint32_t& slot = FPages[page - 1][row->Old & 0xFF];
    if (slot == 0) {
      translations.emplace_back();
      slot = static_cast<std::uint32_t>(translations.size());
    }
    translations[slot - 1] = std::move(translation);
  }

  FTranslations.clear();
  FTranslationStart.assign(1, 0);
  for (const std::u16string& translation : translations) {
    FTranslations += translation;
    FTranslationStart.push_back(FTranslations.size());
  }
}

std::uint32_t TConversionTable::SlotOf(char16_t unit) const {
  const std::uint32_t page = FPageOf[unit >> 8];
  return page == 0 ? 0 : FPages[page - 1][unit & 0xFF];
}

void TConversionTable::Apply(std::u16string_view text, std::u16string& out) const {
  if (FPages.empty()) {
    out.assign(text);
    return;
  }
  // Sized first, then written without a check per character: this runs for
  // every entry of the tree.
  std::size_t size = 0;
  bool touched = false;  // most names of a Czech collection have no Cyrillic
  for (char16_t unit : text) {
    const std::uint32_t slot = SlotOf(unit);
    touched |= slot != 0;
    size += slot == 0 ? 1 : FTranslationStart[slot] - FTranslationStart[slot - 1];
  }
  if (!touched) {
    out.assign(text);
    return;
  }
  out.resize(size);
  char16_t* dst = out.data();
  const char16_t* const translations = FTranslations.data();
  for (char16_t unit : text) {
    const std::uint32_t slot = SlotOf(unit);
    if (slot == 0) {
      *dst++ = unit;
      continue;
    }
    for (std::size_t k = FTranslationStart[slot - 1]; k < FTranslationStart[slot]; ++k)
      *dst++ = translations[k];
  }
}
