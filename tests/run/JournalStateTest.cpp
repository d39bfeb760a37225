// The journal's place attacked: other kinds of files under its names,
// another user's directory or journal, names that lead out of their
// directory, a journal too large or not a journal, another copy holding
// the lock, and a journal that cannot be written midway.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunJournal.h"
#include "platform/StateFile.h"
#include "tests/run/RunFixture.h"

using Names = std::vector<std::string>;

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

class JournalState : public RunFixture {
 protected:
  std::string StateAt(const std::string& name) const { return State.At("Pelvan/Valtrin/" + name); }

  // How many entries bear another name than in `before` (a snapshot).
  int RenamedBetween(const Names& before) const {
    const auto names = [](const Names& snapshot) {
      std::map<std::string, std::string> byInode;
      for (const std::string& line : snapshot) {
        std::istringstream fields(line);
        std::string path, inode;
        fields >> path >> inode;
        byInode[inode] = path.substr(path.rfind('/') + 1);
      }
      return byInode;
    };
    const auto was = names(before), is = names(Tree.Snapshot(""));
    int renamed = 0;
    for (const auto& [inode, name] : is) renamed += was.at(inode) != name;
    return renamed;
  }

  void MakeStateDirectory() const {
    std::filesystem::create_directories(StateAt(""));
    ::chmod(StateAt("").c_str(), 0700);
  }

  // A tree of two renamed files in a renamed directory.
  void MakeTree() const {
    Tree.MakeDir("r");
    Tree.MakeDir("r/Čaj");
    Tree.MakeFile("r/Čaj/é.txt", "e");
    Tree.MakeFile("r/á.txt", "a");
  }

  // A journal of one renamed entry of Tree/d, recorded as `oldName` →
  // `newName` with the identity of what Tree/d/`at` is.
  void WriteJournalOf(const std::string& oldName, const std::string& newName,
                      const std::string& at) const {
    TRecordWriter out;
    StartJournalOfOne(out, oldName, newName, at);
    WriteDone(out, {0, 0});
    out.Begin(TRecordKind::End);
    out.End();
    MakeStateDirectory();
    std::ofstream(JournalPath(), std::ios::binary | std::ios::trunc) << out.Bytes();
  }
};

// A pipe, a directory or a link under a state file's name: nothing waits
// on it, and a run that cannot keep its journal because of it asks before
// it renames anything; "no" leaves the tree as it was.
TEST_F(JournalState, OtherKindsOfFilesAtTheStateNamesNeitherBlockNorPassUnasked) {
  struct Case {
    const char* Name;
    void (*Make)(const std::string& path);
    bool Asked;
  };
  const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
  const auto directory = [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); };
  const auto link = [](const std::string& path) {
    ASSERT_EQ(::symlink("/tmp/valtrin-elsewhere", path.c_str()), 0);
  };
  const Case cases[] = {
      {"last-run.journal.new", fifo, false}, {"last-run.journal.new", directory, true},
      {"last-run.journal.new", link, false}, {"last-run.journal", fifo, false},
      {"last-run.lock", fifo, true},         {"last-run.lock", directory, true},
      {"last-run.lock", link, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::system(("rm -rf '" + Tree.At("r") + "' '" + StateAt("") + "'").c_str());
    MakeTree();
    MakeStateDirectory();
    c.Make(StateAt(c.Name));
    const Names before = Tree.Snapshot("");
    for (const bool goOn : {false, true}) {
      TWaitingObserver observer;
      observer.GoOn = goOn;
      Engine.RunRename(Options("r"), &observer);
      if (!c.Asked) {
        EXPECT_TRUE(observer.Asked.empty());
        EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 3);
        ASSERT_TRUE(LastRunToUndo());
        Engine.UndoLastRun();
        EXPECT_EQ(Tree.Snapshot(""), before);
        continue;
      }
      EXPECT_EQ(observer.Asked, std::vector<TStateFault>{TStateFault::NotAFile});
      EXPECT_EQ(Engine.JournalFault(), TStateFault::NotAFile);
      EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), goOn ? 3 : 0);
      EXPECT_EQ(Tree.Snapshot("") == before, !goOn);
      EXPECT_FALSE(LastRunToUndo());
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/valtrin-elsewhere"));
  }
}

