#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunJournal.h"
#include "tests/run/RunFixture.h"

using Names = std::vector<std::string>;

namespace {

// Sets the time of the last change of `path` to that of `like`, or to
// `seconds` before now.
void SetModified(const std::string& path, const std::string& like, int seconds = 0) {
  struct stat st;
  struct timespec times[2];
  if (like.empty()) {
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= seconds;
  } else {
    ASSERT_EQ(::stat(like.c_str(), &st), 0);
    times[1] = st.st_mtim;
  }
  times[0] = times[1];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

// A run killed between a step and its record leaves the journal with the
// step's intent alone: the entry "old" was about to get "new" by a
// reservation or a hard link. Recovery removes what is at "new" only where
// it is surely what the step made; anything else there is another's.
class Recovery : public RunFixture {
 protected:
  // The journal of a run killed right after `kind` for "old" → "new".
  void WriteKilledJournal(TRecordKind kind) const {
    TRecordWriter out;
    StartJournalOfOne(out, "old", "new", "old");
    out.Begin(kind);
    out.U32(0);
    out.U32(0);
    out.Name("new");
    if (kind == TRecordKind::Reserving) out.U64(Nanoseconds(std::chrono::system_clock::now()));
    out.End();
    std::filesystem::create_directories(State.At("Pelvan/Valtrin"));
    std::ofstream(JournalPath(), std::ios::binary) << out.Bytes();
  }
};

TEST_F(Recovery, RemovesOnlyWhatTheKilledStepSurelyMade) {
  struct Case {
    const char* What;
    TRecordKind Step;
    void (*Make)(const TTempTree& tree);
    bool Removed;
  };
  const Case cases[] = {
      {"an empty file made for the reservation", TRecordKind::Reserving,
       [](const TTempTree& tree) { tree.MakeFile("d/new"); }, true},
      {"an empty file made before the run", TRecordKind::Reserving,
       [](const TTempTree& tree) {
         tree.MakeFile("d/new");
         SetModified(tree.At("d/new"), "", 10);
       },
       false},
      {"a file with something in it", TRecordKind::Reserving,
       [](const TTempTree& tree) { tree.MakeFile("d/new", "y"); }, false},
      {"a directory where a file was reserved", TRecordKind::Reserving,
       [](const TTempTree& tree) { tree.MakeDir("d/new"); }, false},
      // Where the file system numbers each name apart and shows no second
      // link (sshfs), a link looks like this.
      {"a file alike to the entry in all", TRecordKind::Linking,
       [](const TTempTree& tree) {
         tree.MakeFile("d/new", "content");
         SetModified(tree.At("d/new"), tree.At("d/old"));
       },
       true},
      {"a file that differs from the entry in one byte", TRecordKind::Linking,
       [](const TTempTree& tree) {
         tree.MakeFile("d/new", "contenT");
         SetModified(tree.At("d/new"), tree.At("d/old"));
       },
       false},
      {"a file changed at another time", TRecordKind::Linking,
       [](const TTempTree& tree) {
         tree.MakeFile("d/new", "content");
         SetModified(tree.At("d/new"), "", 10);
       },
       false},
      {"a file of another mode", TRecordKind::Linking,
       [](const TTempTree& tree) {
         tree.MakeFile("d/new", "content");
         ::chmod(tree.At("d/new").c_str(), 0600);
         SetModified(tree.At("d/new"), tree.At("d/old"));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(("rm -rf " + Tree.At("d")).c_str());
    Tree.MakeDir("d");
    Tree.MakeFile("d/old", "content");
    ::chmod(Tree.At("d/old").c_str(), 0644);
    WriteKilledJournal(c.Step);
    c.Make(Tree);
    const std::string before = Tree.Read("d/new");
    RecoverInterruptedRun();
    EXPECT_EQ(Tree.Read("d/old"), "content");
    EXPECT_EQ(Tree.List("d"), c.Removed ? Names{"old"} : (Names{"new", "old"}));
    EXPECT_EQ(Tree.Read("d/new"), c.Removed ? "<missing>" : before);
    // The entry keeps its old name and is not counted renamed.
    EXPECT_FALSE(LastRunToUndo());
  }
}

// "ž.txt" and "z.txt" are two names of one file that the user made; the run
// plans to rename the one to the other and is refused. Killed at any write
// of its journal, it has moved nothing of the file: settling leaves both
// names.
TEST_F(Recovery, LeavesAHardLinkTheUserMade) {
#ifdef VALTRIN_SANITIZED
  GTEST_SKIP() << "killing runs is tested in the normal build";
#endif
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  for (int k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "killed on entering write #" << k);
    std::system(("rm -rf " + Tree.At("d")).c_str());
    Tree.MakeDir("d");
    Tree.MakeFile("d/ž.txt", "mine");
    ASSERT_EQ(::link(Tree.At("d/ž.txt").c_str(), Tree.At("d/z.txt").c_str()), 0);
    const bool killed =
        KilledOnEntering(std::string(VALTRIN_RUN_DRIVER) + " '" + Tree.At("d") + "'", "write", k);
    RecoverInterruptedRun();
    EXPECT_EQ(Tree.List("d"), (Names{"z.txt", "ž.txt"}));
    EXPECT_EQ(Tree.Read("d/ž.txt"), "mine");
    EXPECT_FALSE(LastRunToUndo());
    if (!killed) break;
  }
}
