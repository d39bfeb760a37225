#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/DirectoryPlan.h"
#include "engine/RunJournal.h"
#include "engine/RunReport.h"
#include "engine/RunStep.h"

// The step of a run that renames: moves each entry to its new name, counts
// and logs it, and keeps the journal of the run, in which what a
// directory's renames will be is recorded before the first of them is made.
class TRenamer final : public TRunStep {
 public:
  TRenamer(TRunReport& report, TRunJournal& journal) : FReport(report), FJournal(journal) {}

  // While another copy of the program runs, waits for it to end; the window
  // stays responsive meanwhile, and a stop ends the wait. A run that cannot
  // keep its journal goes on only where the observer says so.
  bool Begin() override;
  // Records every entry of the directory that will be renamed, at once: the
  // files are renamed as they come, the sub-directories after their
  // contents.
  void Enter(TDirectoryPlan& plan) override;
  void Act(TDirectoryPlan& plan, std::size_t index) override;
  void Unreadable(TDirectoryPlan& plan, std::size_t index) override;
  void ActOnChosen(TChosenDirectory& chosen) override;
  void End() override { FJournal.End(); }

 private:
  // What the renamer keeps of a directory.
  struct TState : TStepState {
    // The directory in the journal, given when a directory below or this
    // one first has renames to record; per entry, its place in the
    // directory's recorded plan, or none.
    std::uint32_t JournalDir = kNoJournalDir;
    std::vector<std::uint32_t> Planned;
    // The names the directory holds now, made from the plan when a change
    // of letter case first asks and kept up with every rename since.
    std::unordered_set<TNativeName> Names;
    bool HasNames = false;
  };
  static TState& StateOf(TDirectoryPlan& plan) { return static_cast<TState&>(*plan.StepState); }

  // A run whose journal could not be written since it began stops: what
  // it renamed can all be given back.
  bool LostJournal();
  // Moves `entry` of `dir` to its new name (`newName` in the system's
  // bytes) and logs it in the log's directory `logDir`. `listed`: whether
  // the directory holds an entry of exactly the new name (TDirectory::Move).
  // The entry's listed name follows it; true where it changed.
  bool Move(const TDirectory& dir, TPlannedEntry& entry, const TNativeName& newName, bool listed,
            bool journalled, TRenameLog::TDirId logDir);
  bool IsListed(TDirectoryPlan& plan, TNativeNameView oldName, TNativeNameView newName);
  // Whether entry `index` has a place in the journal; the journal is then
  // told it is being moved.
  bool JournalMoving(const TState& state, std::size_t index);
  // The journal's directory for `plan`, and for the plans above it that
  // have none yet.
  std::uint32_t JournalDirectory(TDirectoryPlan& plan);
  // The chosen directory's parent in the journal, and its plan there; none
  // where it has no place in the journal.
  std::uint32_t PlanChosenDirectory(const TChosenDirectory& chosen);

  TRunReport& FReport;
  TRunJournal& FJournal;
  std::vector<TDirectoryPlan*> FChain;  // reused by JournalDirectory
};
