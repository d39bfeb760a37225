#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "Directory.h"

#include <array>
#include <string>

namespace {

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

bool SameAsciiUpper(std::wstring_view a, std::wstring_view upper) {
  if (a.size() != upper.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != upper[i]) return false;
  return true;
}

// Names that the "\\?\" form would create but that the rest of Windows cannot
// reach: Explorer, the command prompt and most programs strip a trailing dot
// or space and take CON, NUL, COM1 and the like, with any extension, for
// devices. Such a file could then neither be opened nor deleted in the usual
// way, so the move refuses to create one.
bool IsReachableName(std::wstring_view name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return false;
  const std::wstring_view stem = name.substr(0, name.find(L'.'));
  static constexpr std::array<std::wstring_view, 4> kDevices = {L"CON", L"PRN", L"AUX", L"NUL"};
  for (const std::wstring_view device : kDevices)
    if (SameAsciiUpper(stem, device)) return false;
  if (stem.size() == 4 && stem[3] >= L'1' && stem[3] <= L'9' &&
      (SameAsciiUpper(stem.substr(0, 3), L"COM") || SameAsciiUpper(stem.substr(0, 3), L"LPT")))
    return false;
  return true;
}

}  // namespace

// MoveFileW takes a directory's contents along and fails rather than replace
// an existing entry. It also renames an entry onto its own name in another
// letter case, which a case-insensitive file system would otherwise call
// taken, so the move needs no help of its own for that; the kind of entry
// makes no difference here.
bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName,
                      bool /*isDirectory*/) const {
  if (!IsOpen() || oldName.empty() || !IsReachableName(newName)) return false;
  std::wstring from = FPath, to = FPath;
  from += oldName;
  to += newName;
  return MoveFileW(from.c_str(), to.c_str()) != 0;
}
