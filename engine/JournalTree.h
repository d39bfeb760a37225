#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/RunJournal.h"
#include "platform/Directory.h"

// The directories of a journal found again in the tree, each by the way the
// run came to it, and each checked to be the very directory recorded.
class TJournalTree {
 public:
  explicit TJournalTree(const TJournal& journal) : FJournal(journal) {}

  // Nothing when the directory cannot be reached or another one is there.
  const TDirectory* Open(std::uint32_t dir);

 private:
  const TJournal& FJournal;
  // The directories from a root down to the one opened last.
  std::vector<std::pair<std::uint32_t, TDirectory>> FOpen;
};
