// Starts Valtrin from its entry in Explorer's menu as Explorer does: reads the
// entry's command from the registry, puts the folder in place of its
// placeholder, starts the command line, closes the window that opens as the
// user would, and checks that the program saved that folder as its Path.
// Usage: folder_entry.exe CLASS FOLDER, where CLASS is "Directory" (the menu
// of a folder, placeholder %1) or "Directory\Background" (the menu of a
// folder's background, placeholder %V). Exits 0 when all is as it should be.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kVerbText[] = L"Odstranit diakritiku…";
constexpr DWORD kPatience = 60000;  // ms; a loaded machine starts Wine slowly

std::wstring Value(const std::wstring& key, const wchar_t* name) {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS)
    return {};
  std::wstring value(size / sizeof(wchar_t), L'\0');
  RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value.data(), &size);
  value.resize(size / sizeof(wchar_t) - 1);
  return value;
}

int Fail(const wchar_t* what, const std::wstring& detail) {
  fwprintf(stderr, L"%ls: %ls\n", what, detail.c_str());
  return 1;
}

struct TSearch {
  DWORD Process;
  HWND Window;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<TSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (process != search.Process || std::wstring(name) != L"TfValtrin") return TRUE;
  search.Window = window;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return Fail(L"usage", L"folder_entry.exe CLASS FOLDER");
  const std::wstring verb = std::wstring(L"Software\\Classes\\") + argv[1] + L"\\shell\\Valtrin";
  const std::wstring folder = argv[2];

  if (Value(verb, nullptr) != kVerbText) return Fail(L"the entry's text", Value(verb, nullptr));
  const std::wstring icon = Value(verb, L"Icon");
  if (GetFileAttributesW(icon.c_str()) == INVALID_FILE_ATTRIBUTES)
    return Fail(L"the entry's icon is no file", icon);

  std::wstring command = Value(verb + L"\\command", nullptr);
  const std::wstring placeholder = std::wstring(argv[1]) == L"Directory" ? L"%1" : L"%V";
  const size_t at = command.find(L"\"" + placeholder + L"\"");
  if (at == std::wstring::npos) return Fail(L"no quoted placeholder in", command);
  command.replace(at + 1, placeholder.size(), folder);

  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Pelvan\\Valtrin", L"Path");
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started))
    return Fail(L"cannot start", command);
  TSearch search = {started.dwProcessId, nullptr};
  for (DWORD waited = 0; !search.Window && waited < kPatience; waited += 50) {
    if (WaitForSingleObject(started.hProcess, 50) == WAIT_OBJECT_0)
      return Fail(L"ended before its window opened", command);
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
  }
  if (!search.Window) {
    TerminateProcess(started.hProcess, 1);
    return Fail(L"no window opened", command);
  }
  PostMessageW(search.Window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(started.hProcess, kPatience) != WAIT_OBJECT_0) {
    TerminateProcess(started.hProcess, 1);
    return Fail(L"did not end when its window was closed", command);
  }
  DWORD code = 1;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  if (code != 0) return Fail(L"ended with an error", std::to_wstring(code) + L": " + command);

  const std::wstring saved = Value(L"Software\\Pelvan\\Valtrin", L"Path");
  if (saved != folder) return Fail(L"the saved Path is not the folder", saved);
  return 0;
}
