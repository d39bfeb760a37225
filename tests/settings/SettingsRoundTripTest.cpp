// The settings saved and loaded again through the store of the system the
// test runs on: the .reg file on Linux, the real registry on Windows.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Registry.h"
#include "settings/Settings.h"
#include "tests/support/ChangedOptions.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/SettingsSandbox.h"

namespace {

using TLines = std::vector<std::u16string>;

class SettingsRoundTrip : public ::testing::Test {
 protected:
  // Loading starts from the defaults, so a value that the store lost shows up as a difference from
  // the saved one. The check is EXPECT_TRUE because googletest's ASSERT macros only work in
  // functions returning void.
  static TRenameOptions SaveAndLoad(const TRenameOptions& saved) {
    SaveSettings(saved);
    TRenameOptions loaded = TRenameOptions::Defaults();
    EXPECT_TRUE(LoadSettings(loaded));
    return loaded;
  }

  TSettingsSandbox FSandbox;
};

TEST_F(SettingsRoundTrip, FirstStartLoadsNothingAndStoresNothing) {
  // Changed options, not defaults, so that a failed load which still reset them would be noticed.
  TRenameOptions options = ChangedOptions();
  EXPECT_FALSE(LoadSettings(options));
  EXPECT_EQ(options, ChangedOptions());
  EXPECT_FALSE(FSandbox.Stored());
}

TEST_F(SettingsRoundTrip, EverySettingComesBack) {
  EXPECT_EQ(SaveAndLoad(ChangedOptions()), ChangedOptions());
  // Saves over the store filled by the line before, so every changed value has to be overwritten.
  EXPECT_EQ(SaveAndLoad(TRenameOptions::Defaults()), TRenameOptions::Defaults());
}

TEST_F(SettingsRoundTrip, PathWithQuotesBackslashesLineBreakAndLettersComesBack) {
  TRenameOptions options = TRenameOptions::Defaults();
  // The emoji takes two UTF-16 units, a surrogate pair.
  options.Path = u"C:\\Dokumenty \"2024\"\\Příliš\r\nžluťoučký\\Фото 😀\\";
  EXPECT_EQ(SaveAndLoad(options).Path, options.Path);
}

TEST_F(SettingsRoundTrip, TableKeepsItsLinesInOrderAndLosesEmptyOnes) {
  TRenameOptions options = TRenameOptions::Defaults();
  // Seven lines go in and three come back: neither sorted nor rid of the repeated b=B.
  options.Table = {u"", u"b=B", u"", u"", u"a=A", u"b=B", u""};
  EXPECT_EQ(SaveAndLoad(options).Table, (TLines{u"b=B", u"a=A", u"b=B"}));
}

// Stored as a multi-string of one NUL, it comes back empty rather than as
// the default lines.
TEST_F(SettingsRoundTrip, EmptyTableIsStoredAsOneNulAndLoadsEmpty) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.Table.clear();
  EXPECT_EQ(SaveAndLoad(options).Table, TLines{});
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
  EXPECT_EQ(registry.GetDataType(u"Table"), TRegValueType::MultiString);
  // The size is in bytes: one UTF-16 NUL.
  EXPECT_EQ(registry.GetDataSize(u"Table"), 2);
}

TEST_F(SettingsRoundTrip, ReplaceCharIsStoredAndLoadedAsItIs) {
  // Nothing is clamped on the way: -5 comes back as -5.
  for (int value : {7, -5, -1, 0, 1}) {
    TRenameOptions options = TRenameOptions::Defaults();
    options.ReplaceChar = value;
    EXPECT_EQ(SaveAndLoad(options).ReplaceChar, value);
  }
}

TEST_F(SettingsRoundTrip, HugeTableComesBackWhole) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.Table.clear();
  // Each line takes two letters and a NUL, 6 bytes, so the data comes to about 300000 bytes. The
  // second letter cycles from A to Z, so neighbouring lines differ.
  for (int i = 0; i < 50000; ++i)
    options.Table.push_back(u"Ж" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  EXPECT_EQ(SaveAndLoad(options).Table, options.Table);
}

}  // namespace
