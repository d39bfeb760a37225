#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/DirectoryForecast.h"
#include "engine/NameFilter.h"
#include "engine/NameRepair.h"
#include "engine/NameTransform.h"
#include "engine/RenameLog.h"
#include "engine/RunJournal.h"
#include "engine/RunObserver.h"
#include "options/RenameOptions.h"
#include "platform/Directory.h"

// A rename run: walks the chosen directory, renames every entry whose name
// the transformation changes, counts the renames and logs them, and every
// failure, a sub-directory that cannot be read included. The window
// owns one engine; the log and the counters stay until the next run.
//
// Paths use the system's delimiter (PathDelimiter.h). Every entry is reached
// relative to its open directory, so neither the depth of a tree nor names
// that are not valid UTF-8 stop a run: such a name is decoded for the
// transformation and the log only, and the entry is renamed by its own bytes.
// Thrown by a run whose chosen path cannot be told from another one (see
// IsExactPath); nothing is renamed. The window says why in its own words.
class TInexactPath : public std::exception {
 public:
  const char* what() const noexcept override { return "inexact path"; }
};

class TRenameEngine {
 public:
  // The whole run: WalkTree, then OfferChosenDirectory.
  void RunRename(const TRenameOptions& options, TRunObserver* observer = nullptr);

  // Clears the log and the counters and walks options.Path. Throws
  // TInexactPath when the path is not exact.
  void WalkTree(const TRenameOptions& options, TRunObserver* observer = nullptr);
  // Offers the chosen directory itself, last of all, under the same rules as
  // any sub-directory. Uses the settings and the observer of the last
  // WalkTree, so the observer must still exist.
  void OfferChosenDirectory();

  // Fills the log with what RunRename with the same options would do on
  // the tree as it is, and moves nothing: one row per entry the run would
  // rename or fail to rename, in the run's order, "old full path → new
  // name", a failure with its reason. The counters count what would be
  // renamed.
  void RunPreview(const TRenameOptions& options, TRunObserver* observer = nullptr);

  // Asked from the observer while a run goes on: the run stops after the
  // entry being renamed, keeps its log, and does not offer the chosen
  // directory. Stopped() tells it of the last run; the next one starts
  // afresh. A preview stops alike.
  void RequestStop() { FStopRequested = true; }
  bool Stopped() const { return FStopped; }

  // Gives the entries renamed by the last run (as its journal records it,
  // also from before the program was started again) their old names back,
  // in reverse order and never replacing anything. The log holds each entry
  // given back, under its current full path, and each that could not be,
  // as failed; the counters count what was given back.
  void UndoLastRun(TRunObserver* observer = nullptr);

  const TRenameLog& Log() const { return FLog; }
  // Why the last run went or stopped, or the last undo gave nothing back,
  // without the journal; None where it had it. A run that lost its journal
  // midway stops after the entry at hand, as when a stop is asked for, so
  // that all it renamed can be given back.
  TStateFault JournalFault() const { return FJournalFault; }

  int FileCount = 0;  // files renamed in the last run
  int AdrCount = 0;   // directories renamed in the last run

 private:
  // The name the transformation gives an entry, and why it may not be
  // given (NewNameCheck.h), both found once per entry.
  struct TNewName {
    std::u16string Text;
    TRenameOutcome Refusal = TRenameOutcome::None;
  };

  // One directory of the walk from the chosen one down to where it is. The
  // walk keeps these on the heap rather than on the call stack, so that no
  // depth of a tree can exhaust the stack.
  struct TWalkLevel {
    TDirectory Dir;
    // Read whole before anything in the directory is renamed: read while
    // renaming, a listing may offer a renamed entry again under its new name,
    // and a row like "a=ab" would then lengthen that name on every pass.
    std::vector<TDirEntry> Entries;
    // Per entry, its name as the log shows it: as found, or for a name that
    // is not UTF-8 as read in the code page it was recognised in.
    std::vector<std::u16string> Shown;
    // The entries' names studied together (NameRepair.h).
    TNameRepair Repair;
    // The entry offered next; the one before it is the sub-directory being
    // walked, when there is a level below.
    std::size_t Next = 0;

