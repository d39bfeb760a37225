/*
 * Gathers what a run tells: log rows, counts and the stop state. A row goes in through Append,
 * which calls the observer only once the row and its bytes are stored. A stop takes two flags: one
 * asks for it, and TickAndGoOn turns that into the run having stopped. Restart clears both, or the
 * next run would end at its first entry.
 */
#include "engine/RunReport.h"

#include "platform/NativeName.h"
#include "platform/PathDelimiter.h"

void TRunReport::Restart(TRunObserver* observer) {
  FObserver = observer;
  FLog.Clear();
  FAdrCount = 0;
  FFileCount = 0;
  FStopRequested = false;
  FStopped = false;
  FJournalFault = TStateFault::None;
  if (FObserver) FObserver->LogCleared();
}

TRenameLog::TDirId TRunReport::DirectoryOf(TDirectoryPlan& plan) {
  // Up the tree to the nearest plan that has one, then down again, without
  // recursion: no depth of a tree may exhaust the stack.
  FChain.clear();
  for (TDirectoryPlan* at = &plan; at && at->LogDir == TRenameLog::kNoDir; at = at->Up)
    FChain.push_back(at);
  // Topmost first, since each takes its parent's LogDir: with only `a` logged, a/b/c chains c, b
  // and adds b, then c.
  for (auto at = FChain.rbegin(); at != FChain.rend(); ++at) {
    TDirectoryPlan& dir = **at;
    if (dir.Up) {
      FPart = dir.Up->Entries[dir.InUp].Shown;
      FPart += kPathDelimiter;
    } else {
      FPart = dir.Path;
      // An empty path stays empty, and "/" does not become "//".
      if (!FPart.empty() && !IsPathDelimiter(FPart.back())) FPart += kPathDelimiter;
    }
    dir.LogDir = FLog.AddDirectory(dir.Up ? dir.Up->LogDir : TRenameLog::kNoDir, FPart);
    if (const TNativeNameView bytes =
            dir.Up ? dir.Up->Entries[dir.InUp].BytesToKeep() : TNativeNameView();
        !bytes.empty())
      FLog.SetDirectoryBytes(dir.LogDir,
                             std::string(UndecodedBytes(bytes, DecodeName(bytes))) + '/');
  }
  return plan.LogDir;
}

void TRunReport::Append(TRenameLog::TDirId dir, std::u16string_view name, TLogKind kind,
                        TRenameOutcome outcome, TNativeNameView bytes) {
  FLog.Append(dir, name, kind, outcome);
  if (!bytes.empty()) FLog.SetLastRowBytes(UndecodedBytes(bytes, DecodeName(bytes)));
  if (FObserver) FObserver->LogAppended(FLog.Count() - 1);
}

void TRunReport::Renamed(TRenameLog::TDirId dir, std::u16string_view name, bool isDirectory,
                         TNativeNameView bytes) {
  ++(isDirectory ? FAdrCount : FFileCount);
  Append(dir, name, isDirectory ? lkDirRenamed : lkFileRenamed, TRenameOutcome::None, bytes);
}

bool TRunReport::TickAndGoOn() {
  Tick();
  // Latched: once stopped, later calls keep answering false.
  if (FStopRequested) FStopped = true;
  return !FStopped;
}

// Leaves FStopped alone, unlike TickAndGoOn.
bool TRunReport::KeepWaiting() {
  Tick();
  return !FStopRequested;
}
