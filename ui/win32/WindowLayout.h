#pragma once

#include "ui/window/ControlTable.h"

// How the window on Windows makes the controls of the table: as child
// windows of the system's own classes. A control inside a group box is a
// sibling of that box on the window, so that the dialog manager sees one
// flat list of controls.

// The window class of the controls and the styles that make them what the
// window's definition says.
struct TControlClass {
  const wchar_t* Name;
  unsigned long Style;
  unsigned long ExStyle = 0;
};

TControlClass ControlClass(const TControlDef& control);

// The log list's rows, and its pictures, at 96 dots per inch.
inline constexpr int LogRowHeight = 16;
