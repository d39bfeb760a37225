#include "engine/NewNameCheck.h"
#include "engine/RenameEngine.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"

std::optional<TRenameEngine::TNewName> TRenameEngine::NewNameOf(std::u16string_view name,
                                                                std::u16string_view meant,
                                                                bool isDirectory) {
  // A chosen path may end in "." or "..": those name no entry of their own.
  if (name == u"." || name == u"..") return std::nullopt;
  TTransformResult result = FTransformer.TransformName(meant, isDirectory, FOptions);
  if (!result.Eligible || result.NewName == name) return std::nullopt;
  const TRenameOutcome refusal = NewNameRefusal(name, result.NewName);
  return TNewName{std::move(result.NewName), refusal};
}

void TRenameEngine::RenameItem(const TDirectory& dir, TNativeName& nativeName,
                               std::u16string_view name, const std::optional<TNewName>& newText,
                               bool isDirectory) {
  if (!newText) return;
  if (FPreviewing) {
    Foretell(dir, nativeName, name, *newText, isDirectory);
    return;
  }
  if (FJournal.Lost()) {
    FJournalFault = TStateFault::Failed;
    FStopped = true;
    return;
  }
  const TNativeName newName = EncodeName(newText->Text);
  TNativeName current(nativeName);
  const bool journalled = JournalMoving();
  const bool moved = newText->Refusal == TRenameOutcome::None &&
                     dir.Move(nativeName, newName, isDirectory, IsListed(dir, nativeName, newName),
                              current, journalled ? &FJournal : nullptr);
  if (moved && journalled) FJournal.Done();
  const bool renamed = current != nativeName;
  if (renamed && !FLevels.empty() && FLevels.back().HasNames) {
    FLevels.back().Names.erase(nativeName);
    FLevels.back().Names.insert(current);
  }
  if (!moved) {
    // Under the name it bears now: its old one, or, where the system refused
    // both the new spelling and the way back, the temporary one.
    AppendLog(renamed ? DecodeName(current) : std::u16string(name), lkFailed, TRenameOutcome::None,
              renamed ? current : nativeName);
  } else if (isDirectory) {
    ++AdrCount;
    AppendLog(name, lkDirRenamed, TRenameOutcome::None, nativeName);
  } else {
    ++FileCount;
    AppendLog(name, lkFileRenamed, TRenameOutcome::None, nativeName);
  }
  // The listing follows the renames, for IsListed.
  if (renamed) nativeName = std::move(current);
}

// Whether the directory holds an entry of exactly `newName`, asked only
// where the names differ in letter case alone: a case-insensitive file
// system then calls the name taken by the entry itself. Decided from the
// listing the walk holds, so that many such names cost no more than others.
bool TRenameEngine::IsListed(const TDirectory& dir, TNativeNameView oldName,
                             TNativeNameView newName) {
  if (!SameButAsciiCase(oldName, newName)) return false;
  if (FLevels.empty()) {
    // The chosen directory itself: its parent is read this once.
    std::vector<TDirEntry> entries;
    dir.ReadListing(entries);
    for (const TDirEntry& entry : entries)
      if (entry.Name == newName) return true;
    return false;
  }
  TWalkLevel& level = FLevels.back();
  if (!level.HasNames) {
    for (const TDirEntry& entry : level.Entries) level.Names.insert(entry.Name);
    level.HasNames = true;
  }
  return level.Names.contains(TNativeName(newName));
}

void TRenameEngine::AppendLog(std::u16string_view name, TLogKind kind, TRenameOutcome outcome,
                              TNativeNameView native) {
  FLog.Append(LogDirectory(), name, kind, outcome);
  if (!native.empty())
    if (const auto bytes = UndecodedBytes(native, DecodeName(native)); !bytes.empty())
      FLog.SetLastRowBytes(bytes);
  if (FObserver) FObserver->LogAppended(FLog.Count() - 1);
}

// The log's directory for the level being walked. Levels get theirs when a
// row first needs one, after the levels above them. The chosen directory
// itself, offered after the walk and logged once, lies in its parent's.
TRenameLog::TDirId TRenameEngine::LogDirectory() {
  if (FLevels.empty()) return FLog.AddDirectory(TRenameLog::kNoDir, FDir);
  std::size_t level = FLevels.size();
  while (level > 0 && FLevels[level - 1].LogDir == TRenameLog::kNoDir) --level;
  for (; level < FLevels.size(); ++level) {
    if (level == 0) {
      FLevels[0].LogDir = FLog.AddDirectory(TRenameLog::kNoDir, FDir);
      continue;
    }
    const TWalkLevel& up = FLevels[level - 1];
    FLogText = up.Shown[up.Next - 1];
    FLogText += kPathDelimiter;
    FLevels[level].LogDir = FLog.AddDirectory(FLevels[level - 1].LogDir, FLogText);
    const TNativeNameView native = NameOfLevel(level);
    if (const auto bytes = UndecodedBytes(native, DecodeName(native)); !bytes.empty())
      FLog.SetDirectoryBytes(FLevels[level].LogDir, std::string(bytes) + '/');
  }
  return FLevels.back().LogDir;
}
