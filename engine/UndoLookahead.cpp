#include "engine/UndoLookahead.h"

#include <algorithm>
#include <system_error>

#include "engine/JournalRecovery.h"
#include "engine/JournalTree.h"

namespace {

// The answers run at most two batches ahead of the moves: far enough that
// a move seldom waits, near enough that an answer is fresh.
constexpr std::size_t kBatch = 64;

}  // namespace

TUndoLookahead::TUndoLookahead(const TJournal& journal, const std::vector<TJournalPlace>& order)
    : FJournal(journal), FOrder(order), FAnswers(order.size(), kNotFound) {
  // With one core, or no thread to be had, each entry is asked right
  // before its move.
  if (std::thread::hardware_concurrency() < 2) return;
  try {
    FThread = std::thread(&TUndoLookahead::Ask, this);
  } catch (const std::system_error&) {
  }
}

void TUndoLookahead::Stop() {
  FStop = true;
  FMoving = FOrder.size();
  FMoving.notify_one();
  if (FThread.joinable()) FThread.join();
}

bool TUndoLookahead::FoundAtNewName(std::size_t index) {
  if (!FThread.joinable()) return false;
  if (index % kBatch == 0) {
    FMoving.store(index, std::memory_order_release);
    FMoving.notify_one();
  }
  for (std::size_t answered = FAnswered.load(std::memory_order_acquire); answered <= index;
       answered = FAnswered.load(std::memory_order_acquire))
    FAnswered.wait(answered, std::memory_order_acquire);
  return FAnswers[index] == kFound;
}

// The thread opens the directories on its own: a directory is the same one
// by whichever handle, as the tree checks.
void TUndoLookahead::Ask() {
  TJournalTree tree(FJournal);
  for (std::size_t first = 0; first < FOrder.size(); first += kBatch) {
    for (std::size_t moving = FMoving.load(std::memory_order_acquire);
         moving + kBatch < first && !FStop; moving = FMoving.load(std::memory_order_acquire))
      FMoving.wait(moving, std::memory_order_acquire);
    if (FStop) return;
    const std::size_t last = std::min(FOrder.size(), first + kBatch);
    for (std::size_t i = first; i < last; ++i) {
      const TJournalPlace& place = FOrder[i];
      const TJournalEntry& entry = FJournal.Dirs[place.Dir].Entries[place.Entry];
      const TDirectory* dir = tree.Open(place.Dir);
      FAnswers[i] = dir && IsEntryAt(*dir, entry, entry.NewName) ? kFound : kNotFound;
    }
    FAnswered.store(last, std::memory_order_release);
    FAnswered.notify_one();
  }
}
