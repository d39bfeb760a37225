#include "StateFile.h"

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

void* Stored(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

}  // namespace

TStateLock::~TStateLock() { Release(); }

// A handle that shares nothing: no other process opens the file meanwhile.
TStateLock::TTake TStateLock::TryTake(const char* name) {
  if (Held()) return TTake::Taken;
  const std::wstring path = StatePath(name, true);
  if (path.empty()) return TTake::Unavailable;
  FHandle = Stored(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (Held()) return TTake::Taken;
  return GetLastError() == ERROR_SHARING_VIOLATION ? TTake::Busy : TTake::Unavailable;
}

bool TStateLock::Held() const { return FHandle != nullptr; }

void TStateLock::Release() {
  if (FHandle) CloseHandle(Handle(FHandle));
  FHandle = nullptr;
}

TStateFile::~TStateFile() { Close(); }

// Shared for deleting, so that Publish can put the file in place while it
// is open.
bool TStateFile::Create(const char* name) {
  Close();
  FName = StatePath(name, true);
  if (FName.empty()) return false;
  FTemporary = FName + L".new";
  FHandle =
      Stored(CreateFileW(FTemporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                         nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return IsOpen();
}

bool TStateFile::Publish() {
  return IsOpen() && MoveFileExW(FTemporary.c_str(), FName.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool TStateFile::OpenToAppend(const char* name) {
  Close();
  FName = StatePath(name, false);
  if (FName.empty()) return false;
  FHandle = Stored(CreateFileW(FName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return IsOpen();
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

bool ReadStateFile(const char* name, std::string& bytes) {
  bytes.clear();
  const std::wstring path = StatePath(name, false);
  if (path.empty()) return false;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size)) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[65536];
  DWORD got = 0;
  bool read;
  while ((read = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return read;
}

bool RemoveStateFile(const char* name) {
  const std::wstring path = StatePath(name, false);
  return !path.empty() && (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND);
}

bool RenameStateFile(const char* from, const char* to) {
  const std::wstring source = StatePath(from, false), target = StatePath(to, false);
  return !source.empty() && MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}
