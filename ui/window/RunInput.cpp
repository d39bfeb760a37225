/*
 * Decides by the kind of input alone; whatever is not named here is dropped.
 */
#include "ui/window/RunInput.h"

TRunInputFate FateDuringRun(TRunInput input) {
  switch (input) {
    case TRunInput::EscapePressed:
      return TRunInputFate::PressCancel;
    case TRunInput::MouseAtCancel:
      return TRunInputFate::PassOn;
    case TRunInput::Other:
      break;
  }
  return TRunInputFate::Drop;
}
