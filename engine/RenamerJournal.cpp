#include <memory>

#include "engine/Renamer.h"

namespace {

constexpr std::uint32_t kNotPlanned = 0xFFFFFFFF;

// `seenBy`: the directory's BirthLimit, once the entry was listed.
TJournalEntry PlannedEntry(TNativeNameView oldName, std::u16string_view newName, const TEntryId& id,
                           bool isDirectory, std::uint64_t seenBy) {
  TJournalEntry entry;
  entry.OldName = oldName;
  entry.NewName = EncodeName(newName);
  entry.Id = id;
  entry.SeenBy = seenBy;
  entry.IsDirectory = isDirectory;
  return entry;
}

// Who the listed files of one directory are. The listing's inode numbers
// are taken once the system has confirmed them for one file (FUSE numbers
// them apart), so that a plan costs no call per file; the listing has no
// birth times, which the entry's SeenBy stands in for. A directory may be
// a mount point, whose listed number is the one underneath: it is asked.
class TListedIds {
 public:
  explicit TListedIds(const TDirectory& dir) : FDir(dir) {}

  bool Identify(const TDirEntry& entry, TEntryId& id) {
    if (FTrusted && !entry.IsDirectory) {
      id = {FVolume, entry.Index, 0};
      return true;
    }
    TEntryInfo info;
    if (!FDir.Identify(entry.Name, info)) return false;
    id = info.Id;
    if (!entry.IsDirectory && !FChecked) {
      FChecked = true;
      FTrusted = entry.Index != 0 && entry.Index == info.Id.Index;
      FVolume = info.Id.Volume;
    }
    return true;
  }

 private:
  const TDirectory& FDir;
  bool FChecked = false;
  bool FTrusted = false;
  std::uint64_t FVolume = 0;
};

}  // namespace

bool TRenamer::Begin() {
  FJournal.End();
  const TStateFault fault = FJournal.Begin([this] { return FReport.KeepWaiting(); });
  FReport.SetJournalFault(fault);
  if (fault != TStateFault::None && (FReport.StopRequested() || !FReport.Observer() ||
                                     !FReport.Observer()->GoOnWithoutUndo(fault)))
    FReport.Stop();
  return !FReport.Stopped();
}

void TRenamer::Enter(TDirectoryPlan& plan) {
  plan.StepState = std::make_unique<TState>();
  if (!FJournal.Active()) return;
  TState& state = StateOf(plan);
  std::vector<TJournalEntry> entries;
  TListedIds ids(plan.Dir);
  std::uint64_t seenBy = 0;
  for (std::size_t i = 0; i < plan.Entries.size(); ++i) {
    const TPlannedEntry& entry = plan.Entries[i];
    TEntryId id;
    if (!entry.NewName || entry.NewName->Refusal != TRenameOutcome::None ||
        !ids.Identify(entry.Listed, id))
      continue;
    if (state.Planned.empty()) state.Planned.assign(plan.Entries.size(), kNotPlanned);
    if (entries.empty()) seenBy = plan.Dir.BirthLimit();
    state.Planned[i] = static_cast<std::uint32_t>(entries.size());
    entries.push_back(
        PlannedEntry(entry.Listed.Name, entry.NewName->Text, id, entry.Listed.IsDirectory, seenBy));
  }
  if (!entries.empty()) FJournal.Plan(JournalDirectory(plan), entries);
}

std::uint32_t TRenamer::PlanChosenDirectory(const TChosenDirectory& chosen) {
  const TPlannedEntry& entry = chosen.Entry;
  if (!FJournal.Active() || !entry.NewName || entry.NewName->Refusal != TRenameOutcome::None)
    return kNoJournalDir;
  TEntryId parentId;
  TEntryInfo info;
  if (!chosen.Parent.Identity(parentId) || !chosen.Parent.Identify(entry.Listed.Name, info))
    return kNoJournalDir;
  const std::uint32_t dir = FJournal.RootDirectory(chosen.ParentPath, parentId);
  std::vector<TJournalEntry> entries;
  entries.push_back(PlannedEntry(entry.Listed.Name, entry.NewName->Text, info.Id, true,
                                 chosen.Parent.BirthLimit()));
  FJournal.Plan(dir, entries);
  return dir;
}

// Up the tree to the nearest plan that has one, then down again, without
// recursion.
std::uint32_t TRenamer::JournalDirectory(TDirectoryPlan& plan) {
  FChain.clear();
  for (TDirectoryPlan* at = &plan; at && StateOf(*at).JournalDir == kNoJournalDir; at = at->Up)
    FChain.push_back(at);
  for (auto at = FChain.rbegin(); at != FChain.rend(); ++at) {
    TDirectoryPlan& dir = **at;
    TEntryId id;
    dir.Dir.Identity(id);
    StateOf(dir).JournalDir = dir.Up
                                  ? FJournal.SubDirectory(StateOf(*dir.Up).JournalDir,
                                                          dir.Up->Entries[dir.InUp].Listed.Name, id)
                                  : FJournal.RootDirectory(dir.Path, id);
  }
  return StateOf(plan).JournalDir;
}

bool TRenamer::JournalMoving(const TState& state, std::size_t index) {
  if (!FJournal.Active() || state.Planned.empty() || state.Planned[index] == kNotPlanned)
    return false;
  FJournal.Moving(state.JournalDir, state.Planned[index]);
  return true;
}
