#pragma once

#include <string>
#include <vector>

// valtrin-cli run as a process, as a shell or a script runs it.
struct TCliResult {
  int ExitCode = -1;  // -1 when it did not end by itself
  std::string Out, Err;

  // The rows of the standard output, split at `end`.
  std::vector<std::string> Rows(char end = '\n') const;
};

// Runs the program with `args` (bytes, passed as they are), the
// environment's `settings` ("LC_ALL=C" and such) put before it, and
// `wrapper` (a command such as strace) around it.
TCliResult RunCli(const std::vector<std::string>& args, const std::string& settings = "LC_ALL=C",
                  const std::string& wrapper = "");

// The argument quoted for the shell, whatever bytes it holds.
std::string Quoted(const std::string& argument);
