#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "settings/Settings.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/SettingsSandbox.h"

namespace {

constexpr char kCzech[] = "LC_ALL=cs_CZ.UTF-8";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The preview of the command line is the window's, row for row, whichever
// options the flags set, and changes nothing.
TEST_F(CliFixture, PreviewRowsAreTheWindowsRows) {
  MakePhotos();
  Tree.MakeFile("tabulka.txt", "\xEF\xBB\xBFů=uu\r\nž=zh\r\n");
  struct TCase {
    std::vector<std::string> Flags;
    std::function<void(TRenameOptions&)> Set;
  };
  const TCase cases[] = {
      {{}, [](TRenameOptions&) {}},
      {{"-r", "--rename-dirs"}, [](TRenameOptions& o) { o.SubDir = o.RenameDir = true; }},
      {{"-r", "--lower", "--dash", "--replace-spaces", "--masks", "*.TXT;*.JPG"},
       [](TRenameOptions& o) {
         o.SubDir = o.ToLowerCase = o.ReplaceSpace = true;
         o.ReplaceChar = 1;
         o.Masks = u"*.TXT;*.JPG";
       }},
      {{"--recursive", "--upper", "--non-alphanumeric", "--remove-underscores", "--remove-spaces"},
       [](TRenameOptions& o) {
         o.SubDir = o.ToUpperCase = o.NonAlphaNum = o.RemoveUnderline = o.RemoveSpace = true;
       }},
      {{"-r", "--replace-underscores", "--table-file", Tree.At("tabulka.txt")},
       [](TRenameOptions& o) {
         o.SubDir = o.ReplaceUnderline = o.UseTable = true;
         o.Table = {u"ů=uu", u"ž=zh"};
       }},
      {{"-r", "--table"}, [](TRenameOptions& o) { o.SubDir = o.UseTable = true; }},
  };
  const auto before = Tree.Snapshot("");
  for (const TCase& c : cases) {
    TRenameOptions options = OptionsFor("Fotky");
    c.Set(options);
    std::vector<std::string> args = c.Flags;
    args.push_back(Tree.At("Fotky"));
    const TCliResult cli = RunCli(args, kCzech);
    const std::vector<std::string> window = WindowRows(options);
    EXPECT_EQ(cli.Rows(), window) << args.front();
    EXPECT_FALSE(window.empty());
    const bool failed = Contains(cli.Out, "(název už existuje)");
    EXPECT_EQ(cli.ExitCode, failed ? 1 : 0) << cli.Err;
  }
  EXPECT_EQ(Tree.Snapshot(""), before);
}

// What -x renames, --undo gives back: the same entries under the same names
// with the same contents, a failed rename among them.
TEST_F(CliFixture, ApplyThenUndoGivesTheTreeBackByteForByte) {
  MakePhotos();
  const auto before = Tree.Snapshot("");
  const TCliResult run = RunCli({"-x", "-r", "--rename-dirs", Tree.At("Fotky")});
  EXPECT_EQ(run.ExitCode, 1) << run.Err;  // "žába.txt" keeps its name
  EXPECT_TRUE(Contains(run.Out, Tree.At("Fotky/žába.txt") + " (could not be renamed)\n"));
  EXPECT_TRUE(Contains(run.Err, "Renamed: 3 files, 1 directories; failed: 1")) << run.Err;
  EXPECT_EQ(Tree.List(), (std::vector<std::string>{"Fotky"}));
  EXPECT_EQ(Tree.List("Fotky"),
            (std::vector<std::string>{"Dovolena u more.JPG", "Leto 2024", "zaba.txt", "žába.txt"}));

  const TCliResult undo = RunCli({"--undo"});
  EXPECT_EQ(undo.ExitCode, 0) << undo.Err;
  EXPECT_EQ(Tree.Snapshot(""), before);
  // Given back once: there is nothing more to undo.
  const TCliResult again = RunCli({"--undo", "--json"});
  EXPECT_EQ(again.ExitCode, 4);
  EXPECT_EQ(again.Out, "{\"kind\":\"journal\",\"reason\":\"missing\"}\n");
}

// SIGINT during the run stops it after the entry at hand; the journal stays
// whole and undo gives every rename back.
TEST_F(CliFixture, SignalStopsTheRunAndUndoGivesEverythingBack) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  Tree.MakeDir("Dokumenty");
  for (int i = 0; i < 40; ++i) Tree.MakeFile("Dokumenty/soubor č. " + std::to_string(i), "ř");
  const auto before = Tree.Snapshot("");
  for (const char* signal : {"INT", "TERM"}) {
    // The signal comes as the fifth move begins: its renameat2 where the
    // file system refuses to replace by itself, else its linkat.
    // LeakSanitizer, in the sanitized build, cannot work under ptrace.
    const TCliResult run =
        RunCli({"-x", Tree.At("Dokumenty")}, "LC_ALL=C ASAN_OPTIONS=detect_leaks=0",
               std::string("strace -f -qq -o /dev/null -e trace=linkat,renameat,renameat2 "
                           "-e inject=linkat,renameat2:signal=") +
                   signal + ":when=5");
    EXPECT_EQ(run.ExitCode, 3) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "Renaming stopped")) << run.Err;
    std::size_t renamed = 0;
    for (const std::string& name : Tree.List("Dokumenty")) renamed += !Contains(name, "č");
    EXPECT_GE(renamed, 4u);
    EXPECT_LT(renamed, 10u);
    EXPECT_EQ(run.Rows().size(), renamed);

    const TCliResult undo = RunCli({"--undo"});
    EXPECT_EQ(undo.ExitCode, 0) << undo.Err;
    EXPECT_EQ(Tree.Snapshot(""), before);
  }
}

