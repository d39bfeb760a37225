/*
 * Creates a uniquely named directory under the user's temporary path, fills and inspects it for
 * tests, and deletes it again. The constructor settles the base path, and the file operations
 * reach it through LongAt. Setup helpers throw when a Win32 call fails, while reading, listing and
 * removal report nothing: they return a placeholder, an empty list or simply go on.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include "tests/core_win32/TempDir.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {

void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + " failed, error " +
                             std::to_string(GetLastError()));
}

}  // namespace

TTempDir::TTempDir() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  Check(length > 0 && length <= MAX_PATH, "GetTempPathW");
  for (unsigned attempt = 0;; ++attempt) {
    // GetTempPathW's result ends with a backslash, so the name follows directly. The attempt
    // number changes the name after a collision: with "-0" taken, "-1" is tried, and a collision
    // at attempt 100 throws, as does any other error at once.
    FPath = std::wstring(temp, length) + L"valtrin-" + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(FPath.c_str(), nullptr)) break;
    Check(GetLastError() == ERROR_ALREADY_EXISTS && attempt < 100, "CreateDirectoryW");
  }
}

TTempDir::~TTempDir() { RemoveTree(L"\\\\?\\" + FPath); }

void TTempDir::MakeFile(const std::wstring& relative, const std::string& content) const {
  const HANDLE file = CreateFileW(LongAt(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  // Closed before the check, because Check may throw and the handle would then stay open and
  // hinder removal of the tree.
  CloseHandle(file);
  Check(ok && written == content.size(), "WriteFile");
}

void TTempDir::MakeDir(const std::wstring& relative) const {
  Check(CreateDirectoryW(LongAt(relative).c_str(), nullptr), "CreateDirectoryW");
}

std::string TTempDir::Read(const std::wstring& relative) const {
  const HANDLE file = CreateFileW(LongAt(relative).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Any failure to open gives this text, not just absence. Otherwise at most the first 4096 bytes
  // come back.
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string content(4096, '\0');
  DWORD read = 0;
  ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
  CloseHandle(file);
  content.resize(read);
  return content;
}

std::vector<std::wstring> TTempDir::List(const std::wstring& relative) const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  // An empty path gets its own branch because the "\\?\" form is not normalized, so a doubled
  // backslash would stay in the pattern.
  const std::wstring pattern = relative.empty() ? LongAt(L"*") : LongAt(relative + L"\\*");
  const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::wstring> TTempDir::ListAll(const std::wstring& relative) const {
  std::vector<std::wstring> paths;
  for (const std::wstring& name : List(relative)) {
    const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
    paths.push_back(path);
    const DWORD attributes = GetFileAttributesW(LongAt(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      const std::vector<std::wstring> below = ListAll(path);
      paths.insert(paths.end(), below.begin(), below.end());
    }
  }
  // Depth-first order is not sorted order: "a", "a\b", "a.txt" becomes "a", "a.txt", "a\b", since
  // "." precedes "\".
  std::sort(paths.begin(), paths.end());
  return paths;
}

void RemoveTree(const std::wstring& longPath) {
  // Read before the reset below, as the later branches need the original directory and reparse
  // bits.
  const DWORD attributes = GetFileAttributesW(longPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // Read-only, hidden and system entries refuse to go otherwise.
  SetFileAttributesW(longPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    DeleteFileW(longPath.c_str());
    return;
  }
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((longPath + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") RemoveTree(longPath + L"\\" + name);
      } while (FindNextFileW(find, &data));
      // An open search handle would keep the directory from being removed below.
      FindClose(find);
    }
  }
  RemoveDirectoryW(longPath.c_str());
}
