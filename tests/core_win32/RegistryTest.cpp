#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/Utf16Bytes.h"

// The settings on the real registry of Windows, read back with the plain
// Reg* calls so that nothing of the program's own registry code vouches for
// itself: the key, each value's type, and the exact bytes of the table.

namespace {

struct TStoredValue {
  std::wstring Name;
  DWORD Type = REG_NONE;
  TBytes Data;
};

std::vector<TStoredValue> ReadKey() {
  std::vector<TStoredValue> values;
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return values;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256, type = REG_NONE, size = 0;
    if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
      break;
    TStoredValue value{std::wstring(name, nameLength), type, TBytes(size)};
    nameLength = 256;
    RegEnumValueW(key, index, name, &nameLength, nullptr, &type, value.Data.data(), &size);
    values.push_back(std::move(value));
  }
  RegCloseKey(key);
  return values;
}

void WriteKey(const std::vector<TStoredValue>& values) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsSubKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  for (const TStoredValue& value : values) {
    // Windows counts in a string's closing NUL when the caller left it out
    // but it follows in memory; a guard keeps the data exactly as given.
    TBytes guarded = value.Data;
    guarded.insert(guarded.end(), {'x', 'x'});
    RegSetValueExW(key, value.Name.c_str(), 0, value.Type, guarded.data(),
                   static_cast<DWORD>(value.Data.size()));
  }
  RegCloseKey(key);
}

const TStoredValue* Find(const std::vector<TStoredValue>& values, const wchar_t* name) {
  for (const TStoredValue& value : values)
    if (value.Name == name) return &value;
  return nullptr;
}

TBytes DWordBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Each test runs on an absent key; whatever the user had in it is put back
// when the tests run on a Windows machine of their own.
class WindowsRegistry : public ::testing::Test {
 protected:
  TSettingsSandbox FSandbox;
};

}  // namespace

// Every value under its own name and type; the table as a multi-string of
// exactly its lines, each ending in a NUL, and one more NUL, empty lines
// included. Loading gives everything back but the empty lines.
TEST_F(WindowsRegistry, SavesEveryValueWithItsTypeAndLoadsItBack) {
  TRenameOptions saved;
  saved.Path = u"C:\\Fotky\\Dovolená 2024";
  saved.Masks = u"*.JPG;*.NEF";
  saved.SubDir = true;
  saved.RemoveSpace = true;
  saved.ToLowerCase = true;
  saved.ReplaceChar = -1;
  saved.UseTable = true;
  saved.Table = {u"Ж=Zh", u"", u"==", u"ё=jo"};
  SaveSettings(saved);

  const std::vector<TStoredValue> stored = ReadKey();
  struct Expected {
    const wchar_t* Name;
    DWORD Type;
    TBytes Data;
  };
  const Expected expected[] = {
      {L"Path", REG_SZ, StringData(u"C:\\Fotky\\Dovolená 2024")},
      {L"Masks", REG_SZ, StringData(u"*.JPG;*.NEF")},
      {L"SubDir", REG_DWORD, DWordBytes(1)},
      {L"RenameDir", REG_DWORD, DWordBytes(0)},
      {L"ReplaceSpace", REG_DWORD, DWordBytes(0)},
      {L"RemoveSpace", REG_DWORD, DWordBytes(1)},
      {L"ReplaceUnderline", REG_DWORD, DWordBytes(0)},
      {L"RemoveUnderline", REG_DWORD, DWordBytes(0)},
      {L"ToUpperCase", REG_DWORD, DWordBytes(0)},
      {L"ToLowerCase", REG_DWORD, DWordBytes(1)},
      {L"NonAlphaNum", REG_DWORD, DWordBytes(0)},
      {L"ReplaceChar", REG_DWORD, DWordBytes(0xFFFFFFFF)},
      {L"UseTable", REG_DWORD, DWordBytes(1)},
      {L"Table", REG_MULTI_SZ, Utf16LeBytes(std::u16string(u"Ж=Zh\0\0==\0ё=jo\0\0", 15))},
  };
  EXPECT_EQ(stored.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(testing::Message() << "value " << std::string(e.Name, e.Name + wcslen(e.Name)));
    const TStoredValue* value = Find(stored, e.Name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Type, e.Type);
    EXPECT_EQ(value->Data, e.Data);
  }

  TRenameOptions loaded = TRenameOptions::Defaults();
  ASSERT_TRUE(LoadSettings(loaded));
  TRenameOptions expectedBack = saved;
  expectedBack.Table = {u"Ж=Zh", u"==", u"ё=jo"};
  EXPECT_EQ(loaded, expectedBack);
}

// Values written by another program, or by hand in the registry editor:
// strings without their closing NUL, an expandable string, and values of the
// wrong type, which count as missing.
TEST_F(WindowsRegistry, ReadsValuesOtherProgramsWrote) {
  const TBytes path = Utf16LeBytes(u"D:\\Hudba");  // no closing NUL
  const TBytes masks = Utf16LeBytes(std::u16string(u"*.MP3\0junk", 10));
  const TBytes table = Utf16LeBytes(std::u16string(u"a=b\0c=d", 7));  // units after the last NUL
  WriteKey({{L"Path", REG_EXPAND_SZ, path},
            {L"Masks", REG_SZ, masks},
            {L"SubDir", REG_SZ, Utf16LeBytes(std::u16string(u"1\0", 2))},
            {L"RenameDir", REG_DWORD, DWordBytes(7)},
            {L"ReplaceChar", REG_BINARY, DWordBytes(1)},
            {L"Table", REG_MULTI_SZ, table}});

  TRenameOptions loaded = TRenameOptions::Defaults();
  ASSERT_TRUE(LoadSettings(loaded));
  EXPECT_EQ(loaded.Path, u"D:\\Hudba");
  EXPECT_EQ(loaded.Masks, u"*.MP3");
  EXPECT_FALSE(loaded.SubDir);
  EXPECT_TRUE(loaded.RenameDir);
  EXPECT_EQ(loaded.ReplaceChar, 0);
  EXPECT_EQ(loaded.Table, std::vector<std::u16string>{u"a=b"});
}