TEST_F(CliFixture, ExitCodesNameThePathAndTheReason) {
  MakePhotos();
  Tree.MakeDir("Prázdná");
  struct TCase {
    std::vector<std::string> Args;
    int Code;
    std::string Told;  // a part of what stderr says
  };
  const TCase cases[] = {
      {{Tree.At("Prázdná")}, 0, "Would rename: 0 files, 0 directories"},
      {{Tree.At("Fotky")}, 1, "failed: 1"},
      {{}, 2, "no directory given"},
      {{"--bogus", Tree.At("Fotky")}, 2, "--bogus: unknown option"},
      {{"-rz", Tree.At("Fotky")}, 2, "-rz: unknown option"},
      {{"--masks"}, 2, "--masks: needs a value"},
      {{Tree.At("nikde")}, 2, Tree.At("nikde") + ": not a directory that can be opened"},
      {{Tree.At("Fotky/zaba.txt")}, 2, "zaba.txt: not a directory"},
      {{Tree.At("Fotky"), Tree.At("Prázdná")}, 2, "only one directory"},
      {{"--upper", "--lower", Tree.At("Fotky")}, 2, "--lower: cannot go with --upper"},
      {{"-x", "--undo"}, 2, "--undo: cannot go with --apply"},
      {{"--undo", Tree.At("Fotky")}, 2, "--undo: takes no directory"},
      {{"--max-depth", "-1", Tree.At("Fotky")}, 2, "--max-depth: needs a whole number"},
      {{"--settings", Tree.At("nic.reg"), Tree.At("Fotky")}, 2, "nic.reg: cannot be read"},
      {{"--settings", Tree.At("Fotky/zaba.txt"), Tree.At("Fotky")}, 2, "holds no settings"},
      {{"--table-file", Tree.At("nic.txt"), Tree.At("Fotky")}, 2, "nic.txt: cannot be read"},
      {{"--undo"}, 4, "no last rename to undo"},
  };
  for (const TCase& c : cases) {
    const TCliResult result = RunCli(c.Args);
    EXPECT_EQ(result.ExitCode, c.Code) << c.Told;
    EXPECT_TRUE(Contains(result.Err, c.Told)) << result.Err;
  }

  // A journal that cannot be kept where others may write: nothing renamed.
  for (const char* dir : {"stav", "stav/Pelvan", "stav/Pelvan/Valtrin"}) Tree.MakeDir(dir);
  ::chmod(Tree.At("stav/Pelvan/Valtrin").c_str(), 0777);
  const auto before = Tree.Snapshot("Fotky");
  const TCliResult open = RunCli({"-x", "--json", Tree.At("Fotky")},
                                 "LC_ALL=C XDG_STATE_HOME=" + Quoted(Tree.At("stav")));
  EXPECT_EQ(open.ExitCode, 4);
  EXPECT_EQ(open.Out, "{\"kind\":\"journal\",\"reason\":\"open_to_others\"}\n");
  EXPECT_TRUE(Contains(open.Err, "Other users may write")) << open.Err;
  EXPECT_TRUE(Contains(open.Err, "Nothing was renamed.")) << open.Err;
  EXPECT_EQ(Tree.Snapshot("Fotky"), before);
}

