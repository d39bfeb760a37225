#include "RunPump.h"

namespace {
constexpr std::chrono::milliseconds PumpInterval{100};
// Reading the clock costs about 30 ns, some 6 % of an entry that needs no
// rename (about 520 ns on a local disk); every 16th entry is often enough
// even where each entry takes milliseconds.
constexpr unsigned TicksPerClockCheck = 16;
}  // namespace

TRunPump::TRunPump(IValtrinView& view) : FView(view) {}

void TRunPump::LogCleared() { FView.LogCleared(); }

// The rows are shown in batches by Tick() and Finish(); one row at a time
// would cost a layout pass per renamed entry.
void TRunPump::LogAppended(std::size_t) {}

// The first entry already lets the messages through, so that the emptied
// log and the busy window are painted at once.
void TRunPump::Tick() {
  if (FPumped && (++FTicks % TicksPerClockCheck != 0 || TClock::now() - FLastPump < PumpInterval))
    return;
  FView.ShowNewLogRows();
  FView.PumpMessages();
  FLastPump = TClock::now();
  FPumped = true;
}

void TRunPump::Finish() { FView.ShowNewLogRows(); }
