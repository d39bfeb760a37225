#include "engine/JournalTree.h"

#include <algorithm>

const TDirectory* TJournalTree::Open(std::uint32_t dir) {
  // Undo takes the entries of one directory one after another.
  if (!FOpen.empty() && FOpen.back().first == dir) return &FOpen.back().second;
  std::vector<std::uint32_t> chain;
  for (std::uint32_t at = dir; at != kNoJournalDir; at = FJournal.Dirs[at].Parent)
    chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  std::size_t kept = 0;
  while (kept < FOpen.size() && kept < chain.size() && FOpen[kept].first == chain[kept]) ++kept;
  FOpen.resize(kept);
  for (; kept < chain.size(); ++kept) {
    const TJournalDir& record = FJournal.Dirs[chain[kept]];
    TDirectory opened;
    bool found =
        kept == 0 ? opened.Open(record.Path) : opened.OpenChild(FOpen.back().second, record.Name);
    // A run killed midway may have renamed a directory after its contents
    // and before the journal said so: it is then found under its new name.
    if (!found && kept > 0)
      for (const TJournalEntry& entry : FJournal.Dirs[record.Parent].Entries)
        if (entry.IsDirectory && entry.OldName == record.Name &&
            (found = opened.OpenChild(FOpen.back().second, entry.NewName)))
          break;
    TEntryId id;
    if (!found || !opened.Identity(id) || id != record.Id) return nullptr;
    FOpen.emplace_back(chain[kept], std::move(opened));
  }
  return &FOpen.back().second;
}
