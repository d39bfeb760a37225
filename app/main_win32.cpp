// Valtrin for Windows: the same window as on Linux, made of the system's
// own controls. Everything is set in the window; a directory given as the
// one argument (a folder dropped on valtrin.exe) is the one shown in it.

#include <string>
#include <vector>

#include "ui/win32/Win32ApplicationSetup.h"
#include "ui/win32/Win32View.h"

namespace {

// The program's arguments without its own name, each made a full path from
// the current directory; an empty argument stays empty. A quoted path that
// ends in "\" ("C:\", as Explorer passes the background of a drive's top
// folder) is split with its backslash read as escaping the closing quote, so
// it ends in a quote, which no path holds: that quote is the backslash.
std::vector<std::u16string> ProgramArguments() {
  std::vector<std::u16string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 1; i < count; ++i) {
    std::wstring word = words[i];
    if (!word.empty() && word.back() == L'"') word.back() = L'\\';
    std::wstring full;
    if (!word.empty()) {
      full.resize(GetFullPathNameW(word.c_str(), 0, nullptr, nullptr));
      full.resize(
          GetFullPathNameW(word.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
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
