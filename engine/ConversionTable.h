#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One row of the conversion table: every Old in a name becomes New.
struct TConversion {
  char16_t Old = 0;
  std::u16string New;
};

// The conversion table built from its text lines ("znak=řetežec").
// Rows are applied in order, each to the result of the one before; since
// every row replaces one code unit, Build() composes them into a single
// mapping per code unit, and Apply() costs the same however many rows there
// are.
class TConversionTable {
 public:
  // Rebuilds the rows from the lines: "Old=New", Old being the line's first
  // character; lines without "=" give no row.
  void Build(const std::vector<std::u16string>& lines);
  // The text with every row applied, row by row, into `out`, whose capacity
  // is reused: the name transformation calls this once per entry of a tree.
  // `out` must not alias `text`.
  void Apply(std::u16string_view text, std::u16string& out) const;

  const std::vector<TConversion>& Rows() const { return FRows; }

 private:
  // What one code unit becomes after all the rows, its translation: slot 0
  // is "itself", slot i > 0 is FTranslations[FTranslationStart[i - 1],
  // FTranslationStart[i]). Slots are
  // found through pages of 256 code units, so a table that touches only the
  // Cyrillic block costs one page, not an entry for every code unit.
  using TPage = std::array<std::uint32_t, 256>;
  std::uint32_t SlotOf(char16_t unit) const;

  std::vector<TConversion> FRows;
  std::array<std::uint32_t, 256> FPageOf{};    // 0: no row touches the page
  std::vector<TPage> FPages;                   // page i + 1 is FPages[i]
  std::vector<std::size_t> FTranslationStart;  // starts with 0
  std::u16string FTranslations;
};
