#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ConversionTable.h"
#include "options/RenameOptions.h"

struct TTransformResult {
  bool Eligible = false;   // false: leave the entry alone
  std::u16string NewName;  // meaningful only when Eligible
};

// Where the extension starts: at the last ".", so a name whose only dot is
// its first character is all extension; name.size() when there is no dot.
std::size_t ExtensionStart(std::u16string_view name);

// Whether a file of this name is taken under the masks ("*.JPG;*.BMP").
bool ExtensionAllowed(std::u16string_view name, std::u16string_view masks);

// The name transformation of one directory entry. Holds the conversion table
// and the replacement character of the current run.
class TNameTransformer {
 public:
  // Rebuilds ATable from the table text.
  void BuildTable(const std::vector<std::u16string>& lines) { ATable.Build(lines); }
  // The text with every row of ATable applied. The result is held here and
  // stays valid until the next call.
  std::u16string_view ApplyTable(std::u16string_view text);

  // Whether the entry may be renamed and its new name. `name` is the entry's
  // own name, never a path.
  TTransformResult TransformName(std::u16string_view name, bool isDirectory,
                                 const TRenameOptions& options);

  // Every non-alphanumeric character of the base name becomes FReplChar;
  // the extension is kept. Alphanumeric means A-Z, a-z and 0-9: the text that
  // reaches this step is ASCII.
  std::u16string ReplaceNonAlphaNum(std::u16string text) const;

  char16_t ReplChar() const { return FReplChar; }
  const TConversionTable& Table() const { return ATable; }

 private:
  void ApplyCharacterOptions(std::u16string& name, const TRenameOptions& options);

  TConversionTable ATable;
  char16_t FReplChar = u'_';
  std::u16string FTableOutput;  // what ApplyTable returns, reused from entry to entry
  // What each ASCII character becomes under the character options in the
  // base name and in the extension (kRemovedUnit: nothing), and the options
  // they were made for. Remade only when the options change, which within a
  // run they never do.
  std::array<std::uint8_t, 128> FBaseMap{}, FExtensionMap{};
  int FMapsKey = -1;
};
