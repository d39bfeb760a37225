#include "JournalRecovery.h"

#include <algorithm>

#include "JournalTree.h"
#include "TextHelpers.h"

namespace {

// Whether the listing holds exactly `name`.
bool IsListed(const TDirectory& dir, TNativeNameView name) {
  std::vector<TDirEntry> listing;
  dir.ReadListing(listing);
  return std::any_of(listing.begin(), listing.end(),
                     [&](const TDirEntry& listed) { return listed.Name == name; });
}

// Whether the entry bears `name`, its old or its new one, told apart from
// the other where the two differ in letter case alone: a file system that
// folds case finds the entry under both, and only the listing tells.
bool Bears(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  return IsEntryAt(dir, entry, name) &&
         (!SameButAsciiCase<TNativeChar>(entry.OldName, entry.NewName) || IsListed(dir, name));
}

// Whether a hard link under `name` was made for the entry and not yet
// recorded as made: killed right after the link. The file bears both names
// then, and the new one shows the second link (sshfs cannot tell the count,
// and there both names stay).
bool IsUnrecordedLink(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  TEntryInfo atNew;
  return std::find(entry.Linking.begin(), entry.Linking.end(), name) != entry.Linking.end() &&
         dir.Identify(name, atNew) && !atNew.IsDirectory && atNew.Links >= 2 &&
         IsEntryAt(dir, entry, entry.OldName);
}

// Brings one entry whose rename the run had planned but not recorded done
// to its old or its new name. True when it bears the new one.
bool SettleEntry(const TDirectory& dir, const TJournalEntry& entry) {
  // An empty reservation that a move was killed before filling. One the
  // entry was moved onto is the entry now, and so another entry than the
  // one recorded.
  for (const auto& [name, id] : entry.Reserved) dir.RemoveIfEmpty(name, id);
  for (const TNativeName& temporary : entry.Temporary) {
    if (!IsEntryAt(dir, entry, temporary)) continue;
    // Killed between a hard link and the removal of the name before it:
    // the entry keeps the name that is not temporary.
    if ((IsEntryAt(dir, entry, entry.NewName) || IsEntryAt(dir, entry, entry.OldName)) &&
        dir.RemoveFileName(temporary, entry.IdAt(temporary)))
      return Bears(dir, entry, entry.NewName);
    TNativeName now;
    if (dir.Move(temporary, entry.NewName, entry.IsDirectory, false, now)) return true;
    dir.Move(temporary, entry.OldName, entry.IsDirectory, false, now);
    return false;
  }
  const bool unrecordedLink = IsUnrecordedLink(dir, entry, entry.NewName);
  if (!unrecordedLink && !IsEntryAt(dir, entry, entry.NewName)) return false;
  // Killed between the hard link and the removal of the old name.
  if (!entry.IsDirectory && Bears(dir, entry, entry.OldName) &&
      (unrecordedLink || Bears(dir, entry, entry.NewName)))
    dir.RemoveFileName(entry.OldName, entry.Id);
  return true;
}

}  // namespace

bool IsEntryAt(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  TEntryInfo info;
  const TEntryId id = entry.IdAt(name);
  return dir.Identify(name, info) && info.Id == id &&
         (id.Birth != 0 || info.Id.Birth == 0 || info.Id.Birth <= entry.SeenBy);
}

void SettleInterruptedRun() {
  // A journal that ends whole is not read further: it may hold a whole run.
  std::string bytes;
  if (!ReadStateFile(kJournalName, bytes) || EndsWhole(bytes)) return;
  std::optional<TJournal> journal = ParseJournal(bytes);
  if (journal) SettleJournal(*journal);
}

void SettleJournal(TJournal& journal) {
  if (journal.Ended) return;
  TJournalTree tree(journal);
  // A directory is recorded before its sub-directories but renamed after
  // them: the renames found done are recorded deepest first, so that undo,
  // going backwards, gives a directory its name back before its contents.
  for (std::uint32_t dir = static_cast<std::uint32_t>(journal.Dirs.size()); dir-- > 0;) {
    std::vector<TJournalEntry>& entries = journal.Dirs[dir].Entries;
    const TDirectory* opened = nullptr;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Done) continue;
      if (!opened && !(opened = tree.Open(dir))) break;
      if (!SettleEntry(*opened, entries[i])) continue;
      entries[i].Done = true;
      journal.DoneOrder.push_back({dir, i});
    }
  }
  // Written anew rather than added to: the end may be a record cut short,
  // and what came after it would never be read.
  ReplaceJournal(journal);
  journal.Ended = true;
}

void RecoverInterruptedRun() {
  TStateLock lock;
  if (lock.TryTake(kJournalLockName) == TStateLock::TTake::Taken) SettleInterruptedRun();
}
