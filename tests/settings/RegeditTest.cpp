// The settings file against the registry editor itself, Wine's regedit in a
// Wine prefix of the build tree: what the program saves imports into the
// registry intact, and what regedit exports loads and saves unchanged.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "options/RenameOptions.h"
#include "settings/RegFile.h"
#include "settings/Settings.h"
#include "settings/Utf16Le.h"
#include "tests/settings/SettingsDir.h"
#include "tests/support/SettingsKey.h"
#include "text/TextHelpers.h"

extern char** environ;

namespace {

constexpr const char* kWine = VALTRIN_WINE;
constexpr const char* kWineServer = VALTRIN_WINESERVER;
constexpr const char* kWinePrefix = VALTRIN_WINE_PREFIX;
const std::string kKey = Utf16ToUtf8(kSettingsKeyName);

// Every DWORD of the one set is the opposite of the other's; between them they
// hold Cyrillic, Czech, Greek and non-BMP letters, quotes and backslashes,
// and an empty table.
TRenameOptions Options(bool first) {
  TRenameOptions options;
  options.Path =
      first ? u"/srv/Fotky z dovolené \"2024\"\\Фото 😀" : u"C:\\Dokumenty\\Příliš žluťoučký kůň\\";
  options.Masks = first ? u"*.JPG;*.ČR" : u"*.*";
  options.SubDir = options.ReplaceSpace = options.ReplaceUnderline = first;
  options.ToUpperCase = options.NonAlphaNum = first;
  options.RenameDir = options.RemoveSpace = options.RemoveUnderline = !first;
  options.ToLowerCase = options.UseTable = !first;
  options.ReplaceChar = first ? -1 : 7;
  if (first)
    options.Table = {u"Ж=ZH", u"Щ=SHCH", u"ß=ss", u"Ω=O", u"€=EUR", u"😀=:-)", u"ř=r", u"x y=z"};
  return options;
}

// The multi-string the table is stored as, worked out apart from the code
// under test.
std::vector<std::uint8_t> TableBytes(const std::vector<std::u16string>& lines) {
  std::vector<std::uint8_t> bytes;
  for (const auto& line : lines) {
    AppendUtf16Le(bytes, line);
    bytes.insert(bytes.end(), {0, 0});
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

class RegeditTest : public SettingsDirTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (kWine[0] == '\0' || kWineServer[0] == '\0')
      GTEST_SKIP() << "Wine is not installed (Debian package wine64): the settings file is not "
                      "tried against the registry editor";
    setenv("WINEPREFIX", kWinePrefix, 1);
    setenv("WINEDEBUG", "-all", 1);
    // No .NET or HTML engine: without these, wineboot would offer to
    // download them.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Arguments reach Windows programs through the locale's character set;
    // Cyrillic needs UTF-8.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The tests share the prefix and the key in it, so they take turns,
    // whichever process runs them.
    FLock = open((std::string(kWinePrefix) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(FLock, 0);
    ASSERT_EQ(flock(FLock, LOCK_EX), 0);
    const std::string registry = std::string(kWinePrefix) + "/system.reg";
    if (!std::filesystem::exists(registry)) {
      Wine({"wineboot", "--init"});
      Run(kWineServer, {"-w"});  // the registry reaches its files when the server ends
    }
    ASSERT_TRUE(std::filesystem::exists(registry))
        << "wineboot made no Wine prefix in " << kWinePrefix;
    SettingsDirTest::SetUp();
    Wine({"reg", "delete", kKey, "/f"});  // fails when there is nothing to delete
  }

  void TearDown() override {
    if (!FRoot.empty()) SettingsDirTest::TearDown();
    if (FLock >= 0) close(FLock);  // and with it the lock
  }

  // Runs a Windows program under Wine; its exit status.
  static int Wine(const std::vector<std::string>& args) { return Run(kWine, args); }

  static int Run(const char* program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // "reg: The operation completed successfully", for every call.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // A path of ours as Wine's drive Z: names it.
  static std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
  }

  void RegAdd(const char* name, const char* type, const std::string& data) {
    EXPECT_EQ(Wine({"reg", "add", kKey, "/v", name, "/t", type, "/d", data, "/f"}), 0) << name;
  }

  // The key as regedit /E writes it.
  std::string Export() {
    const std::string path = FRoot + "/export.reg";
    std::filesystem::remove(path);
    EXPECT_EQ(Wine({"regedit", "/E", WindowsPath(path), kKey}), 0);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  int FLock = -1;
};

// Wine's regedit lists the values by name.
TRegFileKey SortedByName(TRegFileKey key) {
  std::sort(key.Values.begin(), key.Values.end(),
            [](const TRegFileValue& a, const TRegFileValue& b) { return a.Name < b.Name; });
  return key;
}

TEST_P(RegeditTest, SavedFileImportsIntact) {
  const TRenameOptions options = Options(GetParam());
  SaveSettings(options);
  const std::string saved = ReadStore();
  ASSERT_EQ(Wine({"regedit", "/S", WindowsPath(StorePath())}), 0);
  const std::string exported = Export();

  const TRegFile ours = ParseRegFile(saved);
  const TRegFile theirs = ParseRegFile(exported);
  ASSERT_EQ(theirs.Keys.size(), 1u);
  ASSERT_NE(ours.FindKey(kSettingsKeyName), nullptr);
  const TRegFileKey& key = theirs.Keys[0];
  EXPECT_EQ(key.Values.size(), 14u);
  for (const auto& value : ours.FindKey(kSettingsKeyName)->Values) {
    const TRegFileValue* imported = key.FindValue(value.Name);
    ASSERT_NE(imported, nullptr) << Utf16ToUtf8(value.Name);
    EXPECT_EQ(*imported, value) << Utf16ToUtf8(value.Name);
  }
  ASSERT_NE(key.FindValue(u"Table"), nullptr);
  EXPECT_EQ(key.FindValue(u"Table")->Data, TableBytes(options.Table));

  // Spelled, escaped and wrapped as regedit writes it, to the byte.
  TRegFile sorted;
  sorted.Keys.push_back(SortedByName(*ours.FindKey(kSettingsKeyName)));
  EXPECT_EQ(FormatRegFile(sorted), exported);
}

TEST_P(RegeditTest, ExportLoadsAndSavesUnchanged) {
  const TRenameOptions options = Options(GetParam());
  RegAdd("Path", "REG_SZ", Utf16ToUtf8(options.Path));
  RegAdd("Masks", "REG_SZ", Utf16ToUtf8(options.Masks));
  const std::pair<const char*, bool> switches[] = {{"SubDir", options.SubDir},
                                                   {"RenameDir", options.RenameDir},
                                                   {"ReplaceSpace", options.ReplaceSpace},
                                                   {"RemoveSpace", options.RemoveSpace},
                                                   {"ReplaceUnderline", options.ReplaceUnderline},
                                                   {"RemoveUnderline", options.RemoveUnderline},
                                                   {"ToUpperCase", options.ToUpperCase},
                                                   {"ToLowerCase", options.ToLowerCase},
                                                   {"NonAlphaNum", options.NonAlphaNum},
                                                   {"UseTable", options.UseTable}};
  for (const auto& [name, on] : switches) RegAdd(name, "REG_DWORD", on ? "1" : "0");
  char replaceChar[11];
  std::snprintf(replaceChar, sizeof replaceChar, "0x%08x",
                static_cast<std::uint32_t>(options.ReplaceChar));
  RegAdd("ReplaceChar", "REG_DWORD", replaceChar);
  std::string table;  // reg takes "\0" between the strings
  for (const auto& line : options.Table) table += (table.empty() ? "" : "\\0") + Utf16ToUtf8(line);
  RegAdd("Table", "REG_MULTI_SZ", table);
  // Someone else's value and key beside ours.
  RegAdd("Jiná", "REG_EXPAND_SZ", "%USERPROFILE%\\Фото");
  ASSERT_EQ(Wine({"reg", "add", kKey + "\\Podklíč", "/v", "X", "/t", "REG_QWORD", "/d",
                  "0x123456789", "/f"}),
            0);
  const std::string exported = Export();

  WriteStore(exported);
  TRenameOptions loaded = TRenameOptions::Defaults();
  ASSERT_TRUE(LoadSettings(loaded));
  EXPECT_EQ(loaded, options);

  SaveSettings(loaded);
  EXPECT_EQ(ParseRegFile(ReadStore()), ParseRegFile(exported));
  EXPECT_EQ(ReadStore(), exported);  // not a byte changed
}

INSTANTIATE_TEST_SUITE_P(BothSets, RegeditTest, ::testing::Bool());

}  // namespace
