#include <vector>

#include "PathDelimiter.h"
#include "RenameEngine.h"

namespace {

// Far more levels than real trees have, far fewer handles than a process
// may hold.
constexpr int kLevelsKeptOpen = 128;

}  // namespace

void TRenameEngine::ProcessDirectory(TDirectory& dir, bool recurse) {
  // The listing is read whole before anything in the directory is renamed:
  // read while renaming, it may offer a renamed entry again under its new
  // name, and a row like "a=ab" would then lengthen that name on every pass.
  std::vector<TDirEntry> entries;
  if (!dir.ReadListing(entries)) return;

  for (const TDirEntry& entry : entries) {
    if (FObserver) FObserver->Tick();
    const std::u16string name = DecodeName(entry.Name);
    if (!entry.IsDirectory) {
      RenameItem(dir, entry.Name, name, false);
      continue;
    }
    if (!recurse || name.front() == u'.') continue;

    const std::size_t dirLength = FDir.size();
    {
      // Closed before the directory itself is renamed below.
      TDirectory child;
      if (child.OpenChild(dir, entry.Name)) {
        // Deep down, the levels above let go of their handles, so that no
        // depth runs out of them.
        const bool suspend = FDepth >= kLevelsKeptOpen;
        if (suspend) dir.Suspend();
        FDir += name;
        FDir += kPathDelimiter;
        ++FDepth;
        ProcessDirectory(child, recurse);
        --FDepth;
        FDir.resize(dirLength);
        // The directory is gone or was moved: the rest of it is passed over.
        if (suspend && !dir.Resume(child)) return;
      }
    }
    RenameItem(dir, entry.Name, name, true);
  }
}
