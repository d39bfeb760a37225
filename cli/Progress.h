#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

#include "cli/Language.h"

// The entries walked and the entries a second, on one line of a terminal
// rewritten at most a few times a second.
class TProgress {
 public:
  TProgress(std::FILE* out, const TSay& say) : FOut(out), FSay(say) {}
  // One more entry; cheap enough for every entry of the tree.
  void Tick() {
    if ((++FEntries & 1023) == 0) Show(false);
  }
  // Clears the line, for the summary to follow.
  void Finish();

 private:
  void Show(bool force);

  std::FILE* FOut;
  TSay FSay;
  std::size_t FEntries = 0;
  std::size_t FShownWidth = 0;
  const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point FLastShown = FStart;
};
