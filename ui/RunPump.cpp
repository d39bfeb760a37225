#include "RunPump.h"

#include <QCoreApplication>

#include "LogListBox.h"

namespace {
constexpr qint64 PumpIntervalMs = 100;
// Reading the clock costs about 30 ns, some 6 % of an entry that needs no
// rename (about 520 ns on a local disk); every 16th entry is often enough
// even where each entry takes milliseconds.
constexpr unsigned TicksPerClockCheck = 16;
}  // namespace

TRunPump::TRunPump(TLogListBox& list) : FList(list) {}

void TRunPump::LogCleared() { FList.Reload(); }

// The rows are shown in batches by Tick() and Finish(); one row at a time
// would cost a layout pass per renamed entry.
void TRunPump::LogAppended(std::size_t) {}

// The first entry already lets the events through, so that the emptied log
// and the busy window are painted at once.
void TRunPump::Tick() {
  if (FClock.isValid() && (++FTicks % TicksPerClockCheck != 0 || FClock.elapsed() < PumpIntervalMs))
    return;
  FList.SyncRows();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  FClock.start();
}

void TRunPump::Finish() { FList.SyncRows(); }
