#pragma once

#include <vector>

#include "platform/NativeName.h"

// valtrin-cli with these arguments (the program's name left out); returns
// the exit code: 0 everything renamed (or would be), 1 some renames failed,
// 2 bad usage or a path that cannot be used, 3 stopped by a signal, 4 undo
// or journal not possible.
int RunCli(const std::vector<TNativeName>& args);

enum TExitCode {
  kExitDone = 0,
  kExitSomeFailed = 1,
  kExitUsage = 2,
  kExitStopped = 3,
  kExitNoJournal = 4,
};
