/*
 * Checks TRegistry, which offers registry-style keys and values on top of a .reg file, together
 * with the place and handling of that file. A test usually puts a file in place, opens a key,
 * writes values and closes it, then compares the file's bytes. Written values reach the file when
 * the key is closed, by CloseKey or by the destructor, so the result of CloseKey tells whether the
 * save worked. The fixture supplies the directories and the helpers that read and write the file
 * directly.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "settings/RegFileStore.h"
#include "settings/Registry.h"
#include "tests/settings/SettingsDir.h"
#include "tests/support/Utf16Bytes.h"

namespace {

class RegistryTest : public SettingsDirTest {
 protected:
  // Hidden names are listed too, so comparing the result with the one expected file also shows
  // that a save left no temporary file behind.
  std::vector<std::string> StoreDirEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StoreDir()))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(RegistryTest, ReadOnlyOpenFailsWithoutFileOrKey) {
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(kSettingsKey));
  EXPECT_FALSE(std::filesystem::exists(ConfigDir()));  // reading creates nothing

  WriteStore(
      "Windows Registry Editor Version "
      "5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"x\"\n");
  EXPECT_FALSE(registry.OpenKeyReadOnly(kSettingsKey));
  // Without the create flag, opening for writing fails on a missing key just as reading does. The
  // object then has no key open, and the lookup below answers false.
  EXPECT_FALSE(registry.OpenKey(kSettingsKey, false));
  EXPECT_FALSE(registry.ValueExists(u"A"));
}

// The caller's path leaves out the root that the file spells in front of the key, and both the
// path and the value name are matched without regard to case.
TEST_F(RegistryTest, KeyPathIsFoundWhateverItsCaseAndBackslashes) {
  WriteStore("[hkey_current_user\\SOFTWARE\\pelvan\\valtrin]\n\"Masks\"=\"*.JPG\"\n");
  for (std::u16string_view path :
       {kSettingsKey, std::u16string_view(u"Software\\Pelvan\\Valtrin")}) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(path));
    EXPECT_EQ(registry.ReadString(u"MASKS"), u"*.JPG");
  }
}

TEST_F(RegistryTest, CreatesAPrivateDirectoryAndFile) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  EXPECT_TRUE(registry.WriteString(u"Path", u"/data"));
  EXPECT_TRUE(registry.CloseKey());

  struct stat status {};
  ASSERT_EQ(stat(StoreDir().c_str(), &status), 0);
  // The mask drops the file type bits and keeps the permissions along with the setuid, setgid and
  // sticky bits, so any of those would fail the comparison.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  ASSERT_EQ(stat(StorePath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(StoreDirEntries(), std::vector<std::string>{"Valtrin.reg"});
  EXPECT_EQ(ReadStore(), Utf16File(StoreText("\"Path\"=\"/data\"\n")));
}

TEST_F(RegistryTest, ValuesReadBackByTypeAndOtherTypesReadAsMissing) {
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
    EXPECT_TRUE(registry.WriteString(u"S", u"text"));
    EXPECT_TRUE(registry.WriteBool(u"B", true));
    EXPECT_TRUE(registry.WriteInteger(u"I", -5));
    EXPECT_TRUE(registry.WriteRawData(u"X", TRegValueType::ExpandString,
                                      std::vector<std::uint8_t>{0x61, 0, 0, 0}));
    EXPECT_TRUE(
        registry.WriteRawData(u"Short", TRegValueType::DWord, std::vector<std::uint8_t>{1}));
    EXPECT_FALSE(registry.WriteString(u"Bad\nName", u"x"));  // the file could not carry it
  }                                                          // the destructor closes and stores
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
  EXPECT_EQ(registry.ReadString(u"S"), u"text");
  EXPECT_EQ(registry.ReadString(u"X"), u"a");
  EXPECT_EQ(registry.ReadBool(u"B"), true);
  EXPECT_EQ(registry.ReadInteger(u"I"), -5);
  // Sizes are in bytes and count the closing NUL: "text" is 5 units, 10 bytes.
  EXPECT_EQ(registry.GetDataSize(u"S"), 10);
  EXPECT_EQ(registry.GetDataType(u"I"), TRegValueType::DWord);

  EXPECT_EQ(registry.ReadString(u"I"), std::nullopt);
  EXPECT_EQ(registry.ReadInteger(u"S"), std::nullopt);
  EXPECT_EQ(registry.ReadBool(u"S"), std::nullopt);
  // The type is DWord, but one byte is too few for a number, so it reads as missing and no value
  // is made up from it.
  EXPECT_EQ(registry.ReadInteger(u"Short"), std::nullopt);
  EXPECT_EQ(registry.ReadString(u"Missing"), std::nullopt);
  // The -1 keeps a missing value apart from one that exists with no data.
  EXPECT_EQ(registry.GetDataSize(u"Missing"), -1);
  EXPECT_FALSE(registry.ValueExists(u"Bad\nName"));

  std::uint8_t buffer[3] = {};
  EXPECT_EQ(registry.ReadRawData(u"S", buffer), 3u);  // as much as fits
  EXPECT_EQ(buffer[0], 't');
  EXPECT_EQ(registry.ReadRawData(u"Missing", buffer), 0u);
  EXPECT_FALSE(registry.WriteString(u"S", u"read-only"));
}

// An older save, or a file written by hand, in UTF-8: the next save writes it
// in UTF-16 with everything that parsed.
TEST_F(RegistryTest, SavingKeepsWhatIsNotOurs) {
  WriteStore(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"keep me\"\n\"Jméno\"=\"Фото\"\n"
      "\"E\"=hex(2):25,00,00,00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin]\n"
      "\"path\"=\"old\"\n\"Foreign\"=hex:01,02\n\"Broken\"=dword:xyz\n");
  // "path" in the file and u"Path" below are the same value, so the write replaces its data in
  // place. "SubDir" is new and goes to the end of the key.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteString(u"Path", u"new");
  registry.WriteBool(u"SubDir", true);
  ASSERT_TRUE(registry.CloseKey());
  // Our value keeps its place and spelling; a line that never parsed is gone.
  EXPECT_EQ(
      ReadStore(),
      Utf16File("Windows Registry Editor Version 5.00\n\n"
                "[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"keep me\"\n\"Jméno\"=\"Фото\"\n"
                "\"E\"=hex(2):25,00,00,00\n\n"
                "[HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin]\n"
                "\"path\"=\"new\"\n\"Foreign\"=hex:01,02\n\"SubDir\"=dword:00000001\n\n"));
}

// The file changes between opening and closing, so CloseKey must merge into what is there at that
// moment. Only values written through this object win: "Path" becomes "mine", and "Theirs" stays.
// Saving the state seen at opening would lose it.
TEST_F(RegistryTest, SavingKeepsWhatAnotherProgramStoredMeanwhile) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteString(u"Path", u"mine");
  WriteStore(StoreText("\"Path\"=\"theirs\"\n\"Theirs\"=dword:00000002\n"));
  ASSERT_TRUE(registry.CloseKey());
  EXPECT_EQ(ReadStore(), Utf16File(StoreText("\"Path\"=\"mine\"\n\"Theirs\"=dword:00000002\n")));
}

TEST_F(RegistryTest, AFailedWriteLeavesTheOldFileAndNoLeftovers) {
  const std::string old = StoreText("\"Path\"=\"old\"\n");
  WriteStore(old);
  // A file size limit makes the write fail part way, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would end
  // the test process.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // The 10000 letters take 20000 bytes in UTF-16, well over this limit. Only the soft limit is
  // lowered, so it can be raised again without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  registry.WriteString(u"Path", std::u16string(10000, u'x'));
  const bool stored = registry.CloseKey();
  // The limit covers the whole process, so it is lifted before the checks and cannot disturb files
  // written later.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadStore(), old);
  EXPECT_EQ(StoreDirEntries(), std::vector<std::string>{"Valtrin.reg"});
}

TEST_F(RegistryTest, LeftoverOfACrashedSaveIsIgnored) {
  WriteStore(StoreText("\"Path\"=\"old\"\n"));
  // The stream is a temporary, closed at the end of the statement, so the half-written text is on
  // disk before the key is opened.
  std::ofstream(StoreDir() + "/.Valtrin.reg-Ab12Cd") << StoreText("\"Path\"=\"half");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
  EXPECT_EQ(registry.ReadString(u"Path"), u"old");
  registry.WriteString(u"Path", u"new");
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_EQ(ReadStore(), Utf16File(StoreText("\"Path\"=\"new\"\n")));
}

// The save has to replace the link's target. Renaming a new file over the link itself would leave
// a regular file there and the target with its old text.
TEST_F(RegistryTest, ALinkedFileIsReplacedWhereItLives) {
  const std::string target = FRoot + "/dotfiles.reg";
  std::ofstream(target) << StoreText("\"Path\"=\"old\"\n");
  std::filesystem::create_directories(StoreDir());
  std::filesystem::create_symlink(target, StorePath());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, false));
  registry.WriteString(u"Path", u"new");
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_TRUE(std::filesystem::is_symlink(StorePath()));
  EXPECT_EQ(ReadStore(), Utf16File(StoreText("\"Path\"=\"new\"\n")));
}

TEST_F(RegistryTest, AnOversizedFileIsNeitherReadNorReplaced) {
  // The padding alone is as long as the limit, so the text before it pushes the file over.
  const std::string huge = StoreText("\"Path\"=\"x\"\n") + std::string(kRegFileMaxBytes, ';');
  WriteStore(huge);
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(kSettingsKey));
  // Opening fails even with the create flag. Treating the unread file as empty would let the next
  // save wipe out what it holds.
  EXPECT_FALSE(registry.OpenKey(kSettingsKey, true));
  EXPECT_EQ(ReadStore(), huge);
}

// With a limit of n, n / 3 + 1 bytes of data take more than n characters even before the headers.
// The refusal comes from CloseKey, and the old file stays as it was.
TEST_F(RegistryTest, ASaveTooLargeToReadBackIsRefused) {
  const std::string old = StoreText("\"Path\"=\"old\"\n");
  WriteStore(old);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, true));
  // Each byte of hex data takes three characters of text.
  registry.WriteRawData(u"Big", TRegValueType::Binary,
                        std::vector<std::uint8_t>(kRegFileMaxBytes / 3 + 1));
  EXPECT_FALSE(registry.CloseKey());
  EXPECT_EQ(ReadStore(), old);
}

TEST_F(RegistryTest, SomethingOtherThanAFileInItsPlaceIsNotRead) {
  std::filesystem::create_directories(StoreDir());
  ASSERT_EQ(mkfifo(StorePath().c_str(), 0600),
            0);  // opening it for reading would wait for a writer
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(kSettingsKey));
  EXPECT_FALSE(registry.OpenKey(kSettingsKey, true));

  // The FIFO has to go first, because a directory cannot be created under a name already taken.
  std::filesystem::remove(StorePath());
  std::filesystem::create_directory(StorePath());
  EXPECT_FALSE(registry.OpenKeyReadOnly(kSettingsKey));
  EXPECT_FALSE(registry.OpenKey(kSettingsKey, true));
}

TEST_F(RegistryTest, LocationFollowsXdgConfigHomeOrHome) {
  const char* home = std::getenv("HOME");
  // The value is copied because the setenv below may invalidate the pointer from getenv.
  // Afterwards home serves only to tell whether the variable was set at all.
  const std::string savedHome = home != nullptr ? home : "";
  setenv("HOME", "/home/eva", 1);
  struct TCase {
    const char* Xdg;  // nullptr: unset
    const char* Expected;
  };
  // An absolute XDG_CONFIG_HOME is used with or without a trailing slash, and no double slash
  // results. An unset, empty or relative one falls back to .config under HOME.
  for (const TCase& c :
       {TCase{"/cfg", "/cfg/Pelvan/Valtrin.reg"}, TCase{"/cfg/", "/cfg/Pelvan/Valtrin.reg"},
        TCase{nullptr, "/home/eva/.config/Pelvan/Valtrin.reg"},
        TCase{"", "/home/eva/.config/Pelvan/Valtrin.reg"},
        TCase{"relative/cfg", "/home/eva/.config/Pelvan/Valtrin.reg"}}) {
    if (c.Xdg != nullptr)
      setenv("XDG_CONFIG_HOME", c.Xdg, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegFileLocation(), c.Expected) << (c.Xdg != nullptr ? c.Xdg : "(unset)");
  }
  if (home != nullptr)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
