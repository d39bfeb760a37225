#pragma once

#include <string>

#include "platform/StateFile.h"

// Why undo is not or will not be possible, as a sentence of the window's
// messages, naming the state directory where it is the cause.
std::u16string StateFaultText(TStateFault fault);
