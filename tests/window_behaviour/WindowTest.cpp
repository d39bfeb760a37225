// The window's behaviour driven through a view with no toolkit behind it,
// as a user would drive it. Settings go to the real store (a fresh file on
// Linux, the real key of the registry on Windows); runs work on real
// temporary trees.

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunJournal.h"
#include "options/DefaultTable.h"
#include "platform/StateFile.h"
#include "settings/Settings.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/StateSandbox.h"
#include "tests/window_behaviour/FakeView.h"
#include "ui/window/AppVersion.h"
#include "ui/window/CzechText.h"
#include "ui/window/LogList.h"
#include "ui/window/MemoLines.h"

namespace fs = std::filesystem;

namespace {

fs::path NewTempDir(const char* prefix) {
  std::random_device random;
  for (;;) {
    fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(random()));
    if (fs::create_directory(dir)) return dir;
  }
}

void MakeFile(const fs::path& path) { std::ofstream(path).put('x'); }

std::vector<std::u16string> Names(const fs::path& dir) {
  std::vector<std::u16string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().u16string());
  std::sort(names.begin(), names.end());
  return names;
}

// What the settings store holds now; false when it holds nothing.
bool Stored(TRenameOptions& options) {
  options = TRenameOptions::Defaults();
  return LoadSettings(options);
}

using enum TControl;

// Every test has a settings store and a journal of the last run of its own,
// empty at first, and a temporary directory to run on. On Windows the
// settings are the user's own key: whatever it held is put back afterwards.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FState = NewTempDir("valtrin-window-state-");
    FStateSandbox.emplace(FState);
    FTree = NewTempDir("valtrin-window-");
  }

  void TearDown() override {
    FStateSandbox.reset();
    fs::remove_all(FState);
    fs::remove_all(FTree);
  }

  // The window as the program opens it.
  TFakeView& Open() {
    FView.Window.FormCreate();
    return FView;
  }

  std::u16string TreePath() const { return FTree.u16string(); }

  // Runs and answers the summary box.
  void Run() {
    FView.Window.bOKClick();
    ASSERT_TRUE(FView.Errors.empty()) << FView.Errors.front();
    ASSERT_EQ(FView.Messages.size(), 1u);
  }

  // A tree whose three files and one directory lose their marks, and the
  // window set to rename directories too.
  void MakeTree() {
    fs::create_directory(FTree / u8"Žluťoučký kůň");
    MakeFile(FTree / u8"čeština.txt");
    MakeFile(FTree / u8"plain.txt");
    MakeFile(FTree / u8"Žluťoučký kůň" / u8"úpěl.mp3");
    MakeFile(FTree / u8"Žluťoučký kůň" / u8"ďábelské ódy.mp3");
    FView.Type(ePath, TreePath());
    FView.Click(cSubDir);
    FView.Click(cRenDir);
  }

  TSettingsSandbox FSettings;
  fs::path FState;  // the journal's
  std::optional<TStateSandbox> FStateSandbox;
  fs::path FTree;
  TFakeView FView;
};

TEST_F(WindowTest, FirstStartShowsTheDefaults) {
  const TFakeView& view = Open();
  EXPECT_EQ(view.CaptionText, u"Valtrin  " + GetAppVersion());
#ifndef _WIN32
  const std::u16string version = GetAppVersion();
  EXPECT_TRUE(std::regex_match(std::string(version.begin(), version.end()),
                               std::regex(R"(\d+\.\d+\.\d+)")));
#endif
  EXPECT_EQ(view[ePath].Text, u"");
  EXPECT_EQ(view[eMask].Text, u"*.*");
  EXPECT_FALSE(view[bOK].Enabled);
  EXPECT_TRUE(view[rNoChangeName].Checked);
  EXPECT_EQ(view[rgReplChar].ItemIndex, 0);
  for (TControl box :
       {cSubDir, cRenDir, cReplSpace, cNonAlphaNum, cRemUndr, cReplUndr, cRemSpace, cUseTable}) {
    EXPECT_FALSE(view[box].Checked) << static_cast<int>(box);
    EXPECT_TRUE(view[box].Enabled) << static_cast<int>(box);
  }
  const TRenameOptions options = view.Window.Options();
  EXPECT_EQ(options.Table, DefaultTable());
  EXPECT_EQ(options.Table.size(), 66u);
  EXPECT_FALSE(options.ToUpperCase || options.ToLowerCase);
  TRenameOptions stored;
  EXPECT_FALSE(Stored(stored));
}

