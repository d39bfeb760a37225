#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/DirectoryPlan.h"
#include "engine/LogKind.h"
#include "engine/RenameLog.h"
#include "engine/RenameOutcome.h"
#include "engine/RunObserver.h"
#include "platform/StateFile.h"

// What a run, a preview or an undo tells as it goes and leaves behind: the
// log and its directories, the counts, whether it stopped and why, and the
// observer told of each row. It stays until the next one starts.
class TRunReport {
 public:
  // Each starts with an empty log, no counts, and no stop asked for.
  void Restart(TRunObserver* observer);

  const TRenameLog& Log() const { return FLog; }
  int FileCount() const { return FFileCount; }  // files renamed
  int AdrCount() const { return FAdrCount; }    // directories renamed

  // The log's directory for `plan`, and for the plans above it that have
  // none yet: each gets its own when a row first needs it.
  TRenameLog::TDirId DirectoryOf(TDirectoryPlan& plan);
  // A directory of the log whose path is `parent`'s followed by `part`
  // (TRenameLog::AddDirectory).
  TRenameLog::TDirId AddDirectory(TRenameLog::TDirId parent, std::u16string_view part) {
    return FLog.AddDirectory(parent, part);
  }
  // `bytes` is the entry's name as found where it is not UTF-8
  // (TPlannedEntry::BytesToKeep), for the log to keep beside what it shows;
  // only such names are decoded once more, to take their bytes.
  void Append(TRenameLog::TDirId dir, std::u16string_view name, TLogKind kind,
              TRenameOutcome outcome = TRenameOutcome::None, TNativeNameView bytes = {});
  // Counts an entry renamed, or foretold to be, and logs it.
  void Renamed(TRenameLog::TDirId dir, std::u16string_view name, bool isDirectory,
               TNativeNameView bytes = {});

  // Asked from the observer while a run goes on: it stops after the entry
  // at hand. Stop() stops it from within.
  void RequestStop() { FStopRequested = true; }
  bool StopRequested() const { return FStopRequested; }
  void Stop() { FStopped = true; }
  bool Stopped() const { return FStopped; }
  // Tells the observer of one more entry.
  void Tick() {
    if (FObserver) FObserver->Tick();
  }
  // Tells the observer of one more entry; false when the run is to stop.
  // The observer's Tick is where a window takes in the user's Esc, so a
  // stop asked for there is honoured before the entry it announced is
  // touched.
  bool TickAndGoOn();
  // While another copy of the program holds the journal: tells the observer
  // as TickAndGoOn does; false once a stop is asked for.
  bool KeepWaiting();
  TRunObserver* Observer() const { return FObserver; }

  TStateFault JournalFault() const { return FJournalFault; }
  void SetJournalFault(TStateFault fault) { FJournalFault = fault; }

 private:
  TRenameLog FLog;
  int FFileCount = 0;
  int FAdrCount = 0;
  TRunObserver* FObserver = nullptr;
  bool FStopRequested = false;
  bool FStopped = false;
  TStateFault FJournalFault = TStateFault::None;
  // Reused by DirectoryOf: the plans that get a directory, and the part of
  // the path of each.
  std::vector<TDirectoryPlan*> FChain;
  std::u16string FPart;
};
