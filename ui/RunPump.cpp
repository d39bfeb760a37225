#include "RunPump.h"

#include <QCoreApplication>

#include "LogListBox.h"

namespace {
constexpr qint64 PumpIntervalMs = 100;
}

TRunPump::TRunPump(TLogListBox& list) : FList(list) {}

void TRunPump::LogCleared() { FList.Reload(); }

// The rows are shown in batches by Tick() and Finish(); one row at a time
// would cost a layout pass per renamed entry.
void TRunPump::LogAppended(std::size_t) {}

// The first entry already lets the events through, so that the emptied log
// and the busy window are painted at once.
void TRunPump::Tick()
{
  if (FClock.isValid() && FClock.elapsed() < PumpIntervalMs)
    return;
  FList.SyncRows();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  FClock.start();
}

void TRunPump::Finish() { FList.SyncRows(); }
