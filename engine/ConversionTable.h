#pragma once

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
// mapping per code unit and Apply() makes one pass over the name.
class TConversionTable {
public:
  // Rebuilds the rows from the lines: "Old=New", Old being the line's first
  // character; lines without "=" give no row.
  void Build(const std::vector<std::u16string>& lines);
  // The name with every row applied, row by row.
  std::u16string Apply(std::u16string_view text) const;

  const std::vector<TConversion>& Rows() const { return FRows; }

private:
  std::vector<TConversion> FRows;
  // composed mapping: the implementer's
};

// The 66 lines the window shows before any stored settings are loaded:
// the Russian alphabet to Latin letters, capitals first.
const std::vector<std::u16string>& DefaultTable();
