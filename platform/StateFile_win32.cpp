#include "platform/StateFile.h"

#define WIN32_LEAN_AND_MEAN
// The C++ library of MinGW may have defined it already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// The state directory ending in "\", made when `make` asks; empty when
// there is none.
std::wstring StateDirectory(bool make) {
  wchar_t local[MAX_PATH];
  const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return {};
  std::wstring path = local;
  for (const wchar_t* level : {L"\\Pelvan", L"\\Valtrin"}) {
    path += level;
    if (make && !CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return {};
  }
  return path + L"\\";
}

std::wstring StatePath(const char* name, bool make) {
  const std::wstring directory = StateDirectory(make);
  if (directory.empty()) return {};
  return directory + std::wstring(name, name + std::char_traits<char>::length(name));
}

HANDLE Handle(void* handle) { return handle ? static_cast<HANDLE>(handle) : INVALID_HANDLE_VALUE; }

// Why the file at `path` could not be opened.
TStateFault OpenFault(const std::wstring& path) {
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return TStateFault::Missing;
  if (error == ERROR_SHARING_VIOLATION) return TStateFault::Busy;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
             ? TStateFault::NotAFile
             : TStateFault::Failed;
}

// A state file opened without following a link: a link (a reparse point)
// or anything but a file on a disk under its name is refused. The profile's
// own permissions keep other users out of the directory.
TStateFault OpenStateFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                          void*& stored) {
  const HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return OpenFault(path);
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    CloseHandle(file);
    return TStateFault::NotAFile;
  }
  stored = file;
  return TStateFault::None;
}

TStateStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  const auto wide = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return {info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
          wide(info.nFileSizeHigh, info.nFileSizeLow),
          static_cast<std::int64_t>(
              wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}

}  // namespace

std::u16string StateDirectoryShown() {
  std::wstring directory = StateDirectory(false);
  if (!directory.empty()) directory.pop_back();
  return {directory.begin(), directory.end()};
}

TStateLock::~TStateLock() { Release(); }

// A handle that shares nothing: no other process opens the file meanwhile.
TStateFault TStateLock::TryTake(const char* name) {
  if (Held()) return TStateFault::None;
  const std::wstring path = StatePath(name, true);
  if (path.empty()) return TStateFault::NoPlace;
  return OpenStateFile(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, FHandle);
}

bool TStateLock::Held() const { return FHandle != nullptr; }

void TStateLock::Release() {
  if (FHandle) CloseHandle(Handle(FHandle));
  FHandle = nullptr;
}

TStateFile::~TStateFile() { Close(); }

// Shared for deleting, so that Publish can put the file in place while it
// is open.
// The file is made anew: whatever bore its name is removed first, and what
// cannot be (a directory) is refused.
TStateFault TStateFile::Create(const char* name) {
  Close();
  FName = StatePath(name, true);
  if (FName.empty()) return TStateFault::NoPlace;
  FTemporary = FName + L".new";
  FPublished = false;
  DeleteFileW(FTemporary.c_str());
  return OpenStateFile(FTemporary, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW,
                       FHandle);
}

bool TStateFile::Publish() {
  FPublished =
      IsOpen() && MoveFileExW(FTemporary.c_str(), FName.c_str(), MOVEFILE_REPLACE_EXISTING);
  return FPublished;
}

void TStateFile::Discard() {
  const bool remove = IsOpen() && !FPublished;
  Close();
  if (remove) DeleteFileW(FTemporary.c_str());
}

TStateFault TStateFile::OpenToAppend(const char* name) {
  Close();
  FName = StatePath(name, false);
  if (FName.empty()) return TStateFault::NoPlace;
  return OpenStateFile(FName, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                       FHandle);
}

bool TStateFile::Append(std::string_view bytes) {
  while (IsOpen() && !bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(Handle(FHandle), bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return IsOpen();
}

bool TStateFile::Sync() { return IsOpen() && FlushFileBuffers(Handle(FHandle)); }

void TStateFile::Close() {
  if (FHandle) CloseHandle(Handle(FHandle));
  FHandle = nullptr;
}

bool TStateFile::IsOpen() const { return FHandle != nullptr; }

TStateFault ReadStateFile(const char* name, std::string& bytes, std::size_t limit,
                          TStateStamp* stamp) {
  bytes.clear();
  const std::wstring path = StatePath(name, false);
  if (path.empty()) return TStateFault::NoPlace;
  void* stored = nullptr;
  TStateFault fault =
      OpenStateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    OPEN_EXISTING, stored);
  if (fault != TStateFault::None) return fault;
  const HANDLE file = Handle(stored);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size))
    fault = TStateFault::Failed;
  else if (static_cast<std::uint64_t>(size.QuadPart) > limit)
    fault = TStateFault::TooLarge;
  else
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  // A file that grows while it is read is still read no further than that.
  char buffer[65536];
  DWORD got = 0;
  while (fault == TStateFault::None) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) fault = TStateFault::Failed;
    if (fault != TStateFault::None || got == 0) break;
    if (bytes.size() + got > limit)
      fault = TStateFault::TooLarge;
    else
      bytes.append(buffer, got);
  }
  // As far as it was read: one written on meanwhile is larger now.
  BY_HANDLE_FILE_INFORMATION info;
  if (stamp && fault == TStateFault::None) {
    if (!GetFileInformationByHandle(file, &info)) fault = TStateFault::Failed;
    *stamp = StampOf(info);
    stamp->Size = bytes.size();
  }
  CloseHandle(file);
  if (fault != TStateFault::None) bytes.clear();
  return fault;
}

TStateFault StampStateFile(const char* name, TStateStamp& stamp) {
  const std::wstring path = StatePath(name, false);
  if (path.empty()) return TStateFault::NoPlace;
  void* stored = nullptr;
  const TStateFault fault = OpenStateFile(
      path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING, stored);
  if (fault != TStateFault::None) return fault;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(Handle(stored), &info);
  CloseHandle(Handle(stored));
  if (!known) return TStateFault::Failed;
  stamp = StampOf(info);
  return TStateFault::None;
}

bool RemoveStateFile(const char* name) {
  const std::wstring path = StatePath(name, false);
  return !path.empty() && (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
}

bool RenameStateFile(const char* from, const char* to) {
  const std::wstring source = StatePath(from, false), target = StatePath(to, false);
  return !source.empty() && MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}
