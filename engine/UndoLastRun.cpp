#include <algorithm>
#include <vector>

#include "engine/JournalRecovery.h"
#include "engine/JournalTree.h"
#include "engine/RenameEngine.h"
#include "engine/UndoLookahead.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"

namespace {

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

// The renames are taken back last first: a directory was renamed after its
// contents, so by the time its contents come, it has its old name again and
// the path the journal holds for them leads to them.
void TRenameEngine::UndoLastRun(TRunObserver* observer) {
  FReport.Restart(observer);
  // Another copy of the program running a rename or an undo has the
  // journal: undo waits for it, as a run does, unless a stop is asked for.
  TStateFault fault = TStateFault::None;
  std::optional<TJournal> journal =
      FJournal.BeginUndo([this] { return FReport.KeepWaiting(); }, fault);
  if (fault != TStateFault::Missing) FReport.SetJournalFault(fault);
  if (!journal) return;

  const std::vector<TJournalPlace> order(journal->DoneOrder.rbegin(), journal->DoneOrder.rend());
  TJournalTree tree(*journal);
  std::vector<TRenameLog::TDirId> logDirs(journal->Dirs.size(), TRenameLog::kNoDir);
  std::vector<TJournalPlace> left;
  TUndoLookahead lookahead(*journal, order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    FReport.Tick();
    const TJournalPlace& place = order[i];
    const TJournalEntry& entry = journal->Dirs[place.Dir].Entries[place.Entry];
    FJournal.Moving(place.Dir, place.Entry);
    const TUndone undone =
        UndoEntry(tree.Open(place.Dir), entry, lookahead.FoundAtNewName(i), &FJournal);
    if (undone == TUndone::AlreadyBack) continue;
    const TRenameLog::TDirId logDir = LogDirectoryOf(FReport, *journal, place.Dir, logDirs);
    if (undone == TUndone::Failed) {
      left.push_back(place);
      FReport.Append(logDir, DecodeName(entry.NewName), lkFailed);
    } else {
      FJournal.Done();
      FReport.Renamed(logDir, DecodeName(entry.OldName), entry.IsDirectory);
    }
  }
  lookahead.Stop();
  // What could not be given back stays for another try.
  if (left.empty()) {
    RemoveStateFile(kJournalName);
  } else {
    std::reverse(left.begin(), left.end());
    journal->DoneOrder = std::move(left);
    ReplaceJournal(*journal);
  }
  FJournal.End();
}
