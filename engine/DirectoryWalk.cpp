#include <vector>

#include "PathDelimiter.h"
#include "RenameEngine.h"

void TRenameEngine::ProcessDirectory(const TDirectory& dir, bool recurse) {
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
        FDir += name;
        FDir += kPathDelimiter;
        ProcessDirectory(child, recurse);
        FDir.resize(dirLength);
      }
    }
    RenameItem(dir, entry.Name, name, true);
  }
}