TEST_F(WindowTest, OkFollowsThePath) {
  TFakeView& view = Open();
  view.Type(ePath, u"a");
  EXPECT_TRUE(view[bOK].Enabled);
  view.Type(ePath, u"");
  EXPECT_FALSE(view[bOK].Enabled);
}

// Each of the two options takes the other one and its own removal out of
// play while it is checked; the boxes it disables keep their check.
TEST_F(WindowTest, ReplacementOptionsDisableTheirCounterparts) {
  TFakeView& view = Open();
  view.Click(cRemSpace);
  view.Click(cReplSpace);
  EXPECT_FALSE(view[cRemSpace].Enabled || view[cReplUndr].Enabled);
  EXPECT_TRUE(view[cRemSpace].Checked);
  EXPECT_TRUE(view[cRemUndr].Enabled);
  view.Click(cReplUndr);  // disabled: no effect
  EXPECT_FALSE(view[cReplUndr].Checked);

  view.Click(cReplSpace);
  EXPECT_TRUE(view[cRemSpace].Enabled && view[cReplUndr].Enabled);

  view.Click(cReplUndr);
  EXPECT_FALSE(view[cRemUndr].Enabled || view[cReplSpace].Enabled);
  EXPECT_TRUE(view[cRemSpace].Enabled);
  view.Click(cReplUndr);
  EXPECT_TRUE(view[cRemUndr].Enabled && view[cReplSpace].Enabled);
}

// Every stored value reaches its control as a change of the user's would,
// so the dependent states follow: both replacements checked disable each
// other and both removals.
TEST_F(WindowTest, SettingsAreLoadedIntoTheControls) {
  const struct { int Stored, ItemIndex; } cases[] = {{0, 0}, {1, 1}, {7, 1}, {-5, -1}};
  for (const auto& replaceChar : cases) {
    SCOPED_TRACE(replaceChar.Stored);
    TRenameOptions stored;
    stored.Path = u"/home/eva/Hudba";
    stored.Masks = u"*.MP3";
    stored.SubDir = true;
    stored.ReplaceSpace = true;
    stored.ReplaceUnderline = true;
    stored.RemoveSpace = true;
    stored.ToUpperCase = true;
    stored.ToLowerCase = true;
    stored.ReplaceChar = replaceChar.Stored;
    stored.UseTable = true;
    stored.Table = {u"ä=ae", u"ß=ss"};
    SaveSettings(stored);

    TFakeView view;
    view.Window.FormCreate();
    EXPECT_EQ(view[ePath].Text, u"/home/eva/Hudba");
    EXPECT_TRUE(view[bOK].Enabled);
    EXPECT_EQ(view[eMask].Text, u"*.MP3");
    EXPECT_TRUE(view[cSubDir].Checked);
    EXPECT_FALSE(view[cRenDir].Checked);
    for (TControl box : {cReplSpace, cReplUndr, cRemSpace}) EXPECT_TRUE(view[box].Checked);
    for (TControl box : {cReplSpace, cReplUndr, cRemSpace, cRemUndr})
      EXPECT_FALSE(view[box].Enabled);
    EXPECT_TRUE(view[rLowerName].Checked);
    EXPECT_FALSE(view[rUpperName].Checked || view[rNoChangeName].Checked);
    EXPECT_EQ(view[rgReplChar].ItemIndex, replaceChar.ItemIndex);
    EXPECT_TRUE(view[cUseTable].Checked);
    EXPECT_EQ(view[mTable].Text, u"ä=ae\r\nß=ss");
    EXPECT_EQ(view.Window.Options().Table, stored.Table);
  }
}

