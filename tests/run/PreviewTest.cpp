#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunJournal.h"
#include "tests/run/MountedFileSystem.h"
#include "tests/run/RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

class Preview : public RunFixture {};

TEST_F(Preview, ForetellsEachNewNameAndWhyARenameWouldFail) {
  // A table row makes a name of 100 bytes one of 400, longer than ext4 holds.
  const std::string longName(100, 'w'), longNewName(400, 'w');
  Tree.MakeDir("Dovolená");
  for (const std::string name : {"č.txt", "c.txt", "ďábel.txt", "Čon", "•Fotky", "Тест Ъ"})
    Tree.MakeFile("Dovolená/" + name);
  Tree.MakeFile("Dovolená/" + longName);
  Tree.MakeDir("Dovolená/ž");
  Tree.MakeFile("Dovolená/ž/ř.txt");
  const Names before = Tree.ListAll();
  TRenameOptions options = Options("Dovolená");
  options.Table.push_back(u"w=wwww");
  Engine.RunPreview(options);

  EXPECT_EQ(Tree.ListAll(), before);
  EXPECT_EQ(Engine.FileCount(), 2);
  EXPECT_EQ(Engine.AdrCount(), 2);
  const std::string dir = Tree.At("Dovolená");
  const Rows rows = LogRows(Engine.Log());
  Rows sorted = rows,
       expected = {
           {dir + " → Dovolena", lkDirRenamed},
           {dir + "/č.txt → c.txt (název už existuje)", lkFailed},
           {dir + "/ďábel.txt → dabel.txt", lkFileRenamed},
           {dir + "/Čon → Con (vyhrazený název zařízení Windows)", lkFailed},
           {dir + "/•Fotky → .Fotky (tečka na začátku by položku skryla)", lkFailed},
           {dir + "/Тест Ъ → Test  (název končí tečkou nebo mezerou)", lkFailed},
           {dir + "/" + longName + " → " + longNewName + " (název je příliš dlouhý)", lkFailed},
           {dir + "/ž → z", lkDirRenamed},
           {dir + "/ž/ř.txt → r.txt", lkFileRenamed},
       };
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  // Contents before their directory, the chosen directory last of all.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().first, dir + " → Dovolena");
  const auto at = [&](const std::string& text) {
    return std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == text; });
  };
  EXPECT_LT(at(dir + "/ž/ř.txt → r.txt"), at(dir + "/ž → z"));

  PreviewThenRun(options);
}

