#include <windows.h>

#include <io.h>

#include <atomic>
#include <vector>

#include "cli/Cli.h"
#include "cli/Console.h"

namespace {

std::atomic<bool> GStopSignalled{false};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      GStopSignalled.store(true, std::memory_order_relaxed);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void CatchStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool StopSignalled() { return GStopSignalled.load(std::memory_order_relaxed); }

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// The arguments as UTF-16, every name reachable; the output UTF-8, which the
// console shows as such.
int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  return RunCli(std::vector<TNativeName>(argv + 1, argv + argc));
}