TEST_F(WindowTest, ClosingSavesOnce) {
  TFakeView& view = Open();
  view.Type(ePath, u"/data/fotky");
  view.Click(cSubDir);
  view.ChooseCase(rUpperName);
  view.SetItemIndex(rgReplChar, 1);
  // The memo as a Win32 edit holds it, and as Qt's does.
  view.SetText(mTable, u"a=b\r\nc=d\r\n");

  view.Window.bCancelClick();
  EXPECT_TRUE(view.Closed);
  TRenameOptions stored;
  ASSERT_TRUE(Stored(stored));
  EXPECT_EQ(stored.Path, u"/data/fotky");
  EXPECT_TRUE(stored.SubDir);
  EXPECT_TRUE(stored.ToUpperCase && !stored.ToLowerCase);
  EXPECT_EQ(stored.ReplaceChar, 1);
  EXPECT_EQ(stored.Table, (std::vector<std::u16string>{u"a=b", u"c=d"}));

  // The end of the program after a close must not write the settings a
  // second time (by then another instance may have changed them).
  SaveSettings(TRenameOptions::Defaults());
  view.Window.ProgramEnding();
  ASSERT_TRUE(Stored(stored));
  EXPECT_EQ(stored.Path, u"");
}

TEST_F(WindowTest, ProgramEndingWithoutACloseSaves) {
  TFakeView& view = Open();
  view.Type(ePath, u"/data/hudba");
  view.Window.ProgramEnding();
  TRenameOptions stored;
  ASSERT_TRUE(Stored(stored));
  EXPECT_EQ(stored.Path, u"/data/hudba");
}

// A real run: three files and one directory lose their marks; the box
// reports them in four lines, with the cursor already back.
TEST_F(WindowTest, RunRenamesAndReportsItsCounts) {
  TFakeView& view = Open();
  MakeTree();

  Run();
  EXPECT_EQ(view.Messages[0].Caption, u"Výsledek přejmenování");
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenováno:\r\r3 souborů\r1 adresářů");
  EXPECT_FALSE(view.Messages[0].Busy);
  EXPECT_TRUE(view.BusyWhilePumping);
  EXPECT_FALSE(view.Busy);
  EXPECT_EQ(view.ShownRows, 4u);
  EXPECT_EQ(view.Window.Log().Count(), 4u);
  EXPECT_EQ(Names(FTree),
            (std::vector<std::u16string>{u"Zlutoucky kun", u"cestina.txt", u"plain.txt"}));
  EXPECT_EQ(Names(FTree / "Zlutoucky kun"),
            (std::vector<std::u16string>{u"dabelske ody.mp3", u"upel.mp3"}));

  // The next run renames nothing and leaves the log empty.
  view.Messages.clear();
  Run();
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenováno:\r\r0 souborů\r0 adresářů");
  EXPECT_EQ(view.ShownRows, 0u);
}

// A path the run cannot tell from another (here one holding a NUL, which
// no system takes) is refused in the window's own words, which no code
// page of the system garbles, and nothing is renamed.
TEST_F(WindowTest, APathTheRunCannotTellIsRefusedInTheWindowsWords) {
  TFakeView& view = Open();
  MakeTree();
  view.Type(ePath, TreePath() + std::u16string(1, u'\0') + u"x");
  view.Window.bOKClick();
  EXPECT_TRUE(view.Errors.empty());
  EXPECT_EQ(view.ErrorTexts,
            std::vector<std::u16string>{
                u"Zvolenou cestu nelze zapsat přesně: znak \uFFFD v ní může stát za bajt mimo "
                u"UTF-8 i sám za sebe. Nic nebylo přejmenováno; zvolte složku o úroveň výš."});
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_EQ(Names(FTree),
            (std::vector<std::u16string>{u"plain.txt", u"čeština.txt", u"Žluťoučký kůň"}));
}

// The caption counts the entries walked while the run lets messages
// through, and is as before afterwards. Storno (or Esc, which presses it)
// stops the run before the next entry instead of closing the window, and
// the summary says so.
TEST_F(WindowTest, RunShowsItsProgressAndStornoStopsIt) {
  for (char16_t i = u'0'; i <= u'9'; ++i) MakeFile(FTree / (u"ř" + std::u16string(1, i) + u".txt"));
  TFakeView& view = Open();
  const std::u16string caption = view.CaptionText;
  view.Type(ePath, TreePath());
  view.DuringRun = [&] { view.Window.bCancelClick(); };
  Run();
  EXPECT_EQ(view.PumpedCaptions.front(), caption + u" \u2013 položek: 1");
  EXPECT_EQ(view.CaptionText, caption);
  EXPECT_FALSE(view.Closed);
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenování přerušeno:\r\r0 souborů\r0 adresářů");
  EXPECT_EQ(Names(FTree).front(), u"ř0.txt");
  TRenameOptions stored;
  EXPECT_FALSE(Stored(stored));

  // The next run is not stopped by the last one's Storno.
  view.Messages.clear();
  Run();
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenováno:\r\r10 souborů\r0 adresářů");
}

