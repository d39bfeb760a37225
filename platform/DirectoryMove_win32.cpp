#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "platform/Directory.h"
#include "platform/FindEntry_win32.h"

namespace {

bool DiffersOnlyInCase(TNativeNameView a, TNativeNameView b) {
  return a != b && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether the directory holds the entry at `path` under the spelling `name`.
bool IsStoredAs(const std::wstring& path, TNativeNameView name) {
  WIN32_FIND_DATAW data;
  return FindEntry(path, data) && name == data.cFileName;
}

}  // namespace

unsigned long TDirectory::ProcessId() { return GetCurrentProcessId(); }

// MoveFileW takes a directory's contents along and fails rather than replace
// an existing entry; the kind of entry makes no difference to it.
TDirectory::TStepResult TDirectory::MoveNoReplace(TNativeNameView fromName, TNativeNameView toName,
                                                  bool /*isDirectory*/,
                                                  TMoveSteps* /*steps*/) const {
  std::wstring from = FPath, to = FPath;
  from += fromName;
  to += toName;
  if (MoveFileW(from.c_str(), to.c_str())) return TStepResult::Done;
  const DWORD error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? TStepResult::NameTaken
                                                                     : TStepResult::Failed;
}

// MoveFileW accepts a new name that differs from the old one in letter case
// alone, which the file system finds taken by the entry itself; NTFS then
// changes the spelling, but some file systems (Samba shares, Wine's view of
// Linux) report success and keep the old one. So the spelling is checked, and
// changed by way of a temporary name where it did not take.
bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName, bool isDirectory,
                      bool /*newNameListed*/, TNativeName& current, TMoveSteps* steps) const {
  current = oldName;
  if (!IsOpen() || oldName.empty() || newName.empty()) return false;
  if (MoveNoReplace(oldName, newName, isDirectory, steps) != TStepResult::Done) return false;
  current = newName;
  if (!DiffersOnlyInCase(oldName, newName) || IsStoredAs(FPath + std::wstring(newName), newName))
    return true;
  // The entry is still found as newName, under its old spelling.
  return RespellByWayOfTemporaryName(newName, newName, oldName, isDirectory, current, steps);
}
