#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "engine/RunJournal.h"

// Asks, a little ahead of undo's moves and on a thread of its own, whether
// each entry is still where the run put it. The asking costs a call to the
// system per entry, about half of what a move back costs; on a second core
// it costs the undo no time. An answer is at most two batches older than
// its move, so that what it tells is as fresh as the tree allows, and only a
// yes is taken on its word: the undo asks a no again itself.
class TUndoLookahead {
 public:
  // `journal` and `order` stay as they are until Stop or the end.
  TUndoLookahead(const TJournal& journal, const std::vector<TJournalPlace>& order);
  ~TUndoLookahead() { Stop(); }
  TUndoLookahead(const TUndoLookahead&) = delete;
  TUndoLookahead& operator=(const TUndoLookahead&) = delete;

  // Whether the entry `index` of the order, the next to be moved, was found
  // under its new name, the very entry recorded. False when it was not, or
  // where there is no thread to ask.
  bool FoundAtNewName(std::size_t index);
  // Ends the asking.
  void Stop();

 private:
  enum TAnswer : unsigned char { kNotFound, kFound };

  void Ask();

  const TJournal& FJournal;
  const std::vector<TJournalPlace>& FOrder;
  std::vector<unsigned char> FAnswers;
  // The threads meet once per batch of answers: how many are given, and
  // where the moves are.
  std::atomic<std::size_t> FAnswered{0};
  std::atomic<std::size_t> FMoving{0};
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
