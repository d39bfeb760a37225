#include "NewNameCheck.h"
#include "RenameEngine.h"

void TRenameEngine::RenameItem(const TDirectory& dir, TNativeNameView nativeName,
                               std::u16string_view name, bool isDirectory) {
  // A chosen path may end in "." or "..": those name no entry of their own.
  if (name == u"." || name == u"..") return;
  const TTransformResult result = FTransformer.TransformName(name, isDirectory, FOptions);
  if (!result.Eligible || result.NewName == name) return;

  const bool moved = IsAcceptableNewName(result.NewName) &&
                     dir.Move(nativeName, EncodeName(result.NewName), isDirectory);
  if (!moved) {
    AppendLog(name, lkFailed);
  } else if (isDirectory) {
    ++AdrCount;
    AppendLog(name, lkDirRenamed);
  } else {
    ++FileCount;
    AppendLog(name, lkFileRenamed);
  }
}

void TRenameEngine::AppendLog(std::u16string_view name, TLogKind kind) {
  FLogText.assign(FDir);
  FLogText += name;
  FLog.Append(FLogText, kind);
  if (FObserver) FObserver->LogAppended(FLog.Count() - 1);
}
