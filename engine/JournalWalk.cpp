#include "engine/RenameEngine.h"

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

// While another copy of the program runs, this run waits for it to end; the
// window stays responsive meanwhile, and a stop ends the wait. A run that
// cannot keep its journal goes on only where the observer says so. A
// preview renames nothing and keeps no journal.
void TRenameEngine::BeginJournal() {
  FChosenJournalDir = kNoJournalDir;
  FJournal.End();
  if (FPreviewing) return;
  FJournalFault = FJournal.Begin([this] { return KeepWaiting(); });
  if (FJournalFault != TStateFault::None &&
      (FStopRequested || !FObserver || !FObserver->GoOnWithoutUndo(FJournalFault)))
    FStopped = true;
}

// Every entry of the level just entered that the walk will offer and that
// will be renamed, recorded at once: the files are renamed as they come,
// the sub-directories after their contents.
void TRenameEngine::PlanLevel() {
  if (!FJournal.Active()) return;
  TWalkLevel& level = FLevels.back();
  std::vector<TJournalEntry> plan;
  TListedIds ids(level.Dir);
  std::uint64_t seenBy = 0;
  for (std::size_t i = 0; i < level.Entries.size(); ++i) {
    const TDirEntry& entry = level.Entries[i];
    const std::optional<TNewName>& newName = level.NewNames[i];
    TEntryId id;
    if (!newName || newName->Refusal != TRenameOutcome::None || !ids.Identify(entry, id)) continue;
    if (level.Planned.empty()) level.Planned.assign(level.Entries.size(), kNotPlanned);
    if (plan.empty()) seenBy = level.Dir.BirthLimit();
    level.Planned[i] = static_cast<std::uint32_t>(plan.size());
    plan.push_back(PlannedEntry(entry.Name, newName->Text, id, entry.IsDirectory, seenBy));
  }
  if (!plan.empty()) FJournal.Plan(JournalDirectory(), plan);
}

void TRenameEngine::PlanChosenDirectory(const TDirectory& parent, TNativeNameView nativeName,
                                        const std::optional<TNewName>& newName) {
  FChosenJournalDir = kNoJournalDir;
  if (!FJournal.Active() || !newName || newName->Refusal != TRenameOutcome::None) return;
  TEntryId parentId;
  TEntryInfo info;
  if (!parent.Identity(parentId) || !parent.Identify(nativeName, info)) return;
  FChosenJournalDir = FJournal.RootDirectory(FDir, parentId);
  std::vector<TJournalEntry> plan;
  plan.push_back(PlannedEntry(nativeName, newName->Text, info.Id, true, parent.BirthLimit()));
  FJournal.Plan(FChosenJournalDir, plan);
}

// The journal's directory for the level being walked, and for the levels
// above it that have none yet.
std::uint32_t TRenameEngine::JournalDirectory() {
  std::size_t level = FLevels.size();
  while (level > 0 && FLevels[level - 1].JournalDir == kNoJournalDir) --level;
  for (; level < FLevels.size(); ++level) {
    TEntryId id;
    FLevels[level].Dir.Identity(id);
    FLevels[level].JournalDir =
        level == 0 ? FJournal.RootDirectory(FOptions.Path, id)
                   : FJournal.SubDirectory(FLevels[level - 1].JournalDir, NameOfLevel(level), id);
  }
  return FLevels.back().JournalDir;
}

bool TRenameEngine::JournalMoving() {
  if (!FJournal.Active()) return false;
  if (FLevels.empty()) {
    if (FChosenJournalDir == kNoJournalDir) return false;
    FJournal.Moving(FChosenJournalDir, 0);
    return true;
  }
  const TWalkLevel& level = FLevels.back();
  if (level.Planned.empty() || level.Planned[level.Next - 1] == kNotPlanned) return false;
  FJournal.Moving(level.JournalDir, level.Planned[level.Next - 1]);
  return true;
}
