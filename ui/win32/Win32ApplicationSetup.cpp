/*
 * Starts OLE and registers the standard control classes; destruction undoes only OLE.
 */
#include "ui/win32/Win32ApplicationSetup.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

TApplicationSetup::TApplicationSetup() : FOleReady(SUCCEEDED(OleInitialize(nullptr))) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

TApplicationSetup::~TApplicationSetup() {
  // S_FALSE, OLE already initialised on this thread, also counts as success and needs this
  // balancing call.
  if (FOleReady) OleUninitialize();
}