// A state directory or a journal of another user, or one that others may
// write in, is not obeyed: nothing is settled or given back, undo says why,
// and a run that cannot keep its journal there asks first.
TEST_F(JournalState, AStateDirectoryOrJournalThatIsNotTheUsersOwnIsRefused) {
  struct Case {
    const char* What;
    const char* Path;  // in the state directory
    bool Owner;        // given to another user, or opened to others
    bool RunAsked;
    TStateFault Fault;
  };
  const Case cases[] = {
      {"directory of another user", "", true, true, TStateFault::NotOwned},
      {"directory writable by its group", "", false, true, TStateFault::OpenToOthers},
      {"journal of another user", "last-run.journal", true, false, TStateFault::NotOwned},
      {"journal writable by others", "last-run.journal", false, false, TStateFault::OpenToOthers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::system(
        ("rm -rf '" + Tree.At("r") + "' '" + Tree.At("s") + "' '" + StateAt("") + "'").c_str());
    MakeTree();
    Tree.MakeDir("s");
    Tree.MakeFile("s/ú.txt", "u");
    Engine.RunRename(Options("r"));
    ASSERT_EQ(Engine.FileCount() + Engine.AdrCount(), 3);
    const Names renamed = Tree.Snapshot("");
    if (c.Owner)
      ASSERT_EQ(::chown(StateAt(c.Path).c_str(), kNobody, kNobody), 0);
    else
      ASSERT_EQ(::chmod(StateAt(c.Path).c_str(), *c.Path ? 0620 : 0770), 0);
    if (::geteuid() != 0 && c.Owner) GTEST_SKIP() << "giving a file away takes root";

    TStateFault why = TStateFault::None;
    EXPECT_FALSE(LastRunToUndo(&why));
    EXPECT_EQ(why, c.Fault);
    RecoverInterruptedRun();
    Engine.UndoLastRun();
    EXPECT_EQ(Engine.JournalFault(), c.Fault);
    EXPECT_EQ(Tree.Snapshot(""), renamed);

    TWaitingObserver observer;
    Engine.RunRename(Options("s"), &observer);
    EXPECT_EQ(observer.Asked,
              c.RunAsked ? std::vector<TStateFault>{c.Fault} : std::vector<TStateFault>{});
    EXPECT_EQ(Tree.List("s"), c.RunAsked ? Names{"ú.txt"} : Names{"u.txt"});
  }
}

// A name that is no name of an entry, or leads out of its directory, makes
// its record damaged: nothing is counted or given back by it, and nothing
// outside the directory is touched.
TEST_F(JournalState, ARecordedNameThatLeadsElsewhereIsADamagedRecord) {
  struct Case {
    std::string Old, New, At;
  };
  const Case cases[] = {
      {"../escaped", "new", "new"},         // the entry would go out of d
      {"old", "../outside", "../outside"},  // a file outside would come in
      {"sub/x", "new", "new"},
      {".", "new", "new"},
      {"..", "new", "new"},
      {std::string("a\0b", 3), "new", "new"},
      {"", "new", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Old + " → " + c.New);
    std::system(
        ("rm -rf '" + Tree.At("d") + "' '" + Tree.At("outside") + "' '" + Tree.At("escaped") + "'")
            .c_str());
    Tree.MakeDir("d");
    Tree.MakeDir("d/sub");
    Tree.MakeFile("d/new", "new");
    Tree.MakeFile("outside", "outside");
    WriteJournalOf(c.Old, c.New, c.At);
    const Names before = Tree.Snapshot("");
    EXPECT_FALSE(LastRunToUndo());
    RecoverInterruptedRun();
    Engine.UndoLastRun();
    EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 0);
    EXPECT_EQ(Tree.Snapshot(""), before);
  }
}

// A journal of a terabyte (sparse) or one that is no journal at all is set
// aside, once, wherever it is first met; the program goes on without it.
TEST_F(JournalState, AJournalTooLargeOrMalformedIsSetAsideAndTheProgramGoesOn) {
  struct Case {
    const char* What;
    void (*Make)(const std::string& path);
    TStateFault Fault;
  };
  const Case cases[] = {
      {"a terabyte",
       [](const std::string& path) {
         std::ofstream(path).put('x');
         ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
       },
       TStateFault::TooLarge},
      {"no journal", [](const std::string& path) { std::ofstream(path) << "no journal at all"; },
       TStateFault::Damaged},
  };
  enum class TMet { Recovery, LastRun, Undo, Run };
  for (const Case& c : cases) {
    for (const TMet met : {TMet::Recovery, TMet::LastRun, TMet::Undo, TMet::Run}) {
      SCOPED_TRACE(testing::Message() << c.What << ", met by " << static_cast<int>(met));
      std::system(("rm -rf '" + Tree.At("r") + "' '" + StateAt("") + "'").c_str());
      MakeTree();
      MakeStateDirectory();
      c.Make(JournalPath());
      struct stat st;
      ASSERT_EQ(::stat(JournalPath().c_str(), &st), 0);
      TStateFault why = TStateFault::None;
      switch (met) {
        case TMet::Recovery:
          why = RecoverInterruptedRun();
          break;
        case TMet::LastRun:
          EXPECT_FALSE(LastRunToUndo(&why));
          break;
        case TMet::Undo:
          Engine.UndoLastRun();
          why = Engine.JournalFault();
          break;
        case TMet::Run:
          Engine.RunRename(Options("r"));
          EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 3);
          why = c.Fault;
          break;
      }
      EXPECT_EQ(why, c.Fault);
      struct stat aside;
      ASSERT_EQ(::stat(StateAt(kSetAsideJournalName).c_str(), &aside), 0);
      EXPECT_EQ(aside.st_ino, st.st_ino);
      EXPECT_EQ(RecoverInterruptedRun(),
                met == TMet::Run ? TStateFault::None : TStateFault::Missing);
    }
  }
}

