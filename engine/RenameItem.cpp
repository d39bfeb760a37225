#include "NewNameCheck.h"
#include "PathDelimiter.h"
#include "RenameEngine.h"

void TRenameEngine::RenameItem(const TDirectory& dir, TNativeNameView nativeName,
                               std::u16string_view name, bool isDirectory) {
  // A chosen path may end in "." or "..": those name no entry of their own.
  if (name == u"." || name == u"..") return;
  const TTransformResult result = FTransformer.TransformName(name, isDirectory, FOptions);
  if (!result.Eligible || result.NewName == name) return;

  const bool moved = IsAcceptableNewName(name, result.NewName) &&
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
  if (FLevels.empty()) {
    // The chosen directory itself, offered after the walk.
    FLogText.assign(FDir);
    FLogText += name;
    FLog.Append(FLogText, kind);
  } else {
    FLog.Append(LogDirectory(), name, kind);
  }
  if (FObserver) FObserver->LogAppended(FLog.Count() - 1);
}

// The log's directory for the level being walked. Levels get theirs when a
// row first needs one, after the levels above them.
TRenameLog::TDirId TRenameEngine::LogDirectory() {
  std::size_t level = FLevels.size();
  while (level > 0 && FLevels[level - 1].LogDir == TRenameLog::kNoDir) --level;
  for (; level < FLevels.size(); ++level) {
    if (level == 0) {
      FLevels[0].LogDir = FLog.AddDirectory(TRenameLog::kNoDir, FDir);
      continue;
    }
    FLogText = DecodeName(NameOfLevel(level));
    FLogText += kPathDelimiter;
    FLevels[level].LogDir = FLog.AddDirectory(FLevels[level - 1].LogDir, FLogText);
  }
  return FLevels.back().LogDir;
}