// While a run goes on, neither a preview, nor an undo, nor a second run
// starts, whatever a view lets through.
TEST_F(WindowTest, NothingElseStartsDuringARun) {
  TFakeView& view = Open();
  MakeTree();
  view.DuringRun = [&] {
    view.Window.Nhledpejmenovn1Click();
    view.Window.Vrtitposlednpejmenovn1Click();
    view.Window.bOKClick();
  };
  Run();
  EXPECT_TRUE(view.Questions.empty());
  EXPECT_EQ(view.Window.Log().Count(), 4u);
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenováno:\r\r3 souborů\r1 adresářů");
}

// The preview fills the log with what the run would do, through the pump
// and under the busy cursor, shows no box and moves nothing; the run that
// follows does just that. Storno stops a preview as it stops a run.
TEST_F(WindowTest, PreviewShowsWhatTheRunWillDo) {
  TFakeView& view = Open();
  MakeTree();
  const std::vector<std::u16string> before = Names(FTree);
  view.DuringRun = [&] { view.Window.bCancelClick(); };
  view.Window.Nhledpejmenovn1Click();
  EXPECT_EQ(view.ShownRows, 0u);
  EXPECT_FALSE(view.Closed);

  view.Window.Nhledpejmenovn1Click();
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_TRUE(view.BusyWhilePumping);
  EXPECT_FALSE(view.Busy);
  EXPECT_EQ(view.ShownRows, 4u);
  EXPECT_EQ(Names(FTree), before);
  const std::u16string previewed = LogClipboardText(view.Window.Log());
  EXPECT_NE(previewed.find(u"čeština.txt \u2192 cestina.txt\r\n"), std::u16string::npos)
      << fs::path(previewed).string();

  Run();
  EXPECT_EQ(view.Window.Log().Count(), 4u);
}

// The preview needs a path, as a run does; the undo a run to undo, also
// one from before the program started.
TEST_F(WindowTest, MenuItemsFollowThePathAndTheLastRun) {
  TFakeView& view = Open();
  EXPECT_FALSE(view[Nhledpejmenovn1].Enabled);
  EXPECT_FALSE(view[Vrtitposlednpejmenovn1].Enabled);
  MakeTree();
  EXPECT_TRUE(view[Nhledpejmenovn1].Enabled);
  EXPECT_FALSE(view[Vrtitposlednpejmenovn1].Enabled);
  Run();
  EXPECT_TRUE(view[Vrtitposlednpejmenovn1].Enabled);

  TFakeView restarted;
  restarted.Window.FormCreate();
  EXPECT_TRUE(restarted[Vrtitposlednpejmenovn1].Enabled);
  view.Type(ePath, u"");
  EXPECT_FALSE(view[Nhledpejmenovn1].Enabled);
}

// The undo asks first, with the counts and the time of the run; "Ne"
// changes nothing, "Ano" gives the old names back and reports it in the
// form of the run's summary. Then there is nothing left to undo.
TEST_F(WindowTest, UndoAsksThenGivesTheOldNamesBack) {
  TFakeView& view = Open();
  MakeTree();
  const std::vector<std::u16string> before = Names(FTree);
  Run();
  const std::vector<std::u16string> renamed = Names(FTree);
  const std::optional<TLastRun> last = LastRunToUndo();
  ASSERT_TRUE(last);

  view.Answer = false;
  view.Window.Vrtitposlednpejmenovn1Click();
  ASSERT_EQ(view.Questions.size(), 1u);
  EXPECT_EQ(view.Questions[0].Caption, u"Vrátit poslední přejmenování");
  EXPECT_EQ(view.Questions[0].Text,
            u"Vrátit přejmenování z " + CzechDateTime(last->When) +
                u"?\r\rPůvodní jména dostane zpět:\r\r3 souborů\r1 adresářů");
  EXPECT_EQ(Names(FTree), renamed);
  EXPECT_EQ(view.Messages.size(), 1u);

  view.Answer = true;
  view.Window.Vrtitposlednpejmenovn1Click();
  EXPECT_EQ(Names(FTree), before);
  ASSERT_EQ(view.Messages.size(), 2u);
  EXPECT_EQ(view.Messages[1].Caption, u"Výsledek přejmenování");
  EXPECT_EQ(view.Messages[1].Text, u"Vráceno:\r\r3 souborů\r1 adresářů");
  EXPECT_EQ(view.ShownRows, 4u);
  EXPECT_FALSE(view[Vrtitposlednpejmenovn1].Enabled);
  view.Window.Vrtitposlednpejmenovn1Click();
  EXPECT_EQ(view.Questions.size(), 2u);
}

