#include <sys/stat.h>

#include <vector>

#include "options/RenameOptions.h"
#include "settings/RegFile.h"
#include "settings/Registry.h"
#include "settings/Settings.h"
#include "tests/settings/SettingsDir.h"
#include "tests/support/ChangedOptions.h"
#include "tests/support/Utf16Bytes.h"

namespace {

using TLines = std::vector<std::u16string>;

class SettingsTest : public SettingsDirTest {
 protected:
  // What loading a hand-made file gives, starting from the window's defaults.
  TRenameOptions LoadFrom(std::string_view text) {
    WriteStore(text);
    TRenameOptions loaded = TRenameOptions::Defaults();
    EXPECT_TRUE(LoadSettings(loaded));
    return loaded;
  }
};

TEST_F(SettingsTest, SavedFileReadsAsTheRegistryEditorWritesIt) {
  TRenameOptions options;
  options.Path = u"C:\\Fotky \"Léto\"";
  options.Masks = u"*.JPG;*.BMP";
  options.SubDir = true;
  options.ToLowerCase = true;
  options.ReplaceChar = -5;
  options.UseTable = true;
  options.Table = {u"Ж=ZH", u"", u"a"};
  SaveSettings(options);
  EXPECT_EQ(ReadStore(),
            Utf16File("Windows Registry Editor Version 5.00\n"
                      "\n"
                      "[HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin]\n"
                      "\"Path\"=\"C:\\\\Fotky \\\"Léto\\\"\"\n"
                      "\"Masks\"=\"*.JPG;*.BMP\"\n"
                      "\"SubDir\"=dword:00000001\n"
                      "\"RenameDir\"=dword:00000000\n"
                      "\"ReplaceSpace\"=dword:00000000\n"
                      "\"RemoveSpace\"=dword:00000000\n"
                      "\"ReplaceUnderline\"=dword:00000000\n"
                      "\"RemoveUnderline\"=dword:00000000\n"
                      "\"ToUpperCase\"=dword:00000000\n"
                      "\"ToLowerCase\"=dword:00000001\n"
                      "\"NonAlphaNum\"=dword:00000000\n"
                      "\"ReplaceChar\"=dword:fffffffb\n"
                      "\"Table\"=hex(7):16,04,3d,00,5a,00,48,00,00,00,00,00,61,00,00,00,00,00\n"
                      "\"UseTable\"=dword:00000001\n"
                      "\n"));
}

// The quoted form cannot hold a line break; the file says so in hex.
TEST_F(SettingsTest, PathWithALineBreakIsStoredInHex) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.Path = u"C:\\Dokumenty \"2024\"\\Příliš\r\nžluťoučký\\Фото 😀\\";
  SaveSettings(options);
  EXPECT_NE(ReadStore().find(Utf16Lines("\"Path\"=hex(1):43,00,3a,00,5c,00,")), std::string::npos);
}

TEST_F(SettingsTest, MissingValuesTakeTheirDefaultsAndTheTableStays) {
  TRenameOptions loaded = LoadFrom(StoreText("\"Path\"=\"/data\"\n"));
  TRenameOptions expected;  // everything off, ReplaceChar 0
  expected.Path = u"/data";
  expected.Masks = u"";  // no mask: no file is eligible
  expected.Table = TRenameOptions::Defaults().Table;
  EXPECT_EQ(loaded, expected);
  expected.Path.clear();
  EXPECT_EQ(LoadFrom(StoreText("")), expected);
}

TEST_F(SettingsTest, NamesMatchWhateverTheirLetterCase) {
  const TRenameOptions loaded =
      LoadFrom(StoreText("\"PATH\"=\"/data\"\n\"masks\"=\"*.TXT\"\n\"subdir\"=dword:00000001\n"
                         "\"replacechar\"=dword:00000001\n\"TABLE\"=hex(7):61,00,00,00,00,00\n"));
  EXPECT_EQ(loaded.Path, u"/data");
  EXPECT_EQ(loaded.Masks, u"*.TXT");
  EXPECT_TRUE(loaded.SubDir);
  EXPECT_EQ(loaded.ReplaceChar, 1);
  EXPECT_EQ(loaded.Table, TLines{u"a"});
}

