#include "engine/JournalRecovery.h"

#include <algorithm>

#include "engine/JournalTree.h"
#include "text/TextHelpers.h"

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

// Whether a hard link under `name` was made for the entry and not recorded
// as made: killed right after the link, where the file system numbers each
// name apart and so the journal cannot tell who the entry is under the new
// one (sshfs). The file bears both names then.
bool IsUnrecordedLink(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  const std::vector<TNativeName>& linking = entry.Steps().Linking;
  return std::find(linking.begin(), linking.end(), name) != linking.end() &&
         !IsEntryAt(dir, entry, name) && IsEntryAt(dir, entry, entry.OldName) &&
         dir.IsLinkOf(name, entry.OldName);
}

// FAT keeps the time of a change in steps of two seconds.
constexpr std::int64_t kTimeStep = 2'000'000'000;

// Removes what a move killed before it could record its reservation made
// left: an empty entry of the entry's kind, made no earlier than the
// reservation was about to be. Anything else under that name is another's.
void RemoveUnrecordedReservation(const TDirectory& dir, const TJournalEntry& entry,
                                 TNativeNameView name, std::int64_t when) {
  TEntryInfo info;
  const auto& reserved = entry.Steps().Reserved;
  if (std::any_of(reserved.begin(), reserved.end(),
                  [&](const auto& made) { return made.first == name; }) ||
      !dir.Identify(name, info) || info.IsDirectory != entry.IsDirectory ||
      info.Modified < when - kTimeStep || IsEntryAt(dir, entry, name))
    return;
  dir.RemoveIfEmpty(name, info.Id);
}

// Brings one entry whose rename the run had planned but not recorded done
// to its old or its new name. True when it bears the new one.
bool SettleEntry(const TDirectory& dir, const TJournalEntry& entry) {
  // An empty reservation that a move was killed before filling. One the
  // entry was moved onto is the entry now, and so another entry than the
  // one recorded.
  const TMoveTrail& steps = entry.Steps();
  for (const auto& [name, id] : steps.Reserved) dir.RemoveIfEmpty(name, id);
  for (const auto& [name, when] : steps.Reserving)
    RemoveUnrecordedReservation(dir, entry, name, when);
  const std::vector<TNativeName>& temporaries = steps.Temporary;
  for (auto at = temporaries.rbegin(); at != temporaries.rend(); ++at) {
    const TNativeName& temporary = *at;
    if (!IsEntryAt(dir, entry, temporary)) continue;
    // Killed between a hard link and the removal of the name before it,
    // which a move by a link sets aside under a temporary name of its own
    // first: the entry keeps the name that is not temporary, or the
    // temporary name made before.
    const bool before = std::any_of(at + 1, temporaries.rend(), [&](const TNativeName& name) {
      return name != temporary && IsEntryAt(dir, entry, name);
    });
    if ((before || IsEntryAt(dir, entry, entry.NewName) || IsEntryAt(dir, entry, entry.OldName)) &&
        dir.RemoveFileName(temporary, entry.IdAt(temporary))) {
      if (before) continue;
      return Bears(dir, entry, entry.NewName);
    }
    TNativeName now;
    if (dir.Move(temporary, entry.NewName, entry.IsDirectory, false, now)) return true;
    dir.Move(temporary, entry.OldName, entry.IsDirectory, false, now);
    return false;
  }
  // The link goes, and the entry keeps its old name, under which the
  // journal knows it.
  if (IsUnrecordedLink(dir, entry, entry.NewName)) {
    TEntryInfo link;
    if (dir.Identify(entry.NewName, link)) dir.RemoveFileName(entry.NewName, link.Id);
    return false;
  }
  if (!IsEntryAt(dir, entry, entry.NewName)) return false;
  if (entry.IsDirectory || !Bears(dir, entry, entry.OldName) || !Bears(dir, entry, entry.NewName))
    return true;
  // The file bears both names: killed between the hard link and the removal
  // of the old name, where the journal says that the link was about to be
  // made. Otherwise the two are links of the user's, and the move was
  // refused: nothing of it is taken back.
  const std::vector<TNativeName>& linking = entry.Steps().Linking;
  if (std::find(linking.begin(), linking.end(), entry.NewName) == linking.end()) return false;
  dir.RemoveFileName(entry.OldName, entry.IdAt(entry.OldName));
  return true;
}

// Settles what a killed undo left: each move back it was in the middle of
// is finished or taken back, and an entry found under its old name again,
// and no longer under its new one, is no longer done.
void SettleUndo(TJournal& journal, TJournalTree& tree) {
  std::vector<TJournalPlace> settled;
  for (auto& [place, back] : journal.Undoing) {
    const TDirectory* dir = tree.Open(place.Dir);
    if (!dir) continue;
    journal.Dirs[place.Dir].Entries[place.Entry].Done = !SettleEntry(*dir, back);
    settled.push_back(place);
  }
  journal.Undoing.clear();
  std::sort(settled.begin(), settled.end());
  for (auto place = journal.DoneOrder.rbegin(); place != journal.DoneOrder.rend(); ++place) {
    TJournalEntry& entry = journal.Dirs[place->Dir].Entries[place->Entry];
    if (std::binary_search(settled.begin(), settled.end(), *place)) continue;
    if (const TDirectory* dir = tree.Open(place->Dir))
      entry.Done = !Bears(*dir, entry, entry.OldName) || Bears(*dir, entry, entry.NewName);
  }
  journal.ForgetUndone();
}

}  // namespace

bool IsEntryAt(const TDirectory& dir, const TJournalEntry& entry, TNativeNameView name) {
  TEntryInfo info;
  const TEntryId id = entry.IdAt(name);
  return dir.Identify(name, info) && info.Id == id &&
         (id.Birth != 0 || info.Id.Birth == 0 || info.Id.Birth < entry.SeenBy);
}

TStateFault SettleInterruptedRun() {
  // A journal that ends whole is not read further: it may hold a whole run.
  std::string bytes;
  const TStateFault fault = ReadJournalBytes(bytes);
  if (fault != TStateFault::None || EndsWhole(bytes)) return fault;
  std::optional<TJournal> journal = ParseJournal(bytes);
  if (!journal) {
    RenameStateFile(kJournalName, kSetAsideJournalName);
    return TStateFault::Damaged;
  }
  SettleJournal(*journal);
  return TStateFault::None;
}

bool SettleJournal(TJournal& journal) {
  if (journal.Ended && !journal.UndoBegun) return true;
  const bool run = !journal.Ended;
  TJournalTree tree(journal);
  // A directory is recorded before its sub-directories but renamed after
  // them: the renames found done are recorded deepest first, so that undo,
  // going backwards, gives a directory its name back before its contents.
  for (std::uint32_t dir = static_cast<std::uint32_t>(journal.Dirs.size());
       !journal.Ended && dir-- > 0;) {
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
  if (journal.UndoBegun) SettleUndo(journal, tree);
  // A run that renamed nothing puts the journal before it back, as a run
  // that ends so does; one that renamed something is the last run now.
  if (run && journal.DoneOrder.empty() && RenameStateFile(kPreviousJournalName, kJournalName))
    return false;
  if (run) RemoveStateFile(kPreviousJournalName);
  // Written anew rather than added to: the end may be a record cut short,
  // and what came after it would never be read.
  ReplaceJournal(journal);
  journal.Ended = true;
  journal.UndoBegun = false;
  return true;
}

TStateFault RecoverInterruptedRun() {
  TStateLock lock;
  const TStateFault fault = lock.TryTake(kJournalLockName);
  return fault == TStateFault::None ? SettleInterruptedRun() : fault;
}