// Another copy of the program renames while the question is open: the undo
// gives back nothing rather than that run, which the user was not asked
// about, and says why; the newer run is what the next undo asks about.
TEST_F(WindowTest, UndoGivesBackNoRunItDidNotAskAbout) {
  TFakeView& view = Open();
  MakeTree();
  Run();
  const fs::path other = NewTempDir("valtrin-window-other-");
  MakeFile(other / u8"řeka.txt");
  const std::vector<std::u16string> renamed = Names(FTree);
  view.WhileAsked = [&] {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Path = other.u16string();
    TRenameEngine copy;
    copy.RunRename(options);
    EXPECT_EQ(copy.FileCount(), 1);
  };
  view.Window.Vrtitposlednpejmenovn1Click();
  view.WhileAsked = nullptr;
  EXPECT_EQ(Names(other), std::vector<std::u16string>{u"reka.txt"});
  EXPECT_EQ(Names(FTree), renamed);
  ASSERT_EQ(view.Messages.size(), 2u);
  EXPECT_EQ(view.Messages[1].Caption, u"Vrátit poslední přejmenování");
  EXPECT_EQ(view.Messages[1].Text,
            u"Záznam posledního přejmenování mezitím změnila jiná spuštěná kopie programu."
            u"\r\rNic nebylo vráceno.");
  EXPECT_TRUE(view[Vrtitposlednpejmenovn1].Enabled);

  view.Window.Vrtitposlednpejmenovn1Click();
  ASSERT_EQ(view.Questions.size(), 2u);
  EXPECT_TRUE(view.Questions[1].Text.ends_with(u"\r\r1 souborů\r0 adresářů"))
      << fs::path(view.Questions[1].Text);
  EXPECT_EQ(Names(other), std::vector<std::u16string>{u"řeka.txt"});
  EXPECT_EQ(Names(FTree), renamed);
  fs::remove_all(other);
}

// Where the run cannot keep its journal (here a directory bears the lock's
// name), it asks before it renames anything, "Ne" the default, and says
// why; "Ne" leaves the tree alone, "Ano" renames what cannot be undone.
TEST_F(WindowTest, ARunThatCannotKeepItsJournalAsksFirstNeTheDefault) {
  TFakeView& view = Open();
  MakeTree();
  const std::vector<std::u16string> before = Names(FTree);
  const fs::path lock = FState / "Pelvan" / "Valtrin" / "last-run.lock";
  fs::remove(lock);
  fs::create_directory(lock);
  view.Answer = false;
  view.Window.bOKClick();
  ASSERT_EQ(view.Questions.size(), 1u);
  EXPECT_EQ(view.Presets[0], TAnswer::No);
  EXPECT_FALSE(view.Questions[0].Busy);
  EXPECT_EQ(view.Questions[0].Caption, u"Přejmenování nepůjde vrátit");
  const std::u16string& text = view.Questions[0].Text;
  EXPECT_EQ(text.rfind(u"Ve složce pro záznam přejmenování ", 0), 0u) << fs::path(text);
  EXPECT_TRUE(
      text.ends_with(u"Valtrin je místo souboru něco jiného (složka, odkaz, roura nebo "
                     u"zařízení).\r\rPřesto přejmenovat?"))
      << fs::path(text);
  EXPECT_EQ(Names(FTree), before);

  view.Answer = true;
  view.Messages.clear();
  view.Window.bOKClick();
  EXPECT_NE(Names(FTree), before);
  ASSERT_EQ(view.Messages.size(), 1u);
  EXPECT_EQ(view.Messages[0].Text, u"Přejmenováno:\r\r3 souborů\r1 adresářů");
  EXPECT_FALSE(view[Vrtitposlednpejmenovn1].Enabled);
}

