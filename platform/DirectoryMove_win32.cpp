#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "Directory.h"

namespace {

bool DiffersOnlyInCase(TNativeNameView a, TNativeNameView b) {
  return a != b && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The spelling under which the directory holds the entry at `path`.
std::wstring StoredName(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  const HANDLE find =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return {};
  FindClose(find);
  return data.cFileName;
}

// Moves `to` (the entry under its old spelling) to a temporary name and on to
// `to` again, now under the new spelling. Each step refuses to replace; if
// the last one fails the entry goes back to `from`.
bool RespellByWayOfTemporaryName(const std::wstring& dir, const std::wstring& from,
                                 const std::wstring& to) {
  std::wstring temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 100) return false;
    temporary = dir + L".valtrin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(attempt);
    if (MoveFileW(to.c_str(), temporary.c_str())) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (MoveFileW(temporary.c_str(), to.c_str())) return true;
  MoveFileW(temporary.c_str(), from.c_str());
  return false;
}

}  // namespace

// MoveFileW takes a directory's contents along and fails rather than replace
// an existing entry; the kind of entry makes no difference to it. It also
// accepts a new name that differs from the old one in letter case alone,
// which the file system finds taken by the entry itself; NTFS then changes
// the spelling, but some file systems (Samba shares, Wine's view of Linux)
// report success and keep the old one. So the spelling is checked, and
// changed by way of a temporary name where it did not take.
bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName,
                      bool /*isDirectory*/) const {
  if (!IsOpen() || oldName.empty() || newName.empty()) return false;
  std::wstring from = FPath, to = FPath;
  from += oldName;
  to += newName;
  if (!MoveFileW(from.c_str(), to.c_str())) return false;
  if (!DiffersOnlyInCase(oldName, newName) || StoredName(to) == newName) return true;
  return RespellByWayOfTemporaryName(FPath, from, to);
}
