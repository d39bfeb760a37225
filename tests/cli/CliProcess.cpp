/*
 * Builds one shell command line for the program, runs it with std::system and gathers its exit
 * code and both output streams through files in a temporary directory.
 */
#include "tests/cli/CliProcess.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/run/TempTree.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A quote inside closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> TCliResult::Rows(char end) const {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // Only ended rows count: "a\nb" gives just "a".
  for (std::size_t at; (at = Out.find(end, start)) != std::string::npos; start = at + 1)
    rows.push_back(Out.substr(start, at - start));
  return rows;
}

TCliResult RunCli(const std::vector<std::string>& args, const std::string& settings,
                  const std::string& wrapper) {
  const TTempTree output;
  // The three inherited locale variables are cleared before settings applies; settings and wrapper
  // stay unquoted for the shell to split into words.
  std::string command = "env -u LANG -u LC_MESSAGES -u LC_ALL " + settings + " " + wrapper + " " +
                        Quoted(VALTRIN_CLI);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >" + output.At("out") + " 2>" + output.At("err") + " </dev/null";
  const int status = std::system(command.c_str());
  TCliResult result;
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  result.Out = FileText(output.At("out"));
  result.Err = FileText(output.At("err"));
  return result;
}
