// Valtrin for Windows: the same window as on Linux, made of the system's
// own controls. Everything is set in the window; a directory given as the
// one argument (a folder dropped on valtrin.exe) is the one shown in it.

#include <string>
#include <vector>

#include "ApplicationSetup.h"
#include "Win32View.h"

namespace {

// The program's arguments without its own name, each made a full path from
// the current directory; an empty argument stays empty.
std::vector<std::u16string> ProgramArguments() {
  std::vector<std::u16string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) {
    std::wstring full;
    if (*words[i]) {
      full.resize(GetFullPathNameW(words[i], 0, nullptr, nullptr));
      full.resize(
          GetFullPathNameW(words[i], static_cast<DWORD>(full.size()), full.data(), nullptr));
    }
    arguments.emplace_back(full.begin(), full.end());
  }
  LocalFree(words);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const TApplicationSetup application;
  TWin32View fValtrin;
  if (!fValtrin.Create(true)) return 1;
  fValtrin.Form().ProgramArguments(ProgramArguments());
  RunMessageLoop(fValtrin);
  return 0;
}
