/*
 * Foretells a rename run and sends the outcome of each move to the report. Enter puts an empty
 * forecast in the plan's StepState and Act casts it back to TState, so a plan must be entered
 * before its entries are acted on. Act and ActOnChosen settle on a reason, None meaning success,
 * and Foretell turns it into a row.
 */
#include "engine/Previewer.h"

#include <memory>
#include <vector>

void TPreviewer::Enter(TDirectoryPlan& plan) { plan.StepState = std::make_unique<TState>(); }

// The entry at `index` must have a NewName, which is read unchecked. A name the plan already
// refused keeps that reason and never reaches the forecast.
void TPreviewer::Act(TDirectoryPlan& plan, std::size_t index) {
  const TPlannedEntry& entry = plan.Entries[index];
  TRenameOutcome reason = entry.NewName->Refusal;
  if (reason == TRenameOutcome::None)
    reason = static_cast<TState&>(*plan.StepState)
                 .Forecast.Move(plan.Dir, plan.Entries, entry.Listed.Name,
                                EncodeName(entry.NewName->Text), entry.Listed.IsDirectory);
  Foretell(FReport.DirectoryOf(plan), entry, reason);
}

void TPreviewer::Unreadable(TDirectoryPlan& plan, std::size_t index) {
  FReport.Append(FReport.DirectoryOf(plan), plan.Entries[index].Shown, lkFailed,
                 TRenameOutcome::DirectoryUnreadable, plan.Entries[index].BytesToKeep());
}

void TPreviewer::ActOnChosen(TChosenDirectory& chosen) {
  const TPlannedEntry& entry = chosen.Entry;
  if (chosen.Replaced) {
    // The row shows the old name alone, without a reason, and comes before the NewName test, so a
    // replaced directory is logged even if its name would stay.
    FReport.Append(FReport.AddDirectory(TRenameLog::kNoDir, chosen.ParentPath), entry.Shown,
                   lkFailed);
    return;
  }
  if (!entry.NewName) return;
  TRenameOutcome reason = entry.NewName->Refusal;
  const TDirectory& parent = chosen.Parent;
  if (reason == TRenameOutcome::None) {
    // The chosen directory itself, in its parent, which is read this once.
    std::vector<TDirEntry> listing;
    parent.ReadListing(listing);
    // The forecast takes planned entries, so the listing is wrapped in ones with only Listed
    // filled.
    std::vector<TPlannedEntry> entries(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i) entries[i].Listed = std::move(listing[i]);
    TDirectoryForecast forecast;
    // Only an open parent can tell that the entry is gone; with one that is not open, the forecast
    // decides.
    reason = parent.IsOpen() && parent.LookUp(entry.Listed.Name) != TDirectory::TLookup::Found
                 ? TRenameOutcome::DirectoryNotFound
                 : forecast.Move(parent, entries, entry.Listed.Name,
                                 EncodeName(entry.NewName->Text), true);
  }
  Foretell(FReport.AddDirectory(TRenameLog::kNoDir, chosen.ParentPath), entry, reason);
}

void TPreviewer::Foretell(TRenameLog::TDirId logDir, const TPlannedEntry& entry,
                          TRenameOutcome reason) {
  FRow.assign(entry.Shown);
  FRow += u" \u2192 ";
  FRow += entry.NewName->Text;
  if (reason != TRenameOutcome::None)
    FReport.Append(logDir, FRow, lkFailed, reason, entry.BytesToKeep());
  else
    FReport.Renamed(logDir, FRow, entry.Listed.IsDirectory, entry.BytesToKeep());
}
