#include <windows.h>

#include "tests/support/SettingsKey.h"
#include "tests/support/SettingsSandbox.h"

namespace {

const wchar_t kBackup[] = L"Software\\Pelvan\\Valtrin (saved by the tests)";

bool KeyExists(const wchar_t* path) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Copies the whole key `from` to `to` under the current user's root.
void CopyKey(const wchar_t* from, const wchar_t* to) {
  HKEY source, target;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source) != ERROR_SUCCESS) return;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                      nullptr) == ERROR_SUCCESS) {
    RegCopyTreeW(source, nullptr, target);
    RegCloseKey(target);
  }
  RegCloseKey(source);
}

}  // namespace

TSettingsSandbox::TSettingsSandbox() {
  // A backup that a crashed test left behind is still the user's.
  if (!KeyExists(kBackup)) CopyKey(kSettingsSubKey, kBackup);
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsSubKey);
}

TSettingsSandbox::~TSettingsSandbox() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsSubKey);
  CopyKey(kBackup, kSettingsSubKey);
  RegDeleteTreeW(HKEY_CURRENT_USER, kBackup);
}

bool TSettingsSandbox::Stored() const { return KeyExists(kSettingsSubKey); }
