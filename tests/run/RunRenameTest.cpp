/*
 * Whole rename runs over small real trees are checked against what is then on disk, the engine's
 * counts and the rows of its log. Most tests go through PreviewThenRun, so the preview is held to
 * the same outcome; those that need an observer call RunRename themselves. Rows carry the old
 * paths, and a name that needs no change gives no row. Where the order of rows is not the point,
 * they are sorted before they are compared, since the order in which a directory lists its entries
 * is not fixed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/run/RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;

namespace {

// Gives rows.size() when no row has the text, so `IndexOf(...) < rows.size()` asks whether a path
// was logged at all. The kind of the row is not looked at: a failed row is found as well as a
// renamed one.
std::size_t IndexOf(const Rows& rows, const std::string& text) {
  const auto it =
      std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == text; });
  return static_cast<std::size_t>(it - rows.begin());
}

}  // namespace

// The holiday tree has five entries, of which "plain.txt" needs no change: it is the one that is
// visited without being logged or counted. The static overload serves tests that make a fresh tree
// for each turn of a loop.
class RenameRun : public RunFixture {
 protected:
  void MakeHoliday() { MakeHoliday(Tree); }
  static void MakeHoliday(const TTempTree& tree) {
    tree.MakeDir("Dovolená");
    tree.MakeFile("Dovolená/Žluťoučký kůň.txt", "kůň");
    tree.MakeFile("Dovolená/plain.txt", "plain");
    tree.MakeDir("Dovolená/Москва");
    tree.MakeFile("Dovolená/Москва/Красная площадь.jpg", "jpg");
  }
};

TEST_F(RenameRun, RenamesTheTreeInsideOutAndLogsOldPaths) {
  MakeHoliday();
  PreviewThenRun(Options("Dovolená"));

  // "Žluťoučký kůň.txt" and the picture are the two files, "Москва" and the chosen directory the
  // two directories; "plain.txt" is not counted.
  EXPECT_EQ(Engine.FileCount(), 2);
  EXPECT_EQ(Engine.AdrCount(), 2);
  EXPECT_EQ(Tree.List(), (std::vector<std::string>{"Dovolena"}));
  EXPECT_EQ(Tree.List("Dovolena"),
            (std::vector<std::string>{"Moskva", "Zlutoucky kun.txt", "plain.txt"}));
  EXPECT_EQ(Tree.List("Dovolena/Moskva"), (std::vector<std::string>{"Krasnaja ploscad.jpg"}));
  EXPECT_EQ(Tree.Read("Dovolena/Zlutoucky kun.txt"), "kůň");

  const std::string dir = Tree.At("Dovolená");
  const Rows rows = LogRows(Engine.Log());
  Rows sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Rows{{dir, lkDirRenamed},
                          {dir + "/Žluťoučký kůň.txt", lkFileRenamed},
                          {dir + "/Москва", lkDirRenamed},
                          {dir + "/Москва/Красная площадь.jpg", lkFileRenamed}}));
  // Contents before their directory, the chosen directory last of all.
  EXPECT_LT(IndexOf(rows, dir + "/Москва/Красная площадь.jpg"), IndexOf(rows, dir + "/Москва"));
  EXPECT_EQ(rows.back().first, dir);
}

TEST_F(RenameRun, SubDirAndRenameDirDecideWhatIsEnteredAndRenamed) {
  struct Case {
    bool SubDir, RenameDir;
    std::vector<std::string> Top, Inner;
    int Files, Dirs;
  };
  // With SubDir off, "Москва" is neither entered nor renamed even where RenameDir is on, so the
  // one directory counted in the first case is the chosen one. With SubDir on and RenameDir off,
  // both files get new names and no directory does. "Москва" thus keeps its name in all three
  // cases, and the check of its contents below can use the old name.
  const Case cases[] = {
      {false, true, {"Dovolena"}, {"Zlutoucky kun.txt", "plain.txt", "Москва"}, 1, 1},
      {true, false, {"Dovolená"}, {"Zlutoucky kun.txt", "plain.txt", "Москва"}, 2, 0},
      {false, false, {"Dovolená"}, {"Zlutoucky kun.txt", "plain.txt", "Москва"}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SubDir " << c.SubDir << " RenameDir " << c.RenameDir);
    TTempTree tree;
    tree.MakeDir("Dovolená");
    tree.MakeFile("Dovolená/Žluťoučký kůň.txt");
    tree.MakeFile("Dovolená/plain.txt");
    tree.MakeDir("Dovolená/Москва");
    tree.MakeFile("Dovolená/Москва/Красная площадь.jpg");
    TRenameOptions options = Options("");
    // Options("") gives only the settings here; the path must lead to this turn's own tree,
    // because the turn before has renamed entries in its own.
    options.Path = U16(tree.At("Dovolená"));
    options.SubDir = c.SubDir;
    options.RenameDir = c.RenameDir;
    PreviewThenRun(options);

    EXPECT_EQ(tree.List(), c.Top);
    const std::string top = c.Top.front();
    EXPECT_EQ(tree.List(top), c.Inner);
    EXPECT_EQ(tree.List(top + "/Москва"),
              std::vector<std::string>{c.SubDir ? "Krasnaja ploscad.jpg" : "Красная площадь.jpg"});
    EXPECT_EQ(Engine.FileCount(), c.Files);
    EXPECT_EQ(Engine.AdrCount(), c.Dirs);
  }
}

TEST_F(RenameRun, SkipsDotDirectoriesButRenamesHiddenFiles) {
  Tree.MakeDir("r");
  Tree.MakeDir("r/.ěšč");
  Tree.MakeFile("r/.ěšč/č.txt");
  Tree.MakeFile("r/.čaj");
  PreviewThenRun(Options("r"));

  EXPECT_EQ(Tree.List("r"), (std::vector<std::string>{".caj", ".ěšč"}));
  EXPECT_EQ(Tree.List("r/.ěšč"), std::vector<std::string>{"č.txt"});
  // The single row shows that the dot directory is passed over silently: it is not logged as
  // failed, nor is "č.txt" inside it.
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{Tree.At("r/.čaj"), lkFileRenamed}}));
}

TEST_F(RenameRun, CollisionLeavesBothEntriesIntact) {
  Tree.MakeDir("r");
  Tree.MakeFile("r/č.txt", "with caron");
  Tree.MakeFile("r/c.txt", "plain");
  Tree.MakeDir("r/ř");
  Tree.MakeFile("r/ř/in ř", "ř");
  Tree.MakeDir("r/r");
  Tree.MakeFile("r/r/in r", "r");
  PreviewThenRun(Options("r"));

  EXPECT_EQ(Tree.List("r"), (std::vector<std::string>{"c.txt", "r", "č.txt", "ř"}));
  EXPECT_EQ(Tree.Read("r/c.txt"), "plain");
  EXPECT_EQ(Tree.Read("r/č.txt"), "with caron");
  // The contents of "ř" are renamed before "ř" itself is tried, so "in ř" has become "in r"
  // although its directory then fails, "r" being taken.
  EXPECT_EQ(Tree.Read("r/ř/in r"), "ř");
  EXPECT_EQ(Tree.Read("r/r/in r"), "r");
  EXPECT_EQ(Engine.FileCount(), 1);  // "in ř" inside "ř"
  EXPECT_EQ(Engine.AdrCount(), 0);
  Rows rows = LogRows(Engine.Log());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{Tree.At("r/č.txt"), lkFailed},
                        {Tree.At("r/ř"), lkFailed},
                        {Tree.At("r/ř/in ř"), lkFileRenamed}}));
}

TEST_F(RenameRun, SecondRunRenamesNothingAndFailsTheSameAgain) {
  Tree.MakeDir("r");
  Tree.MakeFile("r/č.txt");
  Tree.MakeFile("r/c.txt");
  Tree.MakeFile("r/ďábel.txt");
  PreviewThenRun(Options("r"));
  EXPECT_EQ(Engine.FileCount(), 1);

  // "ďábel.txt" already has its new name and gives no row now; "č.txt" still finds "c.txt" in its
  // way and fails as before.
  PreviewThenRun(Options("r"));
  EXPECT_EQ(Engine.FileCount(), 0);
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{Tree.At("r/č.txt"), lkFailed}}));
}

TEST_F(RenameRun, MissingPathFailsOnceWithThePathAsTyped) {
  TRenameOptions options = Options("nic/Neexistující");
  PreviewThenRun(options);
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{Tree.At("nic/Neexistující"), lkFailed}}));

  // The one failure came from renaming the chosen directory. With that off, a path that does not
  // exist is walked as if it were empty, and nothing is logged.
  options.RenameDir = false;
  PreviewThenRun(options);
  EXPECT_EQ(Engine.Log().Count(), 0u);
}

TEST_F(RenameRun, ChosenPathEndingInDelimiterOrDotsKeepsItsName) {
  Tree.MakeDir("Fotky ž");
  Tree.MakeFile("Fotky ž/ž.jpg");
  TRenameOptions options = Options("Fotky ž/");
  PreviewThenRun(options);
  EXPECT_EQ(Tree.List(), std::vector<std::string>{"Fotky ž"});
  EXPECT_EQ(Tree.List("Fotky ž"), std::vector<std::string>{"z.jpg"});

  // ".." would become "_." under NonAlphaNum: it must not be touched, nor
  // may anything of that name be made.
  Tree.MakeDir("Fotky ž/sub");
  // This path is "Fotky ž" reached by way of "sub", so the entries walked are "sub" and "z.jpg",
  // which need no change. A row in the log could only come from an attempt on the chosen
  // directory.
  options = Options("Fotky ž/sub/..");
  options.NonAlphaNum = true;
  PreviewThenRun(options);
  EXPECT_EQ(Tree.List("Fotky ž"), (std::vector<std::string>{"sub", "z.jpg"}));
  EXPECT_EQ(Tree.List("Fotky ž/sub"), std::vector<std::string>{});
  EXPECT_EQ(Engine.Log().Count(), 0u);
}

TEST_F(RenameRun, CaseOnlyChangeIsAnOrdinaryRename) {
  Tree.MakeDir("r");
  Tree.MakeFile("r/abc.txt", "a");
  Tree.MakeDir("r/sub");
  TRenameOptions options = Options("r");
  options.ToUpperCase = true;
  PreviewThenRun(options);

  EXPECT_EQ(Tree.List(), std::vector<std::string>{"R"});
  EXPECT_EQ(Tree.List("R"), (std::vector<std::string>{"ABC.TXT", "SUB"}));
  EXPECT_EQ(Tree.Read("R/ABC.TXT"), "a");
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), 2);
}

// This needs a file system that tells upper from lower case, or the second MakeFile would write
// over the first. "R" and "ABC.TXT" are in upper case already, so "abc.txt" alone is tried, and it
// must fail rather than replace its neighbour.
TEST_F(RenameRun, CaseOnlyChangeNeverReplacesTheOtherSpelling) {
  Tree.MakeDir("R");
  Tree.MakeFile("R/abc.txt", "lower");
  Tree.MakeFile("R/ABC.TXT", "upper");
  TRenameOptions options = Options("R");
  options.ToUpperCase = true;
  PreviewThenRun(options);

  EXPECT_EQ(Tree.List("R"), (std::vector<std::string>{"ABC.TXT", "abc.txt"}));
  EXPECT_EQ(Tree.Read("R/abc.txt"), "lower");
  EXPECT_EQ(Tree.Read("R/ABC.TXT"), "upper");
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{Tree.At("R/abc.txt"), lkFailed}}));
}

// Renaming while a directory is being read can make the file system report a
// renamed entry again under its new name; with the row "a=ab" every such
// report would lengthen the name once more. ext4 does so once a directory
// holds more than one read of its listing.
TEST_F(RenameRun, OffersEveryEntryOnceEvenWhenItsNewNameQualifiesAgain) {
  constexpr int kFiles = 3000;
  Tree.MakeDir("r");
  std::vector<std::string> expected;
  for (int i = 0; i < kFiles; ++i) {
    Tree.MakeFile("r/a" + std::to_string(i));
    expected.push_back("ab" + std::to_string(i));
  }
  // The order is that of the characters, not of the numbers: "ab10" comes before "ab2".
  std::sort(expected.begin(), expected.end());
  TRenameOptions options = Options("r");
  // The row replaces the default table. An entry offered twice would go from "a0" to "ab0" and
  // then to "abb0", which is not among the expected names.
  options.Table = {u"a=ab"};
  PreviewThenRun(options);

  EXPECT_EQ(Tree.List("r"), expected);
  EXPECT_EQ(Engine.FileCount(), kFiles);
}

namespace {

// Ticks are counted apart from the events because they also come for entries that get no row.
class RecordingObserver : public TRunObserver {
 public:
  void LogCleared() override { Events.push_back("cleared"); }
  void LogAppended(std::size_t index) override { Events.push_back("row " + std::to_string(index)); }
  void Tick() override { ++Ticks; }

  std::vector<std::string> Events;
  int Ticks = 0;
};

}  // namespace

TEST_F(RenameRun, ObserverHearsEveryRowAndEveryEntry) {
  MakeHoliday();
  RecordingObserver observer;
  // A direct call, as PreviewThenRun takes no observer. "plain.txt" makes the difference between
  // the five ticks and the four rows.
  Engine.RunRename(Options("Dovolená"), &observer);

  EXPECT_EQ(observer.Events,
            (std::vector<std::string>{"cleared", "row 0", "row 1", "row 2", "row 3"}));
  EXPECT_EQ(observer.Ticks, 5);  // four entries inside, the chosen directory
}

namespace {

// Asks the engine to stop from within its own tick. The comparison is with one exact tick, so the
// request is made once, or not at all when the run has fewer ticks than `stopAt`. The engine is
// held by reference and must outlive the observer.
class StoppingObserver : public TRunObserver {
 public:
  StoppingObserver(TRenameEngine& engine, int stopAt) : FEngine(engine), FStopAt(stopAt) {}
  void LogCleared() override {}
  void LogAppended(std::size_t) override {}
  void Tick() override {
    if (++FTicks == FStopAt) FEngine.RequestStop();
  }

 private:
  TRenameEngine& FEngine;
  int FStopAt;
  int FTicks = 0;
};

}  // namespace

// Whichever entry the stop comes at, what the log lists as renamed is
// renamed and nothing else is, and a new run goes the whole way again.
TEST_F(RenameRun, StoppedRunLeavesTheTreeAsFarAsItsLogSays) {
  // Every entry and the new name its run gives it.
  const std::vector<std::pair<std::string, std::string>> newNames = {
      {"Dovolená", "Dovolena"},
      {"Dovolená/Žluťoučký kůň.txt", "Zlutoucky kun.txt"},
      {"Dovolená/plain.txt", "plain.txt"},
      {"Dovolená/Москва", "Moskva"},
      {"Dovolená/Москва/Красная площадь.jpg", "Krasnaja ploscad.jpg"}};
  // Builds the tree that the log promises. Each old path is taken part by part; `prefix` is the
  // old path up to the current part, the form in which the log names it. With rows for "Москва"
  // and the picture but none for the chosen directory, the picture's path becomes
  // "Dovolená/Moskva/Krasnaja ploscad.jpg": the first part is kept, the other two are replaced.
  // Any row counts as a rename, which holds because nothing in this tree collides.
  const auto expectedTree = [&](const TTempTree& tree, const Rows& rows) {
    std::vector<std::string> paths;
    for (const auto& [old, unused] : newNames) {
      std::string path, prefix;
      for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t end = old.find('/', at);
        prefix = old.substr(0, end);
        const bool renamed = IndexOf(rows, tree.At(prefix)) < rows.size();
        path += renamed ? std::find_if(newNames.begin(), newNames.end(),
                                       [&](const auto& n) { return n.first == prefix; })
                              ->second
                        : prefix.substr(at);
        if (end != std::string::npos) path += '/';
        // After the last part `end` is npos, which ends the loop; otherwise the next part begins
        // behind the slash.
        at = end == std::string::npos ? end : end + 1;
      }
      paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  };

  // Five ticks: four entries inside, then the chosen directory.
  for (int stopAt = 1; stopAt <= 6; ++stopAt) {
    SCOPED_TRACE(testing::Message() << "stop at tick " << stopAt);
    TTempTree tree;
    MakeHoliday(tree);
    TRenameOptions options = Options("");
    options.Path = U16(tree.At("Dovolená"));
    StoppingObserver observer(Engine, stopAt);
    Engine.RunRename(options, &observer);

    const Rows rows = LogRows(Engine.Log());
    // A sixth tick does not come, so the last turn is a run that was never stopped.
    EXPECT_EQ(Engine.Stopped(), stopAt <= 5);
    EXPECT_EQ(static_cast<std::size_t>(Engine.FileCount() + Engine.AdrCount()), rows.size());
    EXPECT_EQ(tree.ListAll(), expectedTree(tree, rows));
    // The tick precedes the rename of its entry: a stop at the first leaves everything as it was,
    // and a stop at the fifth still spares the chosen directory.
    if (stopAt == 1) {
      EXPECT_TRUE(rows.empty());
    }
    if (stopAt == 5) {
      EXPECT_EQ(tree.List(), std::vector<std::string>{"Dovolená"});
    }

    // The earlier request must not carry over into this run. After the turn with `stopAt` 6 the
    // path "Dovolená" is gone already; the run then fails on it and changes nothing, so the same
    // final tree is expected.
    PreviewThenRun(options);
    EXPECT_FALSE(Engine.Stopped());
    EXPECT_EQ(tree.ListAll(),
              (std::vector<std::string>{"Dovolena", "Dovolena/Moskva",
                                        "Dovolena/Moskva/Krasnaja ploscad.jpg",
                                        "Dovolena/Zlutoucky kun.txt", "Dovolena/plain.txt"}));
  }
}

TEST_F(RenameRun, GarbledNamesAreRenamedAsTheyWereMeant) {
  Tree.MakeDir("zip");
  // In code page 852 "ů" is byte 85 and "ň" byte E5, which 437 shows as "à" and "σ". So "kàσ" is
  // first read back as "kůň" and only then loses its accents, giving "kun".
  Tree.MakeFile("zip/P²íliτ ºlu£ouƒk∞ kàσ.txt");  // 852 read as 437
  Tree.MakeFile("zip/úp╪l.txt");
  Tree.MakeFile("zip/╘ábelské ódy.txt");
  Tree.MakeFile("zip/kàσ.txt");
  // Only signs before words, as in "µm": repaired as the rest of its
  // directory proves.
  Tree.MakeFile("zip/µumava - ⁿeka.jpg");
  Tree.MakeFile(
      "zip/\x8A"
      "koda \x9Elu\x9Dou\xE8k\xE1.txt");  // 1250 bytes, not UTF-8
  Tree.MakeFile("zip/Café № 5 ½.txt");
  PreviewThenRun(Options("zip"));

  EXPECT_EQ(
      Tree.List("zip"),
      (std::vector<std::string>{"Café № 5 ½.txt", "Prilis zlutoucky kun.txt", "Skoda zlutoucka.txt",
                                "Sumava - Reka.jpg", "dabelske ody.txt", "kun.txt", "upel.txt"}));
  // The log shows a name as found; one that is not UTF-8 as read in the code
  // page it was recognised in.
  const std::string dir = Tree.At("zip") + "/";
  // Seven files give seven rows, and only "Café № 5 ½.txt" fails and keeps its name. The bytes in
  // 1250 appear here as "Škoda žluťoučká.txt", whose first byte, 8A, is "Š" in that page.
  Rows rows = LogRows(Engine.Log()), expected = {{dir + "Café № 5 ½.txt", lkFailed},
                                                 {dir + "P²íliτ ºlu£ouƒk∞ kàσ.txt", lkFileRenamed},
                                                 {dir + "Škoda žluťoučká.txt", lkFileRenamed},
                                                 {dir + "úp╪l.txt", lkFileRenamed},
                                                 {dir + "kàσ.txt", lkFileRenamed},
                                                 {dir + "╘ábelské ódy.txt", lkFileRenamed},
                                                 {dir + "µumava - ⁿeka.jpg", lkFileRenamed}};
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
}

TEST_F(RenameRun, RefusesNamesWindowsCannotOpen) {
  // Each would become a device name of Windows or end in a dot or a space.
  const std::vector<std::string> refused = {"Čon",      "přn.txt", "Aŭx.tar.gz", "ňul",
                                            "ČOM1.log", "lpť9",    "Тест Ъ",     "soubor.ь"};
  // Names that need no change stay, whatever they are; the rest is renamed.
  const std::vector<std::string> kept = {"CON", "nul.txt", "dot."};
  Tree.MakeDir("d");
  for (const std::string& name : refused) Tree.MakeFile("d/" + name);
  for (const std::string& name : kept) Tree.MakeFile("d/" + name);
  // These two come close to device names without being any: COM takes a single digit, and
  // "Console" only begins with "Con". Both must be renamed.
  Tree.MakeFile("d/ČOM10.txt");
  Tree.MakeFile("d/Čonsole.txt");
  TRenameOptions options = Options("d");
  options.RenameDir = false;
  PreviewThenRun(options);

  std::vector<std::string> expected = refused;
  expected.insert(expected.end(), kept.begin(), kept.end());
  expected.push_back("COM10.txt");
  expected.push_back("Console.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree.List("d"), expected);
  EXPECT_EQ(Engine.FileCount(), 2);
  const Rows rows = LogRows(Engine.Log());
  // Eight names are refused and give one failed row each; the three kept names must add none.
  EXPECT_EQ(
      std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.second == lkFailed; }),
      static_cast<long>(refused.size()));
}
