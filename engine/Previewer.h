#pragma once

#include <cstddef>
#include <string>

#include "engine/DirectoryForecast.h"
#include "engine/DirectoryPlan.h"
#include "engine/RunReport.h"
#include "engine/RunStep.h"

// The step of a preview: where the renamer would move an entry, it logs how
// the move would come out, as "old name → new name", a failure with its
// reason, and counts what would be renamed. It moves nothing and writes
// nothing, neither in the tree nor anywhere else. Fed by the same walk as
// the renamer, it lists the same entries in the same order, and agrees on
// each unless something changes the tree between them or the move fails for
// a reason that only trying tells.
class TPreviewer final : public TRunStep {
 public:
  explicit TPreviewer(TRunReport& report) : FReport(report) {}

  bool Begin() override { return true; }
  void Enter(TDirectoryPlan& plan) override;
  void Act(TDirectoryPlan& plan, std::size_t index) override;
  void Unreadable(TDirectoryPlan& plan, std::size_t index) override;
  void ActOnChosen(TChosenDirectory& chosen) override;
  void End() override {}

 private:
  // The preview's view of a directory, in place of its renames.
  struct TState : TStepState {
    TDirectoryForecast Forecast;
  };

  // Logs the move of `entry` as foretold: None where it would succeed.
  void Foretell(TRenameLog::TDirId logDir, const TPlannedEntry& entry, TRenameOutcome reason);

  TRunReport& FReport;
  std::u16string FRow;  // a row's name part, reused
};
