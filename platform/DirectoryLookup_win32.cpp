#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Directory.h"
#include "platform/FindEntry_win32.h"

namespace {

// NTFS, exFAT and FAT hold names of up to 255 UTF-16 units.
constexpr std::size_t kLongestName = 255;

}  // namespace

TDirectory::TLookup TDirectory::LookUp(TNativeNameView name) const {
  if (!IsOpen() || name.empty()) return TLookup::Failed;
  if (name.size() > kLongestName) return TLookup::TooLong;
  WIN32_FIND_DATAW data;
  return FindEntry(FPath + std::wstring(name), data) ? TLookup::Found : TLookup::Missing;
}

// Whether a move is allowed is the access control list's to say, which
// Windows tells only by trying; the read-only attribute of a directory
// does not forbid it.
bool TDirectory::AllowsRenames() const { return IsOpen(); }

bool TDirectory::MovesDirectories() const { return true; }

bool TDirectory::IsMountPoint(TNativeNameView /*name*/) const { return false; }

// A share named by its server is "\\?\UNC\server\share\"; a drive letter
// may stand for one.
bool TDirectory::OnNetworkFileSystem() const {
  constexpr std::wstring_view kServerShare = L"\\\\?\\UNC\\";
  if (!IsOpen()) return false;
  if (FPath.size() >= kServerShare.size() &&
      CompareStringOrdinal(FPath.c_str(), static_cast<int>(kServerShare.size()),
                           kServerShare.data(), static_cast<int>(kServerShare.size()),
                           TRUE) == CSTR_EQUAL)
    return true;
  // "\\?\C:\": the drive's root is "C:\".
  return FPath.size() >= 7 && FPath[5] == L':' &&
         GetDriveTypeW(FPath.substr(4, 3).c_str()) == DRIVE_REMOTE;
}