// Undo waits while another copy of the program holds the journal; Storno
// ends the wait, and the user is told that nothing was given back.
TEST_F(WindowTest, UndoWaitsForAnotherCopyAndStornoEndsTheWait) {
  TFakeView& view = Open();
  MakeTree();
  Run();
  const std::vector<std::u16string> renamed = Names(FTree);
  TStateLock running;
  ASSERT_EQ(running.TryTake(kJournalLockName), TStateFault::None);
  view.DuringRun = [&] { view.Window.bCancelClick(); };
  view.Window.Vrtitposlednpejmenovn1Click();
  EXPECT_EQ(Names(FTree), renamed);
  ASSERT_EQ(view.Messages.size(), 2u);
  EXPECT_EQ(view.Messages[1].Caption, u"Vrátit poslední přejmenování");
  EXPECT_EQ(view.Messages[1].Text,
            u"Jiná spuštěná kopie programu právě přejmenovává nebo vrací.\r\rNic nebylo vráceno.");
  EXPECT_TRUE(view[Vrtitposlednpejmenovn1].Enabled);
}

// A journal that is no journal is set aside when the window opens, and the
// user is told so once.
TEST_F(WindowTest, AJournalSetAsideIsToldOfOnce) {
  fs::create_directories(FState / "Pelvan" / "Valtrin");
  std::ofstream(FState / "Pelvan" / "Valtrin" / "last-run.journal") << "no journal at all";
  TFakeView& view = Open();
  ASSERT_EQ(view.Messages.size(), 1u);
  EXPECT_EQ(view.Messages[0].Caption, u"Vrátit poslední přejmenování");
  EXPECT_EQ(view.Messages[0].Text.rfind(u"Záznam posledního přejmenování je poškozený, a proto "
                                        u"byl odložen jako ",
                                        0),
            0u);
  EXPECT_TRUE(view.Messages[0].Text.ends_with(
      u"unreadable-run.journal.\r\rPoslední přejmenování nelze vrátit."));
  EXPECT_TRUE(fs::exists(FState / "Pelvan" / "Valtrin" / "unreadable-run.journal"));
  TFakeView again;
  again.Window.FormCreate();
  EXPECT_TRUE(again.Messages.empty());
}

#ifndef _WIN32
// The journal's file system full once the run's first record is written:
// the run stops before it renames what it could not record, and says why.
TEST_F(WindowTest, ARunWhoseJournalCannotBeWrittenStopsAndSaysWhy) {
  TFakeView& view = Open();
  MakeTree();
  const std::vector<std::u16string> before = Names(FTree);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 30;
  std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  view.Window.bOKClick();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_TRUE(view.Questions.empty());
  EXPECT_EQ(Names(FTree), before);
  ASSERT_EQ(view.Messages.size(), 1u);
  EXPECT_EQ(view.Messages[0].Text,
            u"Přejmenování přerušeno:\r\r0 souborů\r0 adresářů\r\rDo složky pro záznam "
            u"přejmenování " +
                (FState / "Pelvan" / "Valtrin").u16string() +
                u" nelze zapisovat.\rPřejmenování se proto zastavilo; vše přejmenované lze "
                u"vrátit.");
}
#endif

TEST_F(WindowTest, DashIsTheReplacementCharacter) {
  MakeFile(FTree / u8"a b_c.txt");
  TFakeView& view = Open();
  view.Type(ePath, TreePath());
  view.SetItemIndex(rgReplChar, 1);
  view.Click(cReplSpace);
  Run();
  EXPECT_EQ(Names(FTree), std::vector<std::u16string>{u"a-b_c.txt"});
}

// While a run goes on, a close request that gets through is refused and
// saves nothing; the window stays usable after it.
TEST_F(WindowTest, CloseDuringARunIsRefused) {
  MakeFile(FTree / u8"ř.txt");
  TFakeView& view = Open();
  view.Type(ePath, TreePath());
  view.DuringRun = [&] { view.Close(); };
  Run();
  EXPECT_GE(view.Pumps, 1);
  EXPECT_FALSE(view.Closed);
  EXPECT_EQ(Names(FTree), std::vector<std::u16string>{u"r.txt"});
  TRenameOptions stored;
  EXPECT_FALSE(Stored(stored));
  view.Close();
  EXPECT_TRUE(view.Closed);
}

