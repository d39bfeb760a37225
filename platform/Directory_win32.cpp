#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Directory.h"
#include "platform/FindEntry_win32.h"

namespace {

// The "\\?\" form of `path`, absolute and ending in "\": it reaches paths
// longer than MAX_PATH and hands names to the file system unaltered, where
// the plain form would strip trailing dots and spaces and take "CON" or
// "NUL" for devices. Either delimiter may be typed. Empty when the path
// cannot be resolved.
std::wstring LongPath(std::u16string_view path) {
  std::wstring typed(path.begin(), path.end());
  if (typed.empty()) typed = L".";
  for (wchar_t& c : typed)
    if (c == L'/') c = L'\\';
  if (typed.starts_with(L"\\\\?\\")) {
    if (!typed.ends_with(L'\\')) typed += L'\\';
    return typed;
  }
  DWORD size = GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
  std::wstring full;
  while (size > full.size()) {
    full.resize(size);
    size = GetFullPathNameW(typed.c_str(), size, full.data(), nullptr);
    if (size == 0) return {};
  }
  full.resize(size);
  if (!full.ends_with(L'\\')) full += L'\\';
  if (full.starts_with(L"\\\\.\\")) return full;  // a device path is left as typed
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// Junctions and symbolic links name another place; other reparse points
// (OneDrive placeholders, deduplicated files) are ordinary entries that a
// file system driver keeps in its own way, and are walked as such.
bool IsLink(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparseTag);
}

// What the file system says of the entry at `path`, never following a link.
bool IdentifyPath(const std::wstring& path, TEntryInfo& info) {
  const HANDLE file = CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION data;
  const bool known = GetFileInformationByHandle(file, &data);
  CloseHandle(file);
  if (!known) return false;
  info.Id = {data.dwVolumeSerialNumber,
             (std::uint64_t{data.nFileIndexHigh} << 32) | data.nFileIndexLow};
  info.Size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  info.Links = data.nNumberOfLinks;
  info.IsDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // In 100 ns since 1601.
  const std::int64_t written =
      static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
  info.Modified = (written - 116444736000000000) * 100;
  return true;
}

}  // namespace

TDirectory::~TDirectory() { Close(); }

TDirectory::TDirectory(TDirectory&& other) noexcept : FPath(std::exchange(other.FPath, {})) {}

TDirectory& TDirectory::operator=(TDirectory&& other) noexcept {
  if (this != &other) FPath = std::exchange(other.FPath, {});
  return *this;
}

bool TDirectory::Open(std::u16string_view path) {
  Close();
  // The chosen path is the user's own: links on the way to it are followed.
  std::wstring full = LongPath(path);
  if (full.empty()) return false;
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  FPath = std::move(full);
  return true;
}

bool TDirectory::OpenChild(const TDirectory& parent, TNativeNameView name) {
  Close();
  if (!parent.IsOpen() || name.empty()) return false;
  std::wstring child = parent.FPath;
  child += name;
  WIN32_FIND_DATAW data;
  if (!FindEntry(child, data) || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      IsLink(data.dwFileAttributes, data.dwReserved0))
    return false;
  FPath = std::move(child) + L'\\';
  return true;
}

void TDirectory::Close() { FPath.clear(); }

bool TDirectory::IsOpen() const { return !FPath.empty(); }

bool TDirectory::ReadListing(std::vector<TDirEntry>& entries) const {
  entries.clear();
  if (!IsOpen()) return false;
  // Every kind of entry comes back, hidden and system ones included; volume
  // labels are no entries of a directory on the file systems Windows lists
  // this way. The basic information level skips the 8.3 short names, which
  // nothing here uses, and the large fetch reads a big directory in fewer
  // round trips.
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW((FPath + L"*.*").c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    const TNativeNameView name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    // A junction or a link to a directory stays a directory, as Explorer
    // shows it, so that it is renamed as one (RenameDir, not the masks); it
    // is never entered, since OpenChild refuses it.
    const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back({TNativeName(name), isDirectory,
                       isDirectory && IsLink(data.dwFileAttributes, data.dwReserved0)});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return true;
}

// A path is no handle: a deep walk holds nothing that could run out.
void TDirectory::Suspend() {}

bool TDirectory::Resume(const TDirectory&) { return IsOpen(); }

bool TDirectory::Resume(TDirectory&&) { return IsOpen(); }

// Birth times are not part of who an entry is here.
std::uint64_t TDirectory::BirthLimit() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

bool TDirectory::Identity(TEntryId& id) const {
  TEntryInfo info;
  if (!IsOpen() || !IdentifyPath(FPath, info)) return false;
  id = info.Id;
  return true;
}

bool TDirectory::Identify(TNativeNameView name, TEntryInfo& info) const {
  return IsOpen() && !name.empty() && IdentifyPath(FPath + std::wstring(name), info);
}

bool TDirectory::RemoveIfEmpty(TNativeNameView name, const TEntryId& id) const {
  TEntryInfo info;
  if (!Identify(name, info) || info.Id != id) return false;
  const std::wstring path = FPath + std::wstring(name);
  // A directory that is not empty is refused by the system itself.
  if (info.IsDirectory) return RemoveDirectoryW(path.c_str());
  return info.Size == 0 && DeleteFileW(path.c_str());
}

bool TDirectory::RemoveFileName(TNativeNameView name, const TEntryId& id) const {
  TEntryInfo info;
  if (!Identify(name, info) || info.Id != id || info.IsDirectory) return false;
  return DeleteFileW((FPath + std::wstring(name)).c_str());
}

// Every name of a file has its file index on Windows.
bool TDirectory::IsLinkOf(TNativeNameView name, TNativeNameView of) const {
  TEntryInfo link, file;
  return Identify(name, link) && Identify(of, file) && !link.IsDirectory && link.Id == file.Id &&
         link.Links >= 2;
}
