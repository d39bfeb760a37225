// Valtrin for Windows: the same window as on Linux, made of the system's
// own controls. No command line: everything is set in the window.

#include "ApplicationSetup.h"
#include "Win32View.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const TApplicationSetup application;
  TWin32View fValtrin;
  if (!fValtrin.Create(true)) return 1;
  RunMessageLoop(fValtrin);
  return 0;
}
