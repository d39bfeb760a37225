#include "engine/Undo.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/JournalRecovery.h"
#include "engine/JournalTree.h"
#include "engine/UndoLookahead.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"

namespace {

// Nothing of a killed run or undo is left in it.
bool IsSettled(const TJournal& journal) { return journal.Ended && !journal.UndoBegun; }

std::optional<TLastRun> LastRunOf(const std::optional<TJournal>& journal) {
  if (!journal) return std::nullopt;
  TLastRun run;
  run.When = journal->When;
  for (const TJournalPlace& place : journal->DoneOrder)
    ++(journal->Dirs[place.Dir].Entries[place.Entry].IsDirectory ? run.AdrCount : run.FileCount);
  if (run.FileCount + run.AdrCount == 0) return std::nullopt;
  return run;
}

// Settles the journal read, the lock held. Where the run renamed nothing,
// the journal before it is back in its place and is read instead. `stamp`
// follows what settling wrote.
void Settle(std::optional<TJournal>& journal, TStateFault* why, TStateStamp& stamp) {
  if (!SettleJournal(*journal) && (journal = ReadJournal(why, &stamp))) SettleJournal(*journal);
  if (journal && StampStateFile(kJournalName, stamp) != TStateFault::None) stamp = {};
}

// Whether the journal kept is still the file `stamp` tells of.
bool Unchanged(const TStateStamp& stamp) {
  TStateStamp now;
  return StampStateFile(kJournalName, now) == TStateFault::None && now == stamp;
}

enum class TUndone { Restored, AlreadyBack, Failed };

// Gives one entry its old name back, where it still is where the run put
// it (`found`: as was just seen), and never replacing anything.
TUndone UndoEntry(const TDirectory* dir, const TJournalEntry& entry, bool found,
                  TMoveSteps* steps) {
  if (!dir) return TUndone::Failed;
  if (!found && !IsEntryAt(*dir, entry, entry.NewName))
    return IsEntryAt(*dir, entry, entry.OldName) ? TUndone::AlreadyBack : TUndone::Failed;
  // Only another entry can bear the old name, and the move refuses to
  // replace it. Where the names differ in letter case alone, the move must
  // be told whether one does: where letter case folds, the old name finds
  // the entry itself, though FUSE may number it apart (exFAT), and then the
  // listing tells.
  bool oldNameTaken = false;
  if (SameButAsciiCase<TNativeChar>(entry.OldName, entry.NewName)) {
    TEntryInfo atOld;
    oldNameTaken = dir->Identify(entry.OldName, atOld) && !IsEntryAt(*dir, entry, entry.OldName);
    if (oldNameTaken) {
      std::vector<TDirEntry> listing;
      dir->ReadListing(listing);
      oldNameTaken = std::any_of(listing.begin(), listing.end(),
                                 [&](const TDirEntry& e) { return e.Name == entry.OldName; });
    }
  }
  TNativeName current;
  return dir->Move(entry.NewName, entry.OldName, entry.IsDirectory, oldNameTaken, current, steps)
             ? TUndone::Restored
             : TUndone::Failed;
}

// The log's directory for a directory of the journal, and for those above
// it that have none yet: each path is held once, however many rows it has.
// A directory is shown by the name the journal knows it by, which undo
// gives it back before it comes to its contents.
TRenameLog::TDirId LogDirectoryOf(TRunReport& report, const TJournal& journal, std::uint32_t dir,
                                  std::vector<TRenameLog::TDirId>& logDirs) {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t at = dir; at != kNoJournalDir && logDirs[at] == TRenameLog::kNoDir;
       at = journal.Dirs[at].Parent)
    chain.push_back(at);
  for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
    const TJournalDir& record = journal.Dirs[*at];
    const bool isRoot = record.Parent == kNoJournalDir;
    std::u16string part = isRoot ? record.Path : DecodeName(record.Name);
    if (!part.empty() && !IsPathDelimiter(part.back())) part += kPathDelimiter;
    logDirs[*at] = report.AddDirectory(isRoot ? TRenameLog::kNoDir : logDirs[record.Parent], part);
  }
  return logDirs[dir];
}

}  // namespace

// A journal settled here is stamped as settling left it: it is what a
// reading of the file would give.
std::optional<TLastRun> TUndo::Read(TStateFault* why) {
  if (!FJournal || !Unchanged(FStamp))
    FJournal = ReadJournal(why, &FStamp);
  else if (why)
    *why = TStateFault::None;
  TStateLock lock;
  if (FJournal && !IsSettled(*FJournal) && lock.TryTake(kJournalLockName) == TStateFault::None)
    Settle(FJournal, why, FStamp);
  FTold = LastRunOf(FJournal);
  FRead = true;
  return FTold;
}

std::optional<TJournal> TUndo::TakeJournal(bool read, TStateFault& why) {
  std::optional<TJournal> journal = std::exchange(FJournal, std::nullopt);
  why = TStateFault::None;
  if (!journal || !Unchanged(FStamp)) journal = ReadJournal(&why, &FStamp);
  if (journal && !IsSettled(*journal)) Settle(journal, &why, FStamp);
  if (read && LastRunOf(journal) != FTold) {
    why = TStateFault::Changed;
    return std::nullopt;
  }
  if (why == TStateFault::Missing) why = TStateFault::None;
  return journal;
}

// The renames are taken back last first: a directory was renamed after its
// contents, so by the time its contents come, it has its old name again and
// the path the journal holds for them leads to them.
void TUndo::GiveBack(TRunReport& report) {
  const bool read = std::exchange(FRead, false);
  TRunJournal writer;
  TStateFault fault = writer.LockForUndo([&report] { return report.KeepWaiting(); });
  std::optional<TJournal> journal;
  if (fault == TStateFault::None) journal = TakeJournal(read, fault);
  report.SetJournalFault(fault);
  if (!journal) return;
  writer.BeginUndo();

  const std::vector<TJournalPlace> order(journal->DoneOrder.rbegin(), journal->DoneOrder.rend());
  TJournalTree tree(*journal);
  std::vector<TRenameLog::TDirId> logDirs(journal->Dirs.size(), TRenameLog::kNoDir);
  std::vector<TJournalPlace> left;
  TUndoLookahead lookahead(*journal, order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    report.Tick();
    const TJournalPlace& place = order[i];
    const TJournalEntry& entry = journal->Dirs[place.Dir].Entries[place.Entry];
    writer.Moving(place.Dir, place.Entry);
    const TUndone undone =
        UndoEntry(tree.Open(place.Dir), entry, lookahead.FoundAtNewName(i), &writer);
    if (undone == TUndone::AlreadyBack) continue;
    const TRenameLog::TDirId logDir = LogDirectoryOf(report, *journal, place.Dir, logDirs);
    if (undone == TUndone::Failed) {
      left.push_back(place);
      report.Append(logDir, DecodeName(entry.NewName), lkFailed);
    } else {
      writer.Done();
      report.Renamed(logDir, DecodeName(entry.OldName), entry.IsDirectory);
    }
  }
  lookahead.Stop();
  // What could not be given back stays for another try. A journal that
  // cannot be removed once all is back would offer the run again, or
  // nothing: the undo that then finds nothing to give back says why.
  if (left.empty()) {
    if (!RemoveStateFile(kJournalName) && report.FileCount() + report.AdrCount() == 0)
      report.SetJournalFault(TStateFault::Spent);
  } else {
    std::reverse(left.begin(), left.end());
    journal->DoneOrder = std::move(left);
    ReplaceJournal(*journal);
  }
  writer.End();
}

std::optional<TLastRun> LastRunToUndo(TStateFault* why) { return TUndo().Read(why); }
