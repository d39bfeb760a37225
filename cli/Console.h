#pragma once

#include <cstdio>

// What the command line needs of the system's console, written once for
// each system (Console_posix.cpp, Console_win32.cpp), where main lives too.

// From now on SIGINT and SIGTERM (on Windows Ctrl+C, Ctrl+Break and the
// console closing) only set a flag, which StopSignalled reads.
void CatchStopSignals();
bool StopSignalled();

// Whether the stream goes to a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);