// Undo waits while another copy of the program holds the lock, and gives
// everything back once it is let go.
TEST_F(JournalState, UndoWaitsForAnotherCopyOfTheProgram) {
  MakeTree();
  const Names before = Tree.Snapshot("");
  Engine.RunRename(Options("r"));
  TStateLock running;
  ASSERT_EQ(running.TryTake(kJournalLockName), TStateFault::None);
  TWaitingObserver observer;
  observer.AtFifthTick = [&] { running.Release(); };
  Engine.UndoLastRun(&observer);
  EXPECT_EQ(Engine.JournalFault(), TStateFault::None);
  EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 3);
  EXPECT_EQ(Tree.Snapshot(""), before);
}

// A state directory that became read-only, and a journal too: the undo
// gives back all, but cannot remove the journal, which then tells of
// nothing to give back or of the run again. The undo after it gives back
// nothing and says why.
TEST_F(JournalState, AnUndoAfterOneThatCouldNotRemoveTheJournalSaysWhy) {
  for (const bool journalReadOnly : {false, true}) {
    SCOPED_TRACE(journalReadOnly ? "the journal read-only too" : "the directory read-only");
    std::system(("rm -rf '" + Tree.At("r") + "' '" + StateAt("") + "'").c_str());
    MakeTree();
    const Names before = Tree.Snapshot("");
    // Root may write anywhere: the run and the undos go as another user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!DropRootKeepingTree(Tree)) ::_exit(2);
      Engine.RunRename(Options("r"));
      if ((journalReadOnly && ::chmod(JournalPath().c_str(), 0400) != 0) ||
          ::chmod(StateAt("").c_str(), 0500) != 0)
        ::_exit(3);
      Engine.UndoLastRun();
      if (Engine.FileCount() + Engine.AdrCount() != 3 || Engine.JournalFault() != TStateFault::None)
        ::_exit(4);
      Engine.UndoLastRun();
      ::_exit(Engine.JournalFault() == TStateFault::Spent ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(StateAt("").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not another user, 3: no chmod, 4: not all given "
                                         "back, 5: the second undo gave no reason";
    EXPECT_EQ(Tree.Snapshot(""), before);
  }
}

// The state's file system full from the k-th write of the journal on: the
// run stops after the entry at hand, and undo gives back all it renamed.
TEST_F(JournalState, ARunWhoseJournalCannotBeWrittenStopsSoThatAllItRenamedIsGivenBack) {
#ifdef VALTRIN_SANITIZED
  GTEST_SKIP() << "runs under strace are tested in the normal build";
#endif
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  MakeTree();
  for (int i = 0; i < 40; ++i)
    Tree.MakeFile("r/Čaj/ž" + std::to_string(i) + ".txt", std::to_string(i));
  const std::string run = std::string(VALTRIN_RUN_DRIVER) + " '" + Tree.At("r") + "'";
  for (int k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "writes failing from #" << k);
    const Names before = Tree.Snapshot("");
    const int status = std::system(("strace -f -qq -o /dev/null -e trace=write -e inject=write:"
                                    "error=ENOSPC:when=" +
                                    std::to_string(k) + "+ " + run)
                                       .c_str());
    ASSERT_EQ(status, 0);
    std::string bytes;
    const bool whole = ReadJournalBytes(bytes) == TStateFault::None && EndsWhole(bytes);
    // All it renamed is offered, before anything else settles the journal.
    const std::optional<TLastRun> offered = LastRunToUndo();
    EXPECT_EQ(offered ? offered->FileCount + offered->AdrCount : 0, RenamedBetween(before));
    RecoverInterruptedRun();
    Engine.UndoLastRun();
    ASSERT_EQ(Tree.Snapshot(""), before);
    if (whole) break;
  }
}
