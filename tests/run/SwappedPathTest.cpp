#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/run/RunFixture.h"

using Names = std::vector<std::string>;

namespace {

// Swaps a directory on the chosen path for a link to `outside`, as its
// owner, an ordinary user, may do while root renames: the directory itself
// goes on under `moved`.
bool SwapForLink(const TTempTree& tree, const std::string& dir, const std::string& moved,
                 const std::string& outside) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool swapped = DropRootKeepingTree(tree) &&
                         ::rename(tree.At(dir).c_str(), tree.At(moved).c_str()) == 0 &&
                         ::symlink(outside.c_str(), tree.At(dir).c_str()) == 0;
    ::_exit(swapped ? 0 : 1);
  }
  int status = 1;
  return child > 0 && ::waitpid(child, &status, 0) == child && status == 0;
}

// Does `swap` once: as the run begins (its log cleared) or at its first
// entry.
class Swapper : public TRunObserver {
 public:
  Swapper(bool atStart, std::function<bool()> swap) : FAtStart(atStart), FSwap(std::move(swap)) {}
  void LogCleared() override {
    if (FAtStart) Swap();
  }
  void LogAppended(std::size_t) override {}
  void Tick() override { Swap(); }
  bool Swapped = false;

 private:
  void Swap() {
    if (!FDone) Swapped = FSwap();
    FDone = true;
  }
  bool FAtStart;
  std::function<bool()> FSwap;
  bool FDone = false;
};

}  // namespace

// Root renames a tree an ordinary user owns; the user swaps a directory on
// the chosen path for a link to root's own directory of the same layout.
// The run acts only on what the chosen path named as it began: root's
// directory is never touched.
class SwappedPath : public RunFixture {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "the attack is on a run as root";
    Tree.MakeDir("u");
    Tree.MakeDir("u/p");
    Tree.MakeDir("u/p/čd");
    Tree.MakeFile("u/p/čd/ž.txt", "user");
    Outside.MakeDir("p");
    Outside.MakeDir("p/čd");
    Outside.MakeFile("p/čd/ž.txt", "root");
  }

  TTempTree Outside;
};

// The chosen directory itself, after the run began and before the walk: the
// walk goes on in the directory opened, and the link keeps its name.
TEST_F(SwappedPath, TheChosenDirectorySwappedAsTheRunBegins) {
  Swapper swapper(true,
                  [&] { return SwapForLink(Tree, "u/p/čd", "u/p/real", Outside.At("p/čd")); });
  Engine.RunRename(Options("u/p/čd"), &swapper);

  ASSERT_TRUE(swapper.Swapped);
  EXPECT_EQ(Outside.ListAll(), (Names{"p", "p/čd", "p/čd/ž.txt"}));
  EXPECT_EQ(Tree.ListAll(), (Names{"u", "u/p", "u/p/real", "u/p/real/z.txt", "u/p/čd"}));
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), 0);
}

// Its parent, during the walk: the chosen directory is renamed where it is
// now, through the parent held since the start.
TEST_F(SwappedPath, TheParentSwappedDuringTheWalk) {
  Swapper swapper(false, [&] { return SwapForLink(Tree, "u/p", "u/moved", Outside.At("p")); });
  Engine.RunRename(Options("u/p/čd"), &swapper);

  ASSERT_TRUE(swapper.Swapped);
  EXPECT_EQ(Outside.ListAll(), (Names{"p", "p/čd", "p/čd/ž.txt"}));
  EXPECT_EQ(Tree.ListAll(), (Names{"u", "u/moved", "u/moved/cd", "u/moved/cd/z.txt", "u/p"}));
  EXPECT_EQ(Engine.AdrCount(), 1);
}

// Undo finds each directory again only where it is the very one the run
// renamed in: a parent swapped for a link to a directory of the renamed
// layout leads it nowhere.
TEST_F(SwappedPath, UndoAfterTheParentWasSwapped) {
  Engine.RunRename(Options("u/p/čd"));
  ASSERT_EQ(Tree.ListAll(), (Names{"u", "u/p", "u/p/cd", "u/p/cd/z.txt"}));
  Outside.MakeDir("q");
  Outside.MakeDir("q/cd");
  Outside.MakeFile("q/cd/z.txt", "root");
  ASSERT_TRUE(SwapForLink(Tree, "u/p", "u/moved", Outside.At("q")));
  Engine.UndoLastRun();

  EXPECT_EQ(Outside.ListAll(), (Names{"p", "p/čd", "p/čd/ž.txt", "q", "q/cd", "q/cd/z.txt"}));
  EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 0);
}
