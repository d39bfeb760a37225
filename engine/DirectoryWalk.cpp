#include <utility>
#include <vector>

#include "PathDelimiter.h"
#include "RenameEngine.h"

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
    TDirEntry& entry = level.Entries[level.Next++];
    if (FObserver) FObserver->Tick();
    const std::u16string name = DecodeName(entry.Name);
    if (!entry.IsDirectory) {
      RenameItem(level.Dir, entry.Name, name, false);
      continue;
    }
    if (!FOptions.SubDir || name.front() == u'.') continue;
    TDirectory child;
    // A directory that cannot be opened or read is passed over; it is still
    // offered for renaming, and a failure to rename it is logged.
    if (!child.OpenChild(level.Dir, entry.Name) || !Descend(std::move(child)))
      RenameItem(level.Dir, entry.Name, name, true);
  }
}

bool TRenameEngine::Descend(TDirectory child) {
  TWalkLevel below;
  below.Dir = std::move(child);
  if (!below.Dir.ReadListing(below.Entries)) return false;
  // Deep down, the levels above let go of their handles, so that no depth
  // runs out of them.
  if (FLevels.size() > kLevelsKeptOpen) FLevels.back().Dir.Suspend();
  FLevels.push_back(std::move(below));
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
    AppendLog(DecodeName(up.Entries[up.Next - 1].Name), lkFailed);
  }
  done.Dir.Close();
  if (FLevels.empty() || child == nullptr) return;
  TWalkLevel& up = FLevels.back();
  TNativeName& name = up.Entries[up.Next - 1].Name;
  RenameItem(up.Dir, name, DecodeName(name), true);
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