// The path of a run stays as it was while the run goes on, whatever is
// dropped meanwhile.
TEST_F(WindowTest, DropDuringARunIsRefused) {
  MakeFile(FTree / u8"ř.txt");
  fs::create_directory(FTree / u8"jiný");
  TFakeView& view = Open();
  view.Type(ePath, TreePath());
  const std::vector<std::u16string> other{(FTree / u8"jiný").u16string()};
  bool offered = true, taken = true;
  view.DuringRun = [&] {
    offered = view.Window.FormDragOver(other);
    taken = view.Window.FormDragDrop(other);
  };
  Run();
  EXPECT_FALSE(offered);
  EXPECT_FALSE(taken);
  EXPECT_EQ(view[ePath].Text, TreePath());
  EXPECT_TRUE(view.Window.FormDragDrop(other));
}

TEST_F(WindowTest, FolderBrowserSetsThePathAndMovesTheFocus) {
  TFakeView& view = Open();
  view.Type(ePath, u"/nowhere");
  view.Window.Button1Click();
  EXPECT_EQ(view[ePath].Text, u"/nowhere");
  EXPECT_EQ(view.Focus, cSubDir);

  view.Type(ePath, u"");
  view.Focus = ePath;
  view.BrowseAnswer = TreePath();
  view.Window.Button1Click();
  EXPECT_EQ(view.BrowsedFrom, (std::vector<std::u16string>{u"/nowhere", u""}));
  EXPECT_EQ(view[ePath].Text, TreePath());
  EXPECT_TRUE(view[bOK].Enabled);
  EXPECT_EQ(view.Focus, cSubDir);
}

// The program started with arguments, or paths dropped onto the window from
// the file manager: one directory becomes the path in place of the stored
// one, and nothing runs; anything else changes nothing.
TEST_F(WindowTest, OneDirectoryGivenOrDroppedBecomesThePath) {
  const fs::path photos = FTree / u8"Fotky léto";
  const fs::path music = FTree / u8"Hudba";
  fs::create_directory(photos);
  fs::create_directory(music);
  MakeFile(photos / u8"č.txt");
  MakeFile(FTree / u8"soubor.txt");
  TRenameOptions stored = TRenameOptions::Defaults();
  stored.Path = music.u16string();
  SaveSettings(stored);

  using Paths = std::vector<std::u16string>;
  const Paths taken{photos.u16string()};
  for (const bool dropped : {false, true}) {
    TFakeView view;
    view.Window.FormCreate();
    if (dropped) {
      view.Type(ePath, u"");
      EXPECT_TRUE(view.Window.FormDragOver(taken));
      EXPECT_TRUE(view.Window.FormDragDrop(taken));
    } else {
      view.Window.ProgramArguments(taken);
    }
    EXPECT_EQ(view[ePath].Text, photos.u16string()) << dropped;
    EXPECT_TRUE(view[bOK].Enabled) << dropped;
    EXPECT_TRUE(view.Messages.empty()) << dropped;
  }
  EXPECT_EQ(Names(photos), Paths{u"č.txt"});  // nothing renamed

  const Paths ignored[] = {
      {},
      {u""},
      {(FTree / u8"soubor.txt").u16string()},
      {(FTree / u8"chybí").u16string()},
      {photos.u16string(), music.u16string()},
      {photos.u16string(), photos.u16string()},
  };
  for (const Paths& paths : ignored) {
    const std::string shown = paths.empty() ? "none" : fs::path(paths.front()).string();
    TFakeView view;
    view.Window.FormCreate();
    view.Window.ProgramArguments(paths);
    EXPECT_EQ(view[ePath].Text, music.u16string()) << shown;
    EXPECT_FALSE(view.Window.FormDragOver(paths)) << shown;
    EXPECT_FALSE(view.Window.FormDragDrop(paths)) << shown;
    EXPECT_EQ(view[ePath].Text, music.u16string()) << shown;
  }
}

