#include "JournalRecovery.h"

#include "JournalTree.h"
#include "TextHelpers.h"

namespace {

bool HasId(const TDirectory& dir, TNativeNameView name, const TEntryId& id, TEntryInfo& info) {
  return dir.Identify(name, info) && info.Id == id;
}

// Brings one entry whose rename the run had planned but not recorded done
// to its old or its new name. True when it bears the new one.
bool SettleEntry(const TDirectory& dir, const TJournalEntry& entry) {
  // An empty reservation that a move was killed before filling. One the
  // entry was moved onto is the entry now, and so another entry than the
  // one recorded.
  for (const auto& [name, id] : entry.Reserved) dir.RemoveIfEmpty(name, id);
  TEntryInfo info;
  for (const TNativeName& temporary : entry.Temporary) {
    if (!HasId(dir, temporary, entry.Id, info)) continue;
    TNativeName now;
    if (dir.Move(temporary, entry.NewName, entry.IsDirectory, false, now)) return true;
    dir.Move(temporary, entry.OldName, entry.IsDirectory, false, now);
    return false;
  }
  if (!IsEntryAt(dir, entry, entry.NewName)) return false;
  // Killed between the hard link and the removal of the old name.
  if (!entry.IsDirectory && !SameButAsciiCase<TNativeChar>(entry.OldName, entry.NewName) &&
      HasId(dir, entry.OldName, entry.Id, info))
    dir.RemoveSecondName(entry.OldName, entry.Id);
  return true;
}

}  // namespace

bool IsEntryAt(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  TEntryInfo info;
  if (!HasId(dir, name, entry.Id, info)) return false;
  if (!SameButAsciiCase<TNativeChar>(entry.OldName, entry.NewName)) return true;
  std::vector<TDirEntry> listing;
  dir.ReadListing(listing);
  for (const TDirEntry& listed : listing)
    if (listed.Name == name) return true;
  return false;
}

void SettleInterruptedRun() {
  std::optional<TJournal> journal = ReadJournal();
  if (!journal || journal->Ended) return;
  TJournalTree tree(*journal);
  // A directory is recorded before its sub-directories but renamed after
  // them: the renames found done are recorded deepest first, so that undo,
  // going backwards, gives a directory its name back before its contents.
  for (std::uint32_t dir = static_cast<std::uint32_t>(journal->Dirs.size()); dir-- > 0;) {
    std::vector<TJournalEntry>& entries = journal->Dirs[dir].Entries;
    const TDirectory* opened = nullptr;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Done) continue;
      if (!opened && !(opened = tree.Open(dir))) break;
      if (!SettleEntry(*opened, entries[i])) continue;
      entries[i].Done = true;
      journal->DoneOrder.push_back({dir, i});
    }
  }
  // Written anew rather than added to: the end may be a record cut short,
  // and what came after it would never be read.
  ReplaceJournal(*journal);
}

void RecoverInterruptedRun() {
  TStateLock lock;
  if (lock.TryTake(kJournalLockName) == TStateLock::TTake::Taken) SettleInterruptedRun();
}
