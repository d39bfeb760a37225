#include "engine/RenameEngine.h"

void TRenameEngine::RunRename(const TRenameOptions& options, TRunObserver* observer) {
  WalkTree(options, observer);
  OfferChosenDirectory();
}

void TRenameEngine::WalkTree(const TRenameOptions& options, TRunObserver* observer) {
  Walk(options, observer, FRenamer);
}

void TRenameEngine::Walk(const TRenameOptions& options, TRunObserver* observer, TRunStep& step) {
  FWalk.reset();
  FWalk.emplace(options, FReport);
  FStep = &step;
  FReport.Restart(observer);
  if (options.Path.empty()) return;
  if (!FWalk->Exact()) {
    FWalk.reset();
    throw TInexactPath();
  }
  if (step.Begin()) FWalk->Walk(step);
}

void TRenameEngine::OfferChosenDirectory() {
  if (!FWalk) return;
  FWalk->OfferChosen(*FStep);
  FStep->End();
  FWalk.reset();
}

// The preview is the run itself, with one step put differently: the same
// walk, the same repair of garbled names, the same transformation and the
// same checks of the new name, and where the run would move an entry, a
// forecast of how the move would come out.
void TRenameEngine::RunPreview(const TRenameOptions& options, TRunObserver* observer) {
  Walk(options, observer, FPreviewer);
  OfferChosenDirectory();
}
