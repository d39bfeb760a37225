#include "engine/Renamer.h"

#include <vector>

#include "text/TextHelpers.h"

void TRenamer::Act(TDirectoryPlan& plan, std::size_t index) {
  if (LostJournal()) return;
  TPlannedEntry& entry = plan.Entries[index];
  TState& state = StateOf(plan);
  const TNativeName newName = EncodeName(entry.NewName->Text);
  const bool listed = IsListed(plan, entry.Listed.Name, newName);
  TNativeName oldName;
  if (state.HasNames) oldName = entry.Listed.Name;
  const bool journalled = JournalMoving(state, index);
  if (Move(plan.Dir, entry, newName, listed, journalled, FReport.DirectoryOf(plan)) &&
      state.HasNames) {
    state.Names.erase(oldName);
    state.Names.insert(entry.Listed.Name);
  }
}

void TRenamer::Unreadable(TDirectoryPlan& plan, std::size_t index) {
  FReport.Append(FReport.DirectoryOf(plan), plan.Entries[index].Shown, lkFailed,
                 TRenameOutcome::None, plan.Entries[index].BytesToKeep());
}

// When the parent could not be opened the move fails and is logged.
void TRenamer::ActOnChosen(TChosenDirectory& chosen) {
  TPlannedEntry& entry = chosen.Entry;
  if (chosen.Replaced) {
    FReport.Append(FReport.AddDirectory(TRenameLog::kNoDir, chosen.ParentPath), entry.Shown,
                   lkFailed);
    return;
  }
  const std::uint32_t journalDir = PlanChosenDirectory(chosen);
  if (!entry.NewName || LostJournal()) return;
  const TNativeName newName = EncodeName(entry.NewName->Text);
  bool listed = false;
  if (SameButAsciiCase<TNativeChar>(entry.Listed.Name, newName)) {
    // The parent is read this once.
    std::vector<TDirEntry> listing;
    chosen.Parent.ReadListing(listing);
    for (const TDirEntry& other : listing) listed = listed || other.Name == newName;
  }
  const bool journalled = journalDir != kNoJournalDir;
  if (journalled) FJournal.Moving(journalDir, 0);
  Move(chosen.Parent, entry, newName, listed, journalled,
       FReport.AddDirectory(TRenameLog::kNoDir, chosen.ParentPath));
}

bool TRenamer::LostJournal() {
  if (!FJournal.Lost()) return false;
  FReport.SetJournalFault(TStateFault::Failed);
  FReport.Stop();
  return true;
}

bool TRenamer::Move(const TDirectory& dir, TPlannedEntry& entry, const TNativeName& newName,
                    bool listed, bool journalled, TRenameLog::TDirId logDir) {
  TNativeName& name = entry.Listed.Name;
  const bool isDirectory = entry.Listed.IsDirectory;
  TNativeName current(name);
  const bool moved =
      entry.NewName->Refusal == TRenameOutcome::None &&
      dir.Move(name, newName, isDirectory, listed, current, journalled ? &FJournal : nullptr);
  if (moved && journalled) FJournal.Done();
  const bool renamed = current != name;
  if (!moved) {
    // Under the name it bears now: its old one, or, where the system refused
    // both the new spelling and the way back, the temporary one.
    // The temporary name is UTF-8.
    FReport.Append(logDir, renamed ? DecodeName(current) : entry.Shown, lkFailed,
                   TRenameOutcome::None, renamed ? TNativeNameView() : entry.BytesToKeep());
  } else {
    FReport.Renamed(logDir, entry.Shown, isDirectory, entry.BytesToKeep());
  }
  if (renamed) name = std::move(current);
  return renamed;
}

// Whether the directory holds an entry of exactly `newName`, asked only
// where the names differ in letter case alone: a case-insensitive file
// system then calls the name taken by the entry itself. Decided from the
// plan's listing, so that many such names cost no more than others.
bool TRenamer::IsListed(TDirectoryPlan& plan, TNativeNameView oldName, TNativeNameView newName) {
  if (!SameButAsciiCase(oldName, newName)) return false;
  TState& state = StateOf(plan);
  if (!state.HasNames) {
    for (const TPlannedEntry& entry : plan.Entries) state.Names.insert(entry.Listed.Name);
    state.HasNames = true;
  }
  return state.Names.contains(TNativeName(newName));
}