TEST_F(WindowTest, LinksOpenMailAndWeb) {
  TFakeView& view = Open();
  view.Window.lAuthorClick();
  view.Window.lWebClick();
  ASSERT_EQ(view.OpenedLinks.size(), 2u);
  EXPECT_EQ(view.OpenedLinks[0], u"MailTo:valtrin@pelvan.example?Subject=Pripominky%20k%20Valtrin");
  EXPECT_EQ(view.OpenedLinks[1], u"https://www.pelvan.example/valtrin");
}

// Every row with CR LF after it, the last one too; an empty log replaces
// what the clipboard held with an empty text.
TEST_F(WindowTest, CopyingTheLogTakesEveryRow) {
  TFakeView& view = Open();
  view.Window.Koprovatlogdoschrnky1Click();
  EXPECT_EQ(view.Clipboard, u"");

  fs::create_directory(FTree / u8"Škoda");
  MakeFile(FTree / u8"Škoda" / u8"ý.jpg");
  view.Type(ePath, TreePath());
  view.Click(cSubDir);
  view.Click(cRenDir);
  Run();
  view.Window.Koprovatlogdoschrnky1Click();
  const std::u16string dir = (FTree / u8"Škoda").u16string();
  const std::u16string file = (FTree / u8"Škoda" / u8"ý.jpg").u16string();
  EXPECT_EQ(view.Clipboard, file + u"\r\n" + dir + u"\r\n");
}

// Groups of three digits with a no-break space, from four digits on.
TEST(CzechText, Numbers) {
  const struct {
    std::uint64_t Value;
    std::u16string_view Text;
  } cases[] = {
      {0, u"0"},
      {7, u"7"},
      {999, u"999"},
      {1000, u"1\u00A0000"},
      {12345, u"12\u00A0345"},
      {200000, u"200\u00A0000"},
      {1234567, u"1\u00A0234\u00A0567"},
      {18446744073709551615u, u"18\u00A0446\u00A0744\u00A0073\u00A0709\u00A0551\u00A0615"},
  };
  for (const auto& c : cases) EXPECT_EQ(CzechNumber(c.Value), c.Text) << c.Value;
}

// Day, month and year with no-break spaces after their dots, the hour
// without a leading zero, the minutes with one, in local time.
TEST(CzechText, DateAndTime) {
  const struct {
    int Year, Month, Day, Hour, Minute;
    std::u16string_view Text;
  } cases[] = {
      {2026, 3, 7, 9, 5, u"7.\u00A03.\u00A02026 9:05"},
      {2026, 12, 31, 23, 59, u"31.\u00A012.\u00A02026 23:59"},
      {2027, 1, 1, 0, 0, u"1.\u00A01.\u00A02027 0:00"},
  };
  for (const auto& c : cases) {
    std::tm local{};
    local.tm_year = c.Year - 1900;
    local.tm_mon = c.Month - 1;
    local.tm_mday = c.Day;
    local.tm_hour = c.Hour;
    local.tm_min = c.Minute;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    EXPECT_EQ(CzechDateTime(std::chrono::system_clock::from_time_t(std::mktime(&local))), c.Text);
  }
}

TEST(MemoLines, LineBreaksOfEveryKind) {
  using Lines = std::vector<std::u16string>;
  const struct {
    std::u16string_view Text;
    Lines Expected;
  } cases[] = {
      {u"", {}},
      {u"a=b", {u"a=b"}},
      {u"a=b\n", {u"a=b"}},
      {u"a=b\r\nc=d\r\n", {u"a=b", u"c=d"}},
      {u"a=b\nc=d", {u"a=b", u"c=d"}},
      {u"a=b\rc=d", {u"a=b", u"c=d"}},
      {u"a=b\n\nc=d", {u"a=b", u"", u"c=d"}},
      {u"\r\n", {u""}},
      {u"\n\r", {u"", u""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MemoLines(c.Text), c.Expected) << std::string(c.Text.begin(), c.Text.end());

  const Lines table{u"a=b", u"", u"š=s"};
  EXPECT_EQ(MemoText(table), u"a=b\r\n\r\nš=s");
  EXPECT_EQ(MemoLines(MemoText(table)), table);
  EXPECT_EQ(MemoText({}), u"");
}

}  // namespace
