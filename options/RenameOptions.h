#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Which names a run offers beyond the masks, and how deep it goes: the
// command line's globs and depth limit (engine/NameFilter.h). Not stored;
// the window leaves them as they are, offering every name at every depth.
struct TNameFilterOptions {
  std::vector<std::u16string> Include;  // files: only those matching one, when any is given
  std::vector<std::u16string> Exclude;  // files and directories: none matching one
  std::size_t MaxDepth = SIZE_MAX;      // 1: the chosen directory's own entries alone

  bool operator==(const TNameFilterOptions&) const = default;
};

// The settings of one run. The field names are also the names of the stored
// values, so the window, the settings store and the engine speak of the same
// thing by the same word.
struct TRenameOptions {
  std::u16string Path;
  std::u16string Masks;
  bool SubDir = false;
  bool RenameDir = false;
  bool ReplaceSpace = false;
  bool NonAlphaNum = false;
  bool RemoveUnderline = false;
  bool ReplaceUnderline = false;
  bool RemoveSpace = false;
  bool ToUpperCase = false;
  bool ToLowerCase = false;
  int ReplaceChar = 0;  // 0: "_", anything else: "-"
  bool UseTable = false;
  std::vector<std::u16string> Table;
  TNameFilterOptions Filter;

  // Every field, so that one added later is compared too.
  bool operator==(const TRenameOptions&) const = default;

  // What the window shows before any stored settings are loaded: masks "*.*",
  // the default conversion table, everything else off.
  static TRenameOptions Defaults();
};