// Every row one JSON object, with the keys a script reads; a name that is
// not UTF-8 also as its bytes, by which the script reaches the entry.
TEST_F(CliFixture, JsonParsesAndCarriesNamesThatAreNotUtf8ByteForByte) {
  MakePhotos();
  Tree.MakeFile("Fotky/\xE8\xE1st \xBE\xE1r.txt", "1250");  // "část žár" in windows-1250
  Tree.MakeDir("Fotky/d\xEDr");
  Tree.MakeFile("Fotky/d\xEDr/\xE8.txt", "?");
  const std::string json = Tree.At("rows.json");
  for (const char* apply : {"", "-x"}) {
    std::vector<std::string> args = {"--json", "-r", "--rename-dirs", Tree.At("Fotky")};
    if (*apply) args.insert(args.begin(), apply);
    const TCliResult cli = RunCli(args, kCzech);
    std::ofstream(json, std::ios::binary) << cli.Out;
    const std::string check = R"(
import base64, json, os, sys
keys = {"kind", "old_path", "old_path_base64", "new_name", "reason"}
preview = sys.argv[2] == ""
seen = set()
for line in open(sys.argv[1], "rb").read().decode().splitlines():
    row = json.loads(line)
    assert set(row) <= keys and row["kind"] in ("file_renamed", "dir_renamed", "failed"), row
    assert ("reason" in row) == (row["kind"] == "failed"), row
    assert ("new_name" in row) == preview, row
    path = (base64.b64decode(row["old_path_base64"]) if "old_path_base64" in row
            else row["old_path"].encode())
    # Before a run every row's entry is there by its old path.
    if preview:
        assert os.path.lexists(path), path
    seen.add(row.get("reason"))
    if "old_path_base64" in row: seen.add("bytes")
print(" ".join(sorted(str(s) for s in seen)))
)";
    const std::string command = "python3 -c " + Quoted(check) + " " + Quoted(json) + " " +
                                Quoted(apply) + " > " + Quoted(Tree.At("seen")) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Tree.Read("seen");
    EXPECT_EQ(Tree.Read("seen"), *apply ? "None bytes rename_failed\n"
                                        : "None bytes holds_character_windows_refuses name_taken\n")
        << cli.Out;
  }
}

// -0 ends each row in NUL, for xargs -0; the rows are the same.
TEST_F(CliFixture, NullEndsRowsInNul) {
  MakePhotos();
  const TCliResult lines = RunCli({"-r", Tree.At("Fotky")});
  const TCliResult nul = RunCli({"-0", "-r", Tree.At("Fotky")});
  EXPECT_EQ(nul.Out.find('\n'), std::string::npos);
  EXPECT_EQ(nul.Rows('\0'), lines.Rows());
  EXPECT_EQ(lines.Rows().size(), 4u);
}

