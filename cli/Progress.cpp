/*
 * Redraws and clears a counter on one terminal line by returning to its start and overwriting what
 * was there.
 */
#include "cli/Progress.h"

#include <string>

namespace {

constexpr std::chrono::milliseconds kInterval{250};

}  // namespace

void TProgress::Show(bool force) {
  const auto now = std::chrono::steady_clock::now();
  // FLastShown begins as the start time, so an unforced call in the first 250 ms draws nothing,
  // and Finish then has nothing to clear.
  if (!force && now - FLastShown < kInterval) return;
  FLastShown = now;
  const double seconds = std::chrono::duration<double>(now - FStart).count();
  const auto rate = static_cast<unsigned long long>(seconds > 0 ? FEntries / seconds : 0);
  const std::string line = FSay("walked ", "prošlo ") + std::to_string(FEntries) +
                           FSay(" entries, ", " položek, ") + std::to_string(rate) +
                           FSay(" a second", " za sekundu");
  std::fprintf(FOut, "\r%s", line.c_str());
  // Blanks cover the rest of a longer line: 40 before and 38 now writes two.
  if (line.size() < FShownWidth) std::fprintf(FOut, "%*s", int(FShownWidth - line.size()), "");
  FShownWidth = line.size();
  std::fflush(FOut);
}

void TProgress::Finish() {
  if (FShownWidth == 0) return;
  std::fprintf(FOut, "\r%*s\r", int(FShownWidth), "");
  std::fflush(FOut);
  FShownWidth = 0;
}
