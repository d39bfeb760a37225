#include "engine/RenameEngine.h"

// The preview is the run itself, with one step put differently: the same
// walk, the same repair of garbled names, the same transformation and the
// same checks of the new name, and where the run would move an entry, a
// forecast of how the move would come out. So the two list the same entries
// in the same order, and agree on each unless something changes the tree
// between them or the move fails for a reason that only trying tells.
void TRenameEngine::RunPreview(const TRenameOptions& options, TRunObserver* observer) {
  struct TPreviewing {
    bool& Flag;
    ~TPreviewing() { Flag = false; }
  } previewing{FPreviewing};
  FPreviewing = true;
  RunRename(options, observer);
}

void TRenameEngine::LogUnreadable(std::u16string_view name, TNativeNameView native) {
  if (!FPreviewing) {
    AppendLog(name, lkFailed, TRenameOutcome::None, native);
    return;
  }
  AppendLog(name, lkFailed, TRenameOutcome::DirectoryUnreadable, native);
}

void TRenameEngine::Foretell(const TDirectory& dir, TNativeNameView nativeName,
                             std::u16string_view name, const TNewName& newName, bool isDirectory) {
  TRenameOutcome reason = newName.Refusal;
  if (reason == TRenameOutcome::None && FLevels.empty()) {
    // The chosen directory itself, in its parent, which is read this once.
    std::vector<TDirEntry> listing;
    dir.ReadListing(listing);
    TDirectoryForecast parent;
    reason = dir.IsOpen() && dir.LookUp(nativeName) != TDirectory::TLookup::Found
                 ? TRenameOutcome::DirectoryNotFound
                 : parent.Move(dir, listing, nativeName, EncodeName(newName.Text), isDirectory);
  } else if (reason == TRenameOutcome::None) {
    TWalkLevel& level = FLevels.back();
    reason =
        level.Forecast.Move(dir, level.Entries, nativeName, EncodeName(newName.Text), isDirectory);
  }

  FPreviewRow.assign(name);
  FPreviewRow += u" \u2192 ";
  FPreviewRow += newName.Text;
  if (reason != TRenameOutcome::None) {
    AppendLog(FPreviewRow, lkFailed, reason, nativeName);
  } else if (isDirectory) {
    ++AdrCount;
    AppendLog(FPreviewRow, lkDirRenamed, TRenameOutcome::None, nativeName);
  } else {
    ++FileCount;
    AppendLog(FPreviewRow, lkFileRenamed, TRenameOutcome::None, nativeName);
  }
}