// Rows of several blocks (more than 2 MiB), which a thread of their own
// writes, come through a pipe whole and in their order, and a reader that
// stops early (head) is no fault.
TEST_F(CliFixture, RowsThroughAPipeComeInOrderAndAReaderMayStopEarly) {
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "č";
  Tree.MakeDir("Dlouhé");
  for (int i = 0; i < 6000; ++i) Tree.MakeFile("Dlouhé/" + longName + std::to_string(i) + ".txt");
  const TCliResult toFile = RunCli({Tree.At("Dlouhé")});
  ASSERT_EQ(toFile.ExitCode, 0);
  ASSERT_GT(toFile.Out.size(), std::size_t{2} << 20);

  const TTempTree output;
  const auto throughPipe = [&](const std::string& reader) {
    const std::string command = "env LC_ALL=C " + Quoted(VALTRIN_CLI) + " " +
                                Quoted(Tree.At("Dlouhé")) + " 2>" + output.At("err") + " | " +
                                reader + " >" + output.At("out") + "; echo ${PIPESTATUS[0]} >" +
                                output.At("code");
    std::system(("bash -c " + Quoted(command)).c_str());
    const auto text = [&](const std::string& name) {
      std::ifstream in(output.At(name), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    return TCliResult{std::atoi(text("code").c_str()), text("out"), text("err")};
  };
  const TCliResult whole = throughPipe("cat");
  EXPECT_EQ(whole.ExitCode, 0);
  EXPECT_TRUE(whole.Out == toFile.Out);
  const TCliResult head = throughPipe("head -c 100");
  EXPECT_EQ(head.ExitCode, 0);
  EXPECT_FALSE(Contains(head.Err, "could not")) << head.Err;
}

// --include picks files, --exclude files and directories, which are then not
// walked, --max-depth how deep the run reaches: a directory at the last
// depth is renamed, not walked.
TEST_F(CliFixture, GlobsAndDepthChooseWhatIsRenamed) {
  for (const char* dir : {"Výlet", "Výlet/tmp ď", "Výlet/ň", "Výlet/ň/ř"}) Tree.MakeDir(dir);
  Tree.MakeFile("Výlet/á.jpg");
  Tree.MakeFile("Výlet/é.txt");
  Tree.MakeFile("Výlet/tmp č.jpg");
  Tree.MakeFile("Výlet/tmp ď/í.jpg");
  Tree.MakeFile("Výlet/ň/ó.JPG");
  Tree.MakeFile("Výlet/ň/ř/ú.jpg");
  const TCliResult run = RunCli({"-x", "-r", "--rename-dirs", "--include", "*.jpg", "--exclude",
                                 "tmp*", "--max-depth", "2", Tree.At("Výlet")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(Tree.ListAll(),
            (std::vector<std::string>{"Vylet", "Vylet/a.jpg", "Vylet/n", "Vylet/n/o.JPG",
                                      "Vylet/n/r", "Vylet/n/r/ú.jpg", "Vylet/tmp č.jpg",
                                      "Vylet/tmp ď", "Vylet/tmp ď/í.jpg", "Vylet/é.txt"}));
}

// A settings file of the window (a profile) and the window's saved settings
// start the run as the window would, the flags on top.
TEST_F(CliFixture, SettingsFileAndSavedSettingsStartTheRun) {
  MakePhotos();
  const TSettingsSandbox sandbox;
  TRenameOptions saved = OptionsFor("elsewhere");
  saved.SubDir = saved.ToLowerCase = saved.ReplaceSpace = saved.UseTable = true;
  saved.ReplaceChar = 1;
  saved.Masks = u"*.TXT";
  saved.Table = {u"ž=zh"};
  SaveSettings(saved);
  const std::string profile = Tree.At("profil.reg");
  ASSERT_EQ(std::system(("cp " + Quoted(sandbox.StorePath()) + " " + Quoted(profile)).c_str()), 0);

  TRenameOptions expected = saved;
  expected.Path = U16(Tree.At("Fotky"));
  const std::vector<std::string> rows = WindowRows(expected);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(RunCli({"--settings", profile, Tree.At("Fotky")}, kCzech).Rows(), rows);
  EXPECT_EQ(RunCli({"--saved", Tree.At("Fotky")}, kCzech).Rows(), rows);

  expected.ToLowerCase = false;
  expected.ToUpperCase = true;
  expected.Masks = u"*.*";
  EXPECT_EQ(RunCli({"--saved", "--upper", "--masks", "*.*", Tree.At("Fotky")}, kCzech).Rows(),
            WindowRows(expected));
  // The first start's settings otherwise, whatever is saved.
  EXPECT_EQ(RunCli({Tree.At("Fotky")}, kCzech).Rows(), WindowRows(OptionsFor("Fotky")));
}

// Czech where the locale says Czech or Slovak, English otherwise; the keys
// and codes of JSON never change.
TEST_F(CliFixture, MessagesFollowTheLocale) {
  MakePhotos();
  struct TCase {
    std::string Settings;
    bool Czech;
  };
  const TCase cases[] = {
      {"LC_ALL=cs_CZ.UTF-8", true},
      {"LANG=sk_SK.UTF-8", true},
      {"LC_MESSAGES=cs_CZ.UTF-8 LANG=C", true},
      {"LC_ALL=C LANG=cs_CZ.UTF-8", false},
      {"LANG=de_DE.UTF-8", false},
      {"", false},
  };
  for (const TCase& c : cases) {
    const TCliResult preview = RunCli({Tree.At("Fotky")}, c.Settings);
    EXPECT_TRUE(Contains(preview.Err, c.Czech ? "Přejmenovalo by se: 1 souborů, 0 adresářů"
                                              : "Would rename: 1 files, 0 directories"))
        << c.Settings << ": " << preview.Err;
    EXPECT_TRUE(
        Contains(preview.Out, c.Czech ? "(název už existuje)" : "(the name already exists)"))
        << c.Settings;
    EXPECT_TRUE(Contains(RunCli({"--bogus"}, c.Settings).Err,
                         c.Czech ? "neznámý přepínač" : "unknown option"));
    EXPECT_TRUE(Contains(RunCli({"--help"}, c.Settings).Out, c.Czech ? "Použití:" : "Usage:"));
    EXPECT_TRUE(Contains(RunCli({"--json", Tree.At("Fotky")}, c.Settings).Out,
                         R"("kind":"failed","old_path":")" + Tree.At("Fotky/žába.txt") +
                             R"(","new_name":"zaba.txt","reason":"name_taken"})"));
  }
  EXPECT_EQ(RunCli({"--version"}).Out, "valtrin-cli " VALTRIN_VERSION "\n");
}

}  // namespace
