#include "ui/window/RunPump.h"

#include "ui/window/CzechText.h"
#include "ui/window/StateFaultText.h"

namespace {
constexpr std::chrono::milliseconds kPumpInterval{100};
// Reading the clock costs about 30 ns, some 6 % of an entry that needs no
// rename (about 520 ns on a local disk); every 16th entry is often enough
// even where each entry takes milliseconds.
constexpr unsigned kTicksPerClockCheck = 16;
}  // namespace

TRunPump::TRunPump(IValtrinView& view) : FView(view), FCaption(view.Caption()) {}

void TRunPump::LogCleared() { FView.LogCleared(); }

// The rows are shown in batches by Tick() and Finish(); one row at a time
// would cost a layout pass per renamed entry.
void TRunPump::LogAppended(std::size_t) {}

// The first entry already lets the messages through, so that the emptied
// log and the busy window are painted at once. The caption changes only
// here: setting it costs the title bar a repaint.
void TRunPump::Tick() {
  ++FEntries;
  if (FPumped && (FEntries % kTicksPerClockCheck != 0 || TClock::now() - FLastPump < kPumpInterval))
    return;
  FView.ShowNewLogRows();
  FView.SetCaption(FCaption + u" \u2013 položek: " + CzechNumber(FEntries));
  FView.PumpMessages();
  FLastPump = TClock::now();
  FPumped = true;
}

void TRunPump::Finish() {
  FView.ShowNewLogRows();
  FView.SetCaption(FCaption);
}

// The run's hourglass gives way to the normal cursor over the question.
bool TRunPump::GoOnWithoutUndo(TStateFault why) {
  FAsked = true;
  FView.SetBusyCursor(false);
  const bool goOn = FView.AskYesNo(u"Přejmenování nepůjde vrátit",
                                   StateFaultText(why) + u"\r\rPřesto přejmenovat?", TAnswer::No);
  FView.SetBusyCursor(true);
  return goOn;
}