// Within one directory, a rename foretold earlier takes a name or frees one
// for the renames after it, in whatever order the directory lists them.
TEST_F(Preview, KeepsTrackOfNamesTakenAndFreedByEarlierRenames) {
  struct Case {
    const char* What;
    Names Files;
    std::vector<std::u16string> Table;
    bool ToUpperCase, ToLowerCase;
  };
  const Case cases[] = {
      {"one frees the name the other takes", {"c.txt", "č.txt", "ć.txt"}, {u"c=d"}, false, false},
      {"three take one name", {"č.txt", "ć.txt", "ĉ.txt"}, {}, false, false},
      {"letter case: both spellings become one", {"Ab.txt", "aB.TXT", "ab.TXT"}, {}, false, true},
      {"letter case: the other spelling is there",
       {"abc.txt", "ABC.TXT", "Abc.Txt"},
       {},
       true,
       false},
      {"a chain through names that are taken",
       {"a", "b", "c", "á", "ä"},
       {u"a=b", u"b=c"},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TTempTree tree;
    tree.MakeDir("r");
    for (const std::string& name : c.Files) tree.MakeFile("r/" + name, name);
    TRenameOptions options = Options("");
    options.Path = U16(tree.At("r"));
    if (!c.Table.empty()) options.Table = c.Table;
    options.ToUpperCase = c.ToUpperCase;
    options.ToLowerCase = c.ToLowerCase;
    PreviewThenRun(options);
  }
}

TEST_F(Preview, StopsLikeTheRun) {
  Tree.MakeDir("r");
  for (int i = 0; i < 10; ++i) Tree.MakeFile("r/č" + std::to_string(i));
  class StopAtThird : public TRunObserver {
   public:
    explicit StopAtThird(TRenameEngine& engine) : FEngine(engine) {}
    void LogCleared() override {}
    void LogAppended(std::size_t) override {}
    void Tick() override {
      if (++FTicks == 3) FEngine.RequestStop();
    }

   private:
    TRenameEngine& FEngine;
    int FTicks = 0;
  } observer(Engine);
  Engine.RunPreview(Options("r"), &observer);

  EXPECT_TRUE(Engine.Stopped());
  EXPECT_EQ(Engine.FileCount(), 2);
  EXPECT_EQ(Engine.Log().Count(), 2u);
}

// Directories this process may not write to or read: every rename in the
// first would fail, nothing in the second can be renamed, and the preview
// says so as the run logs it.
TEST_F(Preview, ForetellsWhatPermissionsForbid) {
  struct Case {
    const char* What;
    mode_t Mode;
    std::string Foretold;
  };
  const Case cases[] = {
      {"read only", 0555, "r/zamčená/č.txt → c.txt (do složky nelze zapisovat)"},
      {"unreadable", 0000, "r/zamčená (složku nelze přečíst)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TTempTree tree;
    tree.MakeDir("r");
    tree.MakeDir("r/zamčená");
    tree.MakeFile("r/zamčená/č.txt");
    tree.MakeFile("r/ž.txt");
    TRenameOptions options = Options("");
    options.Path = U16(tree.At("r"));
    options.RenameDir = false;
    // Root may read and write anywhere: the preview and the run go as
    // another user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!DropRootKeepingTree(tree) || ::chmod(tree.At("r/zamčená").c_str(), c.Mode) != 0)
        ::_exit(2);
      Engine.RunPreview(options);
      const Rows rows = LogRows(Engine.Log());
      EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair{tree.At(c.Foretold), lkFailed}),
                rows.end());
      PreviewThenRun(options);
      ::chmod(tree.At("r/zamčená").c_str(), 0755);
      ::_exit(HasFailure() || Engine.FileCount() != 1 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0) << "the preview did not foretell the failure, or the run disagreed";
    EXPECT_EQ(tree.List("r/zamčená"), Names{"č.txt"});
  }
}

// A directory where another file system is mounted is never renamed
// (EBUSY); what lies in it is, as anywhere.
TEST_F(Preview, ForetellsThatAMountPointKeepsItsName) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  Tree.MakeDir("r");
  Tree.MakeDir("r/čm");
  if (!Succeeds("mount -t tmpfs valtrin-test " + Tree.At("r/čm")))
    GTEST_SKIP() << "cannot mount a tmpfs here";
  Tree.MakeFile("r/čm/ž.txt");
  Engine.RunPreview(Options("r"));
  const Rows rows = LogRows(Engine.Log());
  PreviewThenRun(Options("r"));
  Succeeds("umount " + Tree.At("r/čm"));
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      std::pair{Tree.At("r/čm → cm (složka je přípojný bod)"), lkFailed}),
            rows.end());
  EXPECT_EQ(Engine.FileCount(), 1);
}

// The journal keeps the last run for undoing it: a preview is no run, and
// must leave it as it was.
TEST_F(Preview, LeavesTheJournalOfTheLastRunAsItWas) {
  Tree.MakeDir("run");
  Tree.MakeFile("run/č.txt");
  Tree.MakeFile("run/ř.txt");
  Tree.MakeDir("preview");
  Tree.MakeFile("preview/ž.txt");
  Engine.RunRename(Options("run"));
  const std::optional<TLastRun> before = LastRunToUndo();

  Engine.RunPreview(Options("preview"));
  const std::optional<TLastRun> after = LastRunToUndo();
  ASSERT_TRUE(before);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->FileCount, before->FileCount);
  EXPECT_EQ(after->AdrCount, before->AdrCount);
  EXPECT_EQ(after->When, before->When);
}
