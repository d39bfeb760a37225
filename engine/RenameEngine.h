#pragma once

#include <exception>
#include <optional>

#include "engine/Previewer.h"
#include "engine/RenameLog.h"
#include "engine/Renamer.h"
#include "engine/RunJournal.h"
#include "engine/RunObserver.h"
#include "engine/RunReport.h"
#include "engine/RunStep.h"
#include "engine/TreeWalk.h"
#include "engine/Undo.h"
#include "options/RenameOptions.h"

// Thrown by a run whose chosen path cannot be told from another one (see
// IsExactPath); nothing is renamed. The window says why in its own words.
class TInexactPath : public std::exception {
 public:
  const char* what() const noexcept override { return "inexact path"; }
};

// A rename run: walks the chosen directory, renames every entry whose name
// the transformation changes, counts the renames and logs them, and every
// failure, a sub-directory that cannot be read included. The window
// owns one engine; the log and the counters stay until the next run.
//
// The run is its pipeline: the walk (TreeWalk.h) hands each directory's
// plan (DirectoryPlan.h) to a step that acts on it, the renamer (Renamer.h)
// or, for a preview, the previewer (Previewer.h), and both tell the one
// report (RunReport.h). This class is their front.
//
// Paths use the system's delimiter (PathDelimiter.h). Every entry is reached
// relative to its open directory, so neither the depth of a tree nor names
// that are not valid UTF-8 stop a run: such a name is decoded for the
// transformation and the log only, and the entry is renamed by its own bytes.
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
  void RequestStop() { FReport.RequestStop(); }
  bool Stopped() const { return FReport.Stopped(); }

  // Gives back the last run as `undo` read it, or as it is found where it
  // read nothing (Undo.h), into the log; the counters count what was given
  // back.
  void UndoLastRun(TUndo& undo, TRunObserver* observer = nullptr) {
    FReport.Restart(observer);
    undo.GiveBack(FReport);
  }
  void UndoLastRun(TRunObserver* observer = nullptr) {
    TUndo undo;
    UndoLastRun(undo, observer);
  }

  const TRenameLog& Log() const { return FReport.Log(); }
  // Why the last run went or stopped, or the last undo gave nothing back,
  // without the journal; None where it had it. A run that lost its journal
  // midway stops after the entry at hand, as when a stop is asked for, so
  // that all it renamed can be given back.
  TStateFault JournalFault() const { return FReport.JournalFault(); }

  int FileCount() const { return FReport.FileCount(); }  // files renamed in the last run
  int AdrCount() const { return FReport.AdrCount(); }    // directories renamed in the last run

 private:
  // Clears the report and walks options.Path with `step`.
  void Walk(const TRenameOptions& options, TRunObserver* observer, TRunStep& step);

  TRunReport FReport;
  TRunJournal FJournal;
  TRenamer FRenamer{FReport, FJournal};
  TPreviewer FPreviewer{FReport};
  // The walk of the run under way, till its chosen directory is offered,
  // and the step it feeds.
  std::optional<TTreeWalk> FWalk;
  TRunStep* FStep = nullptr;
};
