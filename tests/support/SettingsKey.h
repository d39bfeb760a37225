#pragma once

#include <string_view>

// The settings' key, as each way of reaching it spells it.

// TRegistry's path, from the current user's root.
inline constexpr std::u16string_view kSettingsKey = u"\\Software\\Pelvan\\Valtrin\\";
// The whole name, as .reg files and the reg tool write it.
inline constexpr std::u16string_view kSettingsKeyName =
    u"HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin";
#ifdef _WIN32
// Under HKEY_CURRENT_USER, for the plain Reg* calls.
inline constexpr wchar_t kSettingsSubKey[] = L"Software\\Pelvan\\Valtrin";
#endif