// A value of another type, or data that does not parse, counts as missing;
// the values that parse are used all the same.
TEST_F(SettingsTest, BadValuesCountAsMissing) {
  const TRenameOptions loaded =
      LoadFrom(StoreText("\"Path\"=dword:00000001\n"
                         "\"Masks\"=\"*.JPG\n"
                         "\"SubDir\"=\"1\"\n"
                         "\"RenameDir\"=dword:00000001\n"
                         "\"ReplaceSpace\"=hex(4):01,00\n"
                         "\"RemoveSpace\"=dword:1x\n"
                         "\"ReplaceChar\"=hex:01,00,00,00\n"
                         "\"UseTable\"=dword:00000002\n"
                         "\"Table\"=\"a=b\"\n"));
  TRenameOptions expected;
  expected.RenameDir = true;
  expected.UseTable = true;
  expected.Table = TRenameOptions::Defaults().Table;
  EXPECT_EQ(loaded, expected);
}

TEST_F(SettingsTest, TableWithAnOddByteCountLosesOnlyTheBrokenUnit) {
  EXPECT_EQ(LoadFrom(StoreText("\"Table\"=hex(7):41,00,00,00,42,00,00,00,43\n")).Table,
            (TLines{u"A", u"B"}));
}

TEST_F(SettingsTest, FileCutShortKeepsWhatCameBefore) {
  TRenameOptions options = ChangedOptions();
  options.Table = {u"a=b", u"c=d"};
  SaveSettings(options);
  const std::string full = ReadStore();
  // Cut inside the table, just after the first line's NUL and one byte more,
  // and in the middle of a UTF-16 unit.
  const std::string cut = full.substr(0, full.find(Utf16Lines("63,00")) + 5);
  const TRenameOptions loaded = LoadFrom(cut);
  EXPECT_EQ(loaded.Path, options.Path);
  EXPECT_EQ(loaded.ReplaceChar, 1);
  EXPECT_EQ(loaded.Table, TLines{u"a=b"});
  EXPECT_FALSE(loaded.UseTable);
}

TEST_F(SettingsTest, UnreadableFilesLoadNothing) {
  std::string binary;
  for (int i = 0; i < 65536; ++i) binary += static_cast<char>((i * 7919) >> 3);
  for (const std::string& bytes :
       {std::string(), binary, std::string("\xFF\xFE", 2), std::string("[", 1)}) {
    WriteStore(bytes);
    TRenameOptions options = ChangedOptions();
    EXPECT_FALSE(LoadSettings(options));
    EXPECT_EQ(options, ChangedOptions());
  }
}

// Latin-1 letters, NULs and a surrogate spelled in UTF-8 make a file that is
// neither UTF-8 nor UTF-16: what parses is used, the rest takes its default,
// and the next save writes a clean file that reads back the same.
TEST_F(SettingsTest, GarbledFileLoadsWhatParsesAndIsSavedClean) {
  const TRenameOptions loaded =
      LoadFrom(StoreText("\"Path\"=\"/data/Fotky z dovolen\xe9\"\n\"Masks\"=\"*.JPG\"\n" +
                         std::string("\0\0\x01\xff\"SubDir\"=dword:00000001\n", 28) +
                         "\"RenameDir\"=dword:00000001\n\"ReplaceChar\"=dword:\xed\xa0\x80\n"
                         "\"Table\"=hex(7):41,00,00,00,00,00\n"));
  TRenameOptions expected;
  expected.Path = u"/data/Fotky z dovolen\uFFFD";
  expected.Masks = u"*.JPG";
  expected.RenameDir = true;
  expected.Table = {u"A"};
  EXPECT_EQ(loaded, expected);

  SaveSettings(loaded);
  const std::string saved = ReadStore();
  EXPECT_TRUE(saved.starts_with("\xFF\xFE"));
  EXPECT_EQ(FormatRegFile(ParseRegFile(saved)), saved);
  struct stat status {};
  ASSERT_EQ(stat(StorePath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);  // whatever the mode of the file it replaced
  TRenameOptions again = TRenameOptions::Defaults();
  EXPECT_TRUE(LoadSettings(again));
  EXPECT_EQ(again, expected);
}

TEST_F(SettingsTest, FileFromTheWindowsRegistryEditorLoads) {
  // Exported there as UTF-16LE with a byte-order mark and CRLF line ends.
  const std::string bytes = Utf16File(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin]\n"
      "\"Path\"=\"D:\\\\Hudba\"\n"
      "\"Table\"=hex(7):16,04,3d,00,5a,00,48,00,00,00,00,00\n\n");
  const TRenameOptions loaded = LoadFrom(bytes);
  EXPECT_EQ(loaded.Path, u"D:\\Hudba");
  EXPECT_EQ(loaded.Table, TLines{u"Ж=ZH"});
}

}  // namespace
