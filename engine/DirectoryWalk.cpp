#include <utility>
#include <vector>

#include "engine/RenameEngine.h"
#include "platform/PathDelimiter.h"

namespace {

// Far more levels than real trees have, far fewer handles than a process
// may hold.
constexpr std::size_t kLevelsKeptOpen = 128;

}  // namespace

// Every file as it comes, every sub-directory after its own contents.
void TRenameEngine::Walk() {
  while (!FLevels.empty()) {
    TWalkLevel& level = FLevels.back();
    if (level.Next == level.Entries.size()) {
      Ascend();
      continue;
    }
    const std::size_t index = level.Next++;
    TDirEntry& entry = level.Entries[index];
    if (!TickAndGoOn()) {
      // The directories being walked keep their names: their contents are
      // not all offered, and the log says how far the run came.
      FLevels.clear();
      return;
    }
    const std::u16string_view name = level.Shown[index];
    if (!entry.IsDirectory) {
      RenameItem(level.Dir, entry.Name, name, level.NewNames[index], false);
      continue;
    }
    if (!FOptions.SubDir || name.front() == u'.') continue;
    if (!FFilter.Walks(name, FLevels.size())) {
      RenameItem(level.Dir, entry.Name, name, level.NewNames[index], true);
      continue;
    }
    TDirectory child;
    if (!entry.IsLink && child.OpenChild(level.Dir, entry.Name) && Descend(std::move(child)))
      continue;
    // A link is never entered. A directory that cannot be opened or read is
    // logged as failed, since nothing in it gets renamed, rather than passed
    // over in silence. Either is still offered for renaming itself.
    if (!entry.IsLink) LogUnreadable(name, entry.Name);
    RenameItem(level.Dir, entry.Name, name, level.NewNames[index], true);
  }
}

bool TRenameEngine::Descend(TDirectory child) {
  TWalkLevel below;
  below.Dir = std::move(child);
  if (!below.Dir.ReadListing(below.Entries)) return false;
  // The names are studied together before any is renamed: how most of them
  // were garbled tells how the rest were.
  below.Shown.resize(below.Entries.size());
  std::vector<TRepairInput> inputs(below.Entries.size());
  for (std::size_t i = 0; i < below.Entries.size(); ++i) {
    below.Shown[i] = DecodeName(below.Entries[i].Name);
    inputs[i] = {below.Shown[i], UndecodedBytes(below.Entries[i].Name, below.Shown[i])};
  }
  below.Repair.Study(inputs);
  below.NewNames.resize(below.Entries.size());
  for (std::size_t i = 0; i < below.Entries.size(); ++i) {
    const std::u16string* repaired = below.Repair.Repaired(i);
    if (!inputs[i].Bytes.empty() && repaired) below.Shown[i] = *repaired;
    const bool isDirectory = below.Entries[i].IsDirectory;
    // Sub-directories that the walk passes over are never offered.
    if (isDirectory && (!FOptions.SubDir || below.Shown[i].front() == u'.')) continue;
    if (!FFilter.Offers(below.Shown[i], isDirectory, FLevels.size() + 1)) continue;
    below.NewNames[i] =
        NewNameOf(below.Shown[i], repaired ? *repaired : below.Shown[i], isDirectory);
  }
  // Deep down, the levels above let go of their handles, so that no depth
  // runs out of them.
  if (FLevels.size() > kLevelsKeptOpen) FLevels.back().Dir.Suspend();
  FLevels.push_back(std::move(below));
  PlanLevel();
  return true;
}

// The level's entries are all offered: back to the level above, and the
// directory just walked is renamed there. A level above that cannot be
// entered again (moved away meanwhile, or not searchable, so that its
// sub-directory's ".." leads nowhere) is logged as failed with the rest of
// its entries, and the walk goes on above it.
void TRenameEngine::Ascend() {
  TWalkLevel done = std::move(FLevels.back());
  FLevels.pop_back();
  const TDirectory* child = &done.Dir;
  while (!FLevels.empty() && !FLevels.back().Dir.IsOpen() && !Reenter(FLevels.back(), child)) {
    child = nullptr;
    FLevels.pop_back();
    const TWalkLevel& up = FLevels.back();
    AppendLog(up.Shown[up.Next - 1], lkFailed, TRenameOutcome::None, up.Entries[up.Next - 1].Name);
  }
  done.Dir.Close();
  if (FLevels.empty() || child == nullptr) return;
  TWalkLevel& up = FLevels.back();
  const std::size_t index = up.Next - 1;
  RenameItem(up.Dir, up.Entries[index].Name, up.Shown[index], up.NewNames[index], true);
}

// Through the sub-directory's ".." first, which costs one call; failing
// that, down again by the names from the nearest level still open.
bool TRenameEngine::Reenter(TWalkLevel& level, const TDirectory* child) {
  if (child && level.Dir.Resume(*child)) return true;
  const std::size_t target = static_cast<std::size_t>(&level - FLevels.data());
  std::size_t open = target;
  while (open > 0 && !FLevels[open - 1].Dir.IsOpen()) --open;
  if (open == 0) return false;
  TDirectory path;
  const TDirectory* at = &FLevels[open - 1].Dir;
  for (std::size_t step = open; step <= target; ++step) {
    TDirectory next;
    if (!next.OpenChild(*at, NameOfLevel(step))) return false;
    path = std::move(next);
    at = &path;
  }
  return level.Dir.Resume(std::move(path));
}

// The name of the directory of `level` in the level above.
TNativeNameView TRenameEngine::NameOfLevel(std::size_t level) const {
  const TWalkLevel& up = FLevels[level - 1];
  return up.Entries[up.Next - 1].Name;
}
