#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/RenameLog.h"
#include "engine/RenameOutcome.h"
#include "platform/Directory.h"

// The name the transformation gives an entry, and why it may not be given
// (NewNameCheck.h), both found once per entry.
struct TNewName {
  std::u16string Text;
  TRenameOutcome Refusal = TRenameOutcome::None;
};

// One entry of a directory as the walk read and judged it.
struct TPlannedEntry {
  // As listed: its name in the system's own bytes, whether it is a
  // directory or a link, its inode number. The name follows the entry's
  // renames.
  TDirEntry Listed;
  // Its name as the log shows it: as found, or for a name that is not UTF-8
  // as read in the code page it was recognised in.
  std::u16string Shown;
  // None where the name stays as it is, or where the walk does not offer
  // the entry (a sub-directory it passes over).
  std::optional<TNewName> NewName;
  // Whether the name as listed is not UTF-8, so that the log keeps its
  // bytes beside what it shows; told once, when the directory is read.
  bool Undecoded = false;

  // The bytes the log keeps of the entry's name as listed: none where the
  // name is UTF-8.
  TNativeNameView BytesToKeep() const {
    return Undecoded ? TNativeNameView(Listed.Name) : TNativeNameView();
  }
};

// What a step keeps of a directory while it acts on it (RunStep.h): made by
// the step when the walk hands it the plan, and carried with the plan.
class TStepState {
 public:
  virtual ~TStepState() = default;
};

// One directory of the walk, read whole and judged before anything in it is
// renamed: read while renaming, a listing may offer a renamed entry again
// under its new name, and a row like "a=ab" would then lengthen that name on
// every pass. Everything a step needs to act on the directory is here, so
// that it can be acted on apart from the walk that made it.
struct TDirectoryPlan {
  TDirectory Dir;
  std::vector<TPlannedEntry> Entries;
  // The plan of the directory above and this directory's entry in it; none
  // for the chosen directory's contents, which have `Path` instead: the
  // chosen path as the user gave it.
  TDirectoryPlan* Up = nullptr;
  std::size_t InUp = 0;
  std::u16string Path;
  // Its directory in the log, given when a row first needs it (RunReport.h).
  TRenameLog::TDirId LogDir = TRenameLog::kNoDir;
  std::unique_ptr<TStepState> StepState;
};

// The chosen directory itself, offered last of all in its parent, which the
// walk held from the start.
struct TChosenDirectory {
  const TDirectory& Parent;
  // The parent's path, ending in a delimiter unless empty.
  std::u16string ParentPath;
  // Its name in the parent, a directory.
  TPlannedEntry Entry;
  // Another entry bears the chosen name now, or none does: the place has
  // changed since the run began, and nothing there is renamed.
  bool Replaced = false;
};