    // Per entry the walk will offer, its new name, made once when the level
    // is entered, for the journal's plan and the rename alike; none where
    // the name stays as it is.
    std::vector<std::optional<TNewName>> NewNames;
    // Given when the log first needs it.
    TRenameLog::TDirId LogDir = TRenameLog::kNoDir;
    // The names the directory holds now, made from Entries when a change of
    // letter case first asks and kept up with every rename since.
    std::unordered_set<TNativeName> Names;
    bool HasNames = false;
    // The preview's view of the directory, in place of its renames.
    TDirectoryForecast Forecast;
    // The directory in the journal, given when a level below or this one
    // first has renames to record; per entry, its place in this level's
    // recorded plan, or none.
    std::uint32_t JournalDir = kNoJournalDir;
    std::vector<std::uint32_t> Planned;
  };

  void Restart(TRunObserver* observer);
  void OpenChosenDirectory(TDirectory& dir);
  void Walk();
  // Tells the observer of one more entry; false when the run is to stop.
  bool TickAndGoOn();
  // While another copy of the program holds the journal: tells the observer
  // as TickAndGoOn does; false once a stop is asked for.
  bool KeepWaiting();
  bool Descend(TDirectory child);
  void Ascend();
  bool Reenter(TWalkLevel& level, const TDirectory* child);
  TNativeNameView NameOfLevel(std::size_t level) const;
  // The name the transformation gives the entry `name` (as the log shows
  // it), starting from `meant` (the name, or what a garbled one was meant
  // to be); none where the name stays as it is.
  std::optional<TNewName> NewNameOf(std::u16string_view name, std::u16string_view meant,
                                    bool isDirectory);
  // Renames the entry `name` to `newName`, when it has one.
  void RenameItem(const TDirectory& dir, TNativeName& nativeName, std::u16string_view name,
                  const std::optional<TNewName>& newName, bool isDirectory);
  bool IsListed(const TDirectory& dir, TNativeNameView oldName, TNativeNameView newName);
  // A preview's rename: logs how the move would come out and counts it,
  // and moves nothing.
  void Foretell(const TDirectory& dir, TNativeNameView nativeName, std::u16string_view name,
                const TNewName& newName, bool isDirectory);
  // `native` is the entry's name as found, for the log to keep where the
  // name shown is not its bytes.
  void AppendLog(std::u16string_view name, TLogKind kind,
                 TRenameOutcome outcome = TRenameOutcome::None, TNativeNameView native = {});
  // Logs the directory `name` of the level being walked as one that could
  // not be read.
  void LogUnreadable(std::u16string_view name, TNativeNameView native);
  TRenameLog::TDirId LogDirectory();
  // The journal of the run (JournalWalk.cpp): what a level's renames will be
  // is recorded before the first of them is made.
  void BeginJournal();
  void PlanLevel();
  void PlanChosenDirectory(const TDirectory& parent, TNativeNameView nativeName,
                           const std::optional<TNewName>& newName);
  std::uint32_t JournalDirectory();
  // Whether the entry RenameItem is offered has a place in the journal;
  // the journal is then told it is being moved.
  bool JournalMoving();

  TNameTransformer FTransformer;
  TNameFilter FFilter;
  TRenameLog FLog;
  TRenameOptions FOptions;
  TRunObserver* FObserver = nullptr;
  std::vector<TWalkLevel> FLevels;
  // The chosen directory's path ending in a delimiter; while the chosen
  // directory itself is offered, its parent's.
  std::u16string FDir;
  std::u16string FLogText;     // a directory's part of the log, reused
  std::u16string FPreviewRow;  // a preview row's name part, reused likewise
  // Set while RunPreview goes through the run's own steps: nothing may then
  // be moved or written, neither in the tree nor anywhere else.
  bool FPreviewing = false;
  bool FStopRequested = false;
  bool FStopped = false;
  TRunJournal FJournal;
  TStateFault FJournalFault = TStateFault::None;
  // The chosen directory's parent, held from the start of the run until the
  // chosen directory is offered, and who the chosen entry was in it then
  // (when that could be told).
  TDirectory FChosenParent;
  TEntryInfo FChosenEntry;
  bool FChosenKnown = false;
  // The chosen directory's parent in the journal, while it is offered.
  std::uint32_t FChosenJournalDir = kNoJournalDir;
};
