#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/DirectoryPlan.h"
#include "engine/RenameOutcome.h"
#include "platform/Directory.h"

// What a preview foretells of one directory: the names it would hold after
// the renames foretold so far, and what the system tells of it without
// anything being moved. Made when a rename in the directory is first
// foretold, from the entries the walk listed.
class TDirectoryForecast {
 public:
  // Why moving `oldName` to `newName` within `dir` would fail; None when it
  // would succeed, and the names then change as the move would change them.
  // `entries` are the directory's, as the walk listed them.
  TRenameOutcome Move(const TDirectory& dir, const std::vector<TPlannedEntry>& entries,
                      TNativeNameView oldName, TNativeNameView newName, bool isDirectory);

 private:
  void Make(const TDirectory& dir, const std::vector<TPlannedEntry>& entries);
  TNativeName Key(TNativeNameView name) const;

  bool FMade = false;
  bool FAllowsRenames = false;
  // Whether the directory takes names that differ in letter case alone for
  // one name; keys are then in lower case.
  bool FFoldsCase = false;
  std::unordered_set<TNativeName> FKeys;
};
