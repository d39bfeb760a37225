/*
 * Acts out the user's input and the message pump for the window tests, changing a control's state
 * before calling its handler.
 */
#include "tests/window_behaviour/FakeView.h"

#include <utility>

void TFakeView::Type(TControl control, std::u16string_view text) {
  SetText(control, text);
  if (control == TControl::ePath) Window.ePathChange();
}

void TFakeView::Click(TControl control) {
  // Throws for a control no setter has touched yet.
  TControlState& box = FControls.at(control);
  if (!box.Enabled) return;
  box.Checked = !box.Checked;
  if (control == TControl::cReplSpace) Window.cReplSpaceClick();
  if (control == TControl::cReplUndr) Window.cReplUndrClick();
}

void TFakeView::ChooseCase(TControl radio) {
  for (TControl item : {TControl::rNoChangeName, TControl::rUpperName, TControl::rLowerName})
    SetChecked(item, item == radio);
}

void TFakeView::PumpMessages() {
  ++Pumps;
  BusyWhilePumping = BusyWhilePumping || Busy;
  PumpedCaptions.push_back(CaptionText);
  // Emptied before the call, so a pump nested inside the hook cannot run it again.
  if (DuringRun) std::exchange(DuringRun, nullptr)();
}
