#pragma once

#include <string>
#include <string_view>

#include "Directory.h"
#include "NameTransform.h"
#include "RenameLog.h"
#include "RenameOptions.h"
#include "RunObserver.h"

// A rename run: walks the chosen directory, renames every entry whose name
// the transformation changes, counts the renames and logs them. The window
// owns one engine; the log and the counters stay until the next run.
//
// Paths use the system's delimiter (PathDelimiter.h). Every entry is reached
// relative to its open directory, so neither the depth of a tree nor names
// that are not valid UTF-8 stop a run: such a name is decoded for the
// transformation and the log only, and the entry is renamed by its own bytes.
class TRenameEngine {
 public:
  // The whole run: WalkTree, then OfferChosenDirectory.
  void RunRename(const TRenameOptions& options, TRunObserver* observer = nullptr);

  // Clears the log and the counters and walks options.Path.
  void WalkTree(const TRenameOptions& options, TRunObserver* observer = nullptr);
  // Offers the chosen directory itself, last of all, under the same rules as
  // any sub-directory. Uses the settings and the observer of the last
  // WalkTree, so the observer must still exist.
  void OfferChosenDirectory();

  const TRenameLog& Log() const { return FLog; }

  int FileCount = 0;  // files renamed in the last run
  int AdrCount = 0;   // directories renamed in the last run

 private:
  void ProcessDirectory(TDirectory& dir, bool recurse);
  void RenameItem(const TDirectory& dir, TNativeNameView nativeName, std::u16string_view name,
                  bool isDirectory);
  void AppendLog(std::u16string_view name, TLogKind kind);

  TNameTransformer FTransformer;
  TRenameLog FLog;
  TRenameOptions FOptions;
  TRunObserver* FObserver = nullptr;
  std::u16string FDir;      // the path of the directory being walked, ending in a delimiter
  int FDepth = 0;           // levels below the chosen directory
  std::u16string FLogText;  // reused for every log row
};
