#pragma once

#include <cstddef>
#include <string_view>

#include "options/RenameOptions.h"

// Which entries a run offers by their names and their depth, beyond the
// masks: the include and exclude globs and the depth limit of the command
// line (TNameFilterOptions). The window sets none of them, and every entry
// passes.
class TNameFilter {
 public:
  explicit TNameFilter(const TNameFilterOptions& options = {}) : FOptions(options) {}

  // Whether the entry `name`, `depth` levels below the chosen directory (1
  // for the chosen directory's own entries), is offered for renaming.
  bool Offers(std::u16string_view name, bool isDirectory, std::size_t depth) const;
  // Whether the sub-directory `name` at `depth` is walked.
  bool Walks(std::u16string_view name, std::size_t depth) const;

 private:
  bool Excluded(std::u16string_view name) const;

  TNameFilterOptions FOptions;
};

// Whether the name matches the glob: "*" any run of characters, "?" any one,
// "[abc]", "[a-z]" one of them, "[!abc]" or "[^abc]" one of none of them;
// any other character itself, the letters A to Z in either case, as the
// masks take them. A "[" with no "]" after it is itself.
bool GlobMatches(std::u16string_view glob, std::u16string_view name);
