#pragma once

#include "NameTransform.h"
#include "RenameLog.h"
#include "RenameOptions.h"
#include "RunObserver.h"

// A rename run: walks the chosen directory, renames every entry whose name
// the transformation changes, counts the renames and logs them. The window
// owns one engine; the log and the counters stay until the next run.
class TRenameEngine {
public:
  // The whole run: WalkTree, then OfferChosenDirectory.
  void RunRename(const TRenameOptions& options, TRunObserver* observer = nullptr);

  // Clears the log and the counters and walks options.Path.
  void WalkTree(const TRenameOptions& options, TRunObserver* observer = nullptr);
  // Offers the chosen directory itself, last of all, under the same rules as
  // any sub-directory.
  void OfferChosenDirectory();

  const TRenameLog& Log() const { return FLog; }

  int FileCount = 0;  // files renamed in the last run
  int AdrCount = 0;   // directories renamed in the last run

private:
  TNameTransformer FTransformer;
  TRenameLog FLog;
  // the run's state, ProcessDirectory and RenameItem: the implementer's
};
