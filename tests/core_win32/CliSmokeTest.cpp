/*
 * Starts the built command-line program as a child process and checks its exit codes, its output
 * and the directory it leaves behind. RunCli sends both output streams to files in the test's
 * directory, waits for the child and reads the files back as bytes. The steps of the test build on
 * each other: the undo needs the journal of the run before it, and the second undo needs the first
 * to have used that up.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core_win32/TempDir.h"
#include "tests/support/StateSandbox.h"

namespace {

struct TCliResult {
  DWORD ExitCode = 0;
  std::string Out, Err;
};

// valtrin-cli.exe, which the build puts beside the tests.
std::wstring CliPath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"valtrin-cli.exe";
}

// valtrin-cli.exe run as a console program, its output in files.
TCliResult RunCli(const TTempDir& dir, const std::wstring& arguments) {
  // The handles must be inheritable, and CreateProcessW must be told to inherit, or the child
  // could not write to them.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  const std::wstring outPath = dir.At(L"out"), errPath = dir.At(L"err");
  HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           0, nullptr);
  HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // CreateProcessW may write into the command line, so it gets a mutable string; the quotes keep a
  // program path with spaces in one piece.
  std::wstring command = L"\"" + CliPath() + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  TCliResult result;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.ExitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    // No expectation below uses 255, so a failed start cannot pass for a result.
    result.ExitCode = 255;
  }
  CloseHandle(out);
  CloseHandle(err);
  result.Out = dir.Read(L"out");
  result.Err = dir.Read(L"err");
  return result;
}

// The console program on Windows' own file system: a preview that changes
// nothing, a run, its undo, and the exit codes, on Czech names.
TEST(CliSmoke, PreviewApplyUndoAndExitCodes) {
  TTempDir state;
  // Declared before the first run and alive to the end, so that every child shares one state
  // directory, apart from the renamed tree.
  const TStateSandbox sandbox(state.Path());
  TTempDir dir;
  dir.MakeDir(L"Fotky");
  dir.MakeFile(L"Fotky\\Žluťoučký kůň.txt", "kůň");
  dir.MakeFile(L"Fotky\\žába.txt", "žába");
  dir.MakeFile(L"Fotky\\zaba.txt", "zaba");
  const std::wstring fotky = L"\"" + dir.At(L"Fotky") + L"\"";

  const TCliResult preview = RunCli(dir, fotky);
  EXPECT_EQ(preview.ExitCode, 1u) << preview.Err;  // "žába.txt" would take "zaba.txt"
  EXPECT_NE(preview.Out.find("Žluťoučký kůň.txt \xE2\x86\x92 Zlutoucky kun.txt"), std::string::npos)
      << preview.Out;
  EXPECT_NE(preview.Out.find("(the name already exists)"), std::string::npos) << preview.Out;
  EXPECT_EQ(dir.List(L"Fotky").size(), 3u);

  const TCliResult run = RunCli(dir, L"-x --json " + fotky);
  EXPECT_EQ(run.ExitCode, 1u) << run.Err;
  EXPECT_NE(run.Out.find("\"kind\":\"file_renamed\""), std::string::npos) << run.Out;
  // Names sort by code unit: Z (U+005A), z (U+007A), ž (U+017E). After the undo, Ž (U+017D) falls
  // between the last two.
  EXPECT_EQ(dir.List(L"Fotky"),
            (std::vector<std::wstring>{L"Zlutoucky kun.txt", L"zaba.txt", L"žába.txt"}));

  EXPECT_EQ(RunCli(dir, L"--undo").ExitCode, 0u);
  EXPECT_EQ(dir.List(L"Fotky"),
            (std::vector<std::wstring>{L"zaba.txt", L"Žluťoučký kůň.txt", L"žába.txt"}));
  EXPECT_EQ(dir.Read(L"Fotky\\Žluťoučký kůň.txt"), "kůň");

  EXPECT_EQ(RunCli(dir, L"--undo").ExitCode, 4u);
  EXPECT_EQ(RunCli(dir, L"--bogus " + fotky).ExitCode, 2u);
  EXPECT_EQ(RunCli(dir, L"\"" + dir.At(L"nikde") + L"\"").ExitCode, 2u);
}

}  // namespace
