/*
 * Carries TRegistry's operations to the Windows registry calls, reducing system error codes to
 * false, nullopt or -1. TImpl holds the state the methods share: the root, at most one open key
 * and whether that key may be written. Opening a key or changing the root closes the previous key
 * first, and reads and writes fail at once while no key is open.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <vector>

#include "settings/Registry.h"

namespace {

// wchar_t and char16_t are both UTF-16 code units on Windows; the calls want
// NUL-terminated wchar_t strings.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// "\Software\Pelvan\Valtrin\" and "Software\Pelvan\Valtrin" name the same
// key; the registry itself refuses a leading "\".
std::wstring KeyPath(std::u16string_view key) {
  // Inner separators stay: for "\A\B\" first is 1 and last is 3, so the three characters "A\B"
  // remain. Text that is empty or all backslashes gives an empty path.
  const std::size_t first = key.find_first_not_of(u'\\');
  if (first == std::u16string_view::npos) return {};
  const std::size_t last = key.find_last_not_of(u'\\');
  return Wide(key.substr(first, last - first + 1));
}

}  // namespace

struct TRegistry::TImpl {
  HKEY Root = HKEY_CURRENT_USER;
  HKEY Key = nullptr;
  // True only while Key is open for writing; CloseKey resets both together.
  bool Writable = false;

  bool Set(std::u16string_view name, DWORD type, const void* data, std::size_t size) {
    // The call takes a 32-bit size, so a longer block is refused here: cast down, 0x100000001
    // bytes would be stored as one.
    if (!Key || !Writable || size > MAXDWORD) return false;
    return RegSetValueExW(Key, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS;
  }
};

TRegistry::TRegistry() : FImpl(std::make_unique<TImpl>()) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(TRegRootKey root) {
  CloseKey();
  switch (root) {
    case TRegRootKey::CurrentUser:
      FImpl->Root = HKEY_CURRENT_USER;
      break;
  }
}

bool TRegistry::OpenKeyReadOnly(std::u16string_view key) {
  CloseKey();
  HKEY handle = nullptr;
  if (RegOpenKeyExW(FImpl->Root, KeyPath(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return false;
  FImpl->Key = handle;
  return true;
}

bool TRegistry::OpenKey(std::u16string_view key, bool canCreate) {
  CloseKey();
  const std::wstring path = KeyPath(key);
  HKEY handle = nullptr;
  // RegCreateKeyExW opens the key when it already exists, so canCreate does not empty stored
  // values.
  const LSTATUS status =
      canCreate ? RegCreateKeyExW(FImpl->Root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | KEY_WRITE, nullptr, &handle, nullptr)
                : RegOpenKeyExW(FImpl->Root, path.c_str(), 0, KEY_READ | KEY_WRITE, &handle);
  if (status != ERROR_SUCCESS) return false;
  FImpl->Key = handle;
  FImpl->Writable = true;
  return true;
}

bool TRegistry::CloseKey() {
  // Closing with nothing open counts as success, so the destructor may follow an explicit
  // CloseKey.
  if (!FImpl->Key) return true;
  // The settings are written once, when the window closes, and the program
  // ends right after: flushing here is what lets a failed write be told.
  bool stored = true;
  if (FImpl->Writable) stored = RegFlushKey(FImpl->Key) == ERROR_SUCCESS;
  RegCloseKey(FImpl->Key);
  FImpl->Key = nullptr;
  FImpl->Writable = false;
  return stored;
}

std::optional<TRegValueType> TRegistry::GetDataType(std::u16string_view name) const {
  if (!FImpl->Key) return std::nullopt;
  DWORD type = REG_NONE;
  if (RegQueryValueExW(FImpl->Key, Wide(name).c_str(), nullptr, &type, nullptr, nullptr) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return static_cast<TRegValueType>(type);
}

std::int64_t TRegistry::GetDataSize(std::u16string_view name) const {
  if (!FImpl->Key) return -1;
  DWORD size = 0;
  if (RegQueryValueExW(FImpl->Key, Wide(name).c_str(), nullptr, nullptr, nullptr, &size) !=
      ERROR_SUCCESS)
    return -1;
  return size;
}

// The value may grow between asking for its size and reading it, hence the
// loop.
bool TRegistry::ReadValue(std::u16string_view name, TRegValueType& type,
                          std::vector<std::uint8_t>& data) const {
  if (!FImpl->Key) return false;
  const std::wstring valueName = Wide(name);
  DWORD stored = REG_NONE, size = 0;
  LSTATUS status =
      RegQueryValueExW(FImpl->Key, valueName.c_str(), nullptr, &stored, nullptr, &size);
  // When the value has grown, say from 10 to 14 bytes, the call answers ERROR_MORE_DATA and sets
  // size to 14, and the next pass makes room for that.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    data.resize(size);
    status = RegQueryValueExW(FImpl->Key, valueName.c_str(), nullptr, &stored, data.data(), &size);
    if (status == ERROR_SUCCESS) {
      // A value that shrank meanwhile leaves a surplus at the end, cut off here.
      data.resize(size);
      type = static_cast<TRegValueType>(stored);
      return true;
    }
  }
  return false;
}

bool TRegistry::WriteRawData(std::u16string_view name, TRegValueType type,
                             std::span<const std::uint8_t> data) {
  return FImpl->Set(name, static_cast<DWORD>(type), data.data(), data.size());
}
