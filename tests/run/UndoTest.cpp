#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/JournalRecovery.h"
#include "engine/RunJournal.h"
#include "engine/Undo.h"
#include "platform/StateFile.h"
#include "tests/run/RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

class Undo : public RunFixture {
 protected:
  // Nested renamed directories, a name that is not UTF-8, a collision and
  // a refused name beside plain renames.
  void MakeTree() {
    Tree.MakeDir("Dovolená");
    Tree.MakeFile("Dovolená/Žluťoučký kůň.txt", "kůň");
    Tree.MakeFile("Dovolená/plain.txt", "plain");
    Tree.MakeDir("Dovolená/Čéšť");
    Tree.MakeDir("Dovolená/Čéšť/Ňůž");
    Tree.MakeFile("Dovolená/Čéšť/Ňůž/ě.txt", "deep");
    Tree.MakeDir("Dovolená/Москва");
    Tree.MakeFile("Dovolená/Москва/Красная площадь.jpg", "jpg");
    Tree.MakeFile("Dovolená/caf\xe9 \xe8\x61j.txt", "1250");  // "café čaj" in code page 1250
    Tree.MakeFile("Dovolená/a.txt", "taken");
    Tree.MakeFile("Dovolená/á.txt", "collides");
    Tree.MakeFile("Dovolená/Čon.txt", "refused");  // "Con.txt" is a device of Windows
  }

  std::string ReadJournalBytes() const {
    std::ifstream in(JournalPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  void WriteJournalBytes(const std::string& bytes) const {
    std::ofstream out(JournalPath(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  bool JournalExists() const {
    struct stat st;
    return ::stat(JournalPath().c_str(), &st) == 0;
  }
};

TEST_F(Undo, GivesBackEveryNameByteForByteWithItsInodeAndContent) {
  MakeTree();
  const Names before = Tree.Snapshot("");
  EXPECT_FALSE(LastRunToUndo());
  const auto started = std::chrono::system_clock::now();
  Engine.RunRename(Options("Dovolená"));
  ASSERT_EQ(Engine.FileCount(), 4);
  ASSERT_EQ(Engine.AdrCount(), 4);
  ASSERT_NE(Tree.Snapshot(""), before);

  struct stat st;
  ASSERT_EQ(::stat(JournalPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(State.At("Pelvan/Valtrin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::optional<TLastRun> last = LastRunToUndo();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->FileCount, 4);
  EXPECT_EQ(last->AdrCount, 4);
  EXPECT_LE(started - std::chrono::seconds(1), last->When);
  EXPECT_LE(last->When, std::chrono::system_clock::now());

  TRenameEngine undo;
  undo.UndoLastRun();
  EXPECT_EQ(undo.FileCount(), 4);
  EXPECT_EQ(undo.AdrCount(), 4);
  EXPECT_EQ(Tree.Snapshot(""), before);
  // Each under the path it has again, the chosen directory first, a
  // directory before its contents.
  const std::string dir = Tree.At("Dovolená");
  const Rows rows = LogRows(undo.Log());
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], (std::pair<std::string, TLogKind>{dir, lkDirRenamed}));
  auto at = [&](const std::string& path) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].first == dir + "/" + path) return i;
    return rows.size();
  };
  EXPECT_LT(at("Čéšť"), at("Čéšť/Ňůž"));
  EXPECT_LT(at("Čéšť/Ňůž"), at("Čéšť/Ňůž/ě.txt"));
  // The log shows a byte that is not UTF-8 as U+FFFD.
  EXPECT_LT(at("caf\xef\xbf\xbd \xef\xbf\xbd\x61j.txt"), rows.size());
  EXPECT_EQ(rows[at("Москва/Красная площадь.jpg")].second, lkFileRenamed);
  // Consumed: nothing is left to undo.
  EXPECT_FALSE(LastRunToUndo());
  EXPECT_FALSE(JournalExists());
  undo.UndoLastRun();
  EXPECT_EQ(undo.Log().Count(), 0u);
  EXPECT_EQ(Tree.Snapshot(""), before);
}

TEST_F(Undo, ARunThatRenamesNothingKeepsTheLastRunUndoable) {
  MakeTree();
  Engine.RunRename(Options("Dovolená"));
  Engine.RunRename(Options("Dovolena"));
  EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 0);
  ASSERT_TRUE(LastRunToUndo());
  EXPECT_EQ(LastRunToUndo()->FileCount, 4);
}

// A run killed before its first rename has renamed nothing: settling it,
// whether at the next start or by the undo itself, puts the journal of the
// run before it back, as a run that renames nothing does.
TEST_F(Undo, ARunKilledBeforeItsFirstRenameKeepsTheLastRunUndoable) {
#ifdef VALTRIN_SANITIZED
  GTEST_SKIP() << "killing runs is tested in the normal build";
#endif
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  for (const bool settledFirst : {true, false}) {
    SCOPED_TRACE(settledFirst ? "settled at the next start" : "settled by the undo");
    std::system(("rm -rf '" + Tree.At("") + "'/*").c_str());
    MakeTree();
    Tree.MakeDir("other");
    Tree.MakeFile("other/ř.txt", "r");
    const Names before = Tree.Snapshot("");
    Engine.RunRename(Options("Dovolená"));
    ASSERT_TRUE(KilledOnEntering(std::string(VALTRIN_RUN_DRIVER) + " '" + Tree.At("other") + "'",
                                 "renameat2", 1));
    if (settledFirst) {
      RecoverInterruptedRun();
      ASSERT_TRUE(LastRunToUndo());
      EXPECT_EQ(LastRunToUndo()->FileCount, 4);
    }
    Engine.UndoLastRun();
    EXPECT_EQ(Engine.FileCount(), 4);
    EXPECT_EQ(Tree.Snapshot(""), before);
  }
}

// The user deleted one renamed file, made a file under another's old name
// and put a new file in place of a third: those three are left alone and
// logged, nothing is overwritten, and they stay in the journal for another
// try.
TEST_F(Undo, LeavesAloneWhatTheUserChangedAndKeepsItForAnotherTry) {
  Tree.MakeDir("r");
  for (const char* name : {"á.txt", "é.txt", "í.txt", "ó.txt"})
    Tree.MakeFile("r/" + std::string(name), name);
  Engine.RunRename(Options("r"));
  ASSERT_EQ(Engine.FileCount(), 4);
  ASSERT_EQ(::unlink(Tree.At("r/a.txt").c_str()), 0);
  Tree.MakeFile("r/é.txt", "the user's own");
  ASSERT_EQ(::unlink(Tree.At("r/i.txt").c_str()), 0);
  Tree.MakeFile("r/i.txt", "another file");

  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount(), 1);
  const std::string r = Tree.At("r/");
  Rows rows = LogRows(Engine.Log());
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{{r + "a.txt", lkFailed},
                        {r + "e.txt", lkFailed},
                        {r + "i.txt", lkFailed},
                        {r + "ó.txt", lkFileRenamed}}));
  EXPECT_EQ(Tree.List("r"), (Names{"e.txt", "i.txt", "é.txt", "ó.txt"}));
  EXPECT_EQ(Tree.Read("r/é.txt"), "the user's own");
  EXPECT_EQ(Tree.Read("r/e.txt"), "é.txt");
  EXPECT_EQ(Tree.Read("r/i.txt"), "another file");
  ASSERT_TRUE(LastRunToUndo());
  EXPECT_EQ(LastRunToUndo()->FileCount, 3);

  // Once the way is free, the next try gives it back.
  ASSERT_EQ(::unlink(Tree.At("r/é.txt").c_str()), 0);
  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Tree.List("r"), (Names{"i.txt", "é.txt", "ó.txt"}));
  EXPECT_EQ(Tree.Read("r/é.txt"), "é.txt");
  EXPECT_EQ(LastRunToUndo()->FileCount, 2);
}

// Between the question (Read) and the undo, another copy of the program may
// run or undo: the undo gives back the run it told of, from that reading or
// from a new one, and nothing else: neither a newer run nobody was asked
// about, nor what is left of one another undo gave back in part.
TEST_F(Undo, GivesBackOnlyTheRunItToldOf) {
  struct Case {
    const char* Between;
    std::function<void()> Act;
    TStateFault Fault;
    Names R, Other;  // after the undo
    int Next;        // files the next reading tells of
  };
  const auto copyRuns = [&] {
    TRenameEngine copy;
    copy.RunRename(Options("other"));
    ASSERT_EQ(copy.FileCount(), 1);
  };
  const auto copyUndoes = [&] {
    TRenameEngine copy;
    copy.UndoLastRun();
  };
  const Case cases[] = {
      {"nothing", [] {}, TStateFault::None, {"á.txt", "é.txt", "í.txt"}, {"ř.txt"}, 0},
      {"the same journal written anew",
       [&] {
         const std::string copy = JournalPath() + ".copy";
         std::ofstream(copy, std::ios::binary) << ReadJournalBytes();
         ASSERT_EQ(::rename(copy.c_str(), JournalPath().c_str()), 0);
       },
       TStateFault::None,
       {"á.txt", "é.txt", "í.txt"},
       {"ř.txt"},
       0},
      {"a run of another copy",
       copyRuns,
       TStateFault::Changed,
       {"a.txt", "e.txt", "i.txt"},
       {"r.txt"},
       1},
      {"an undo of another copy that gave back a part",
       [&] {
         ASSERT_EQ(::unlink(Tree.At("r/a.txt").c_str()), 0);
         copyUndoes();
       },
       TStateFault::Changed,
       {"é.txt", "í.txt"},
       {"ř.txt"},
       1},
      {"an undo of another copy that gave back all",
       copyUndoes,
       TStateFault::Changed,
       {"á.txt", "é.txt", "í.txt"},
       {"ř.txt"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Between);
    std::system(
        ("rm -rf '" + Tree.At("r") + "' '" + Tree.At("other") + "' '" + State.At("Pelvan") + "'")
            .c_str());
    Tree.MakeDir("r");
    for (const char* name : {"á.txt", "é.txt", "í.txt"}) Tree.MakeFile("r/" + std::string(name));
    Tree.MakeDir("other");
    Tree.MakeFile("other/ř.txt");
    Engine.RunRename(Options("r"));
    TUndo undo;
    const std::optional<TLastRun> told = undo.Read();
    ASSERT_TRUE(told);
    ASSERT_EQ(told->FileCount, 3);
    c.Act();
    TRenameEngine front;
    front.UndoLastRun(undo);
    EXPECT_EQ(front.JournalFault(), c.Fault);
    EXPECT_EQ(front.FileCount(), c.Fault == TStateFault::None ? 3 : 0);
    EXPECT_EQ(Tree.List("r"), c.R);
    EXPECT_EQ(Tree.List("other"), c.Other);
    const std::optional<TLastRun> next = undo.Read();
    EXPECT_EQ(next ? next->FileCount : 0, c.Next);
  }
}

// Undo learns whether entries are still in place a little ahead of moving
// them. Over many entries in several directories, each changed one is left
// alone and each other one given back, whichever the entries around it.
TEST_F(Undo, GivesBackExactlyWhatIsLeftInPlaceAmongManyEntries) {
  Tree.MakeDir("r");
  std::vector<std::string> renamed;
  for (const char* dir : {"Ďas", "Čep", "Řeka"}) {
    Tree.MakeDir("r/" + std::string(dir));
    for (int i = 0; i < 150; ++i)
      Tree.MakeFile("r/" + std::string(dir) + "/ž" + std::to_string(i) + ".txt", std::to_string(i));
  }
  const Names before = Tree.Snapshot("");
  Engine.RunRename(Options("r"));
  ASSERT_EQ(Engine.FileCount(), 450);
  ASSERT_EQ(Engine.AdrCount(), 3);
  // Files deleted, and files put in the place of renamed ones.
  Names expected = before;
  int changed = 0;
  for (const char* dir : {"Das", "Cep", "Reka"}) {
    for (int i = 0; i < 150; i += 7, ++changed)
      ASSERT_EQ(
          ::unlink(Tree.At("r/" + std::string(dir) + "/z" + std::to_string(i) + ".txt").c_str()),
          0);
    for (int i = 5; i < 150; i += 11) {
      if (i % 7 == 0) continue;
      const std::string path = "r/" + std::string(dir) + "/z" + std::to_string(i) + ".txt";
      ASSERT_EQ(::unlink(Tree.At(path).c_str()), 0);
      Tree.MakeFile(path, "another file");
      ++changed;
    }
  }
  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount(), 450 - changed);
  EXPECT_EQ(Engine.AdrCount(), 3);
  int failed = 0;
  for (const auto& [text, kind] : LogRows(Engine.Log())) failed += kind == lkFailed;
  EXPECT_EQ(failed, changed);
  for (const char* dir : {"Ďas", "Čep", "Řeka"}) {
    const Names names = Tree.List("r/" + std::string(dir));
    for (int i = 0; i < 150; ++i) {
      const std::string number = std::to_string(i);
      const bool deleted = i % 7 == 0, replaced = !deleted && i % 11 == 5;
      EXPECT_EQ(std::count(names.begin(), names.end(), "ž" + number + ".txt"),
                deleted || replaced ? 0 : 1)
          << dir << " " << i;
      EXPECT_EQ(std::count(names.begin(), names.end(), "z" + number + ".txt"), replaced ? 1 : 0)
          << dir << " " << i;
    }
  }
}

// The plan takes inode numbers from the listing, which has no birth times:
// a file made after the plan under a renamed entry's name is another entry,
// even where the file system gave it the same inode number. The kernel
// stamps births from a clock coarser than the system's: a file made within
// moments of the plan is still told apart, one made before it is not.
TEST_F(Undo, AFileBornAfterThePlanIsAnotherEntryWhateverItsInodeNumber) {
  TDirectory dir;
  ASSERT_TRUE(dir.Open(U16(Tree.Path())));
  for (int i = 0; i < 120; ++i) {
    SCOPED_TRACE(i);
    const std::string before = "before" + std::to_string(i), later = "later" + std::to_string(i);
    Tree.MakeFile(before);
    const std::uint64_t plan = dir.BirthLimit();
    Tree.MakeFile(later);
    TJournalEntry entry;
    entry.SeenBy = plan;
    for (const auto& [name, bornAfter] : {std::pair(before, false), std::pair(later, true)}) {
      TEntryInfo info;
      ASSERT_TRUE(dir.Identify(name, info));
      if (info.Id.Birth == 0) GTEST_SKIP() << "this file system keeps no birth times";
      entry.Id = {info.Id.Volume, info.Id.Index, 0};
      EXPECT_EQ(IsEntryAt(dir, entry, name), !bornAfter) << name;
      entry.Id.Index += 1;
      EXPECT_FALSE(IsEntryAt(dir, entry, name));
    }
  }
}

namespace {

// The listing's inode number of each name of a directory, in the order the
// file system lists them.
std::vector<std::pair<std::string, ino_t>> ListedInodes(const std::string& path) {
  std::vector<std::pair<std::string, ino_t>> listed;
  DIR* dir = ::opendir(path.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
    if (entry->d_name[0] != '.') listed.emplace_back(entry->d_name, entry->d_ino);
  if (dir) ::closedir(dir);
  return listed;
}

// Right after each rename of an entry whose number is even, deletes the file
// under its new name and makes another there: ext4 gives the new file the
// inode number just freed, and its birth time comes from the coarse clock.
class Replacer : public TRunObserver {
 public:
  Replacer(const TRenameEngine& engine, const TTempTree& tree) : FEngine(engine), FTree(tree) {}
  void LogCleared() override {}
  void Tick() override {}
  void LogAppended(std::size_t index) override {
    if (FEngine.Log().Kind(index) != lkFileRenamed) return;
    const std::string old = EncodeName(FEngine.Log().Text(index));
    const int number = std::atoi(old.c_str() + old.find_last_of('/') + 3);  // past "ž"
    if (number % 2 != 0) return;
    const std::string name = "r/z" + std::to_string(number) + ".txt";
    ::unlink(FTree.At(name).c_str());
    FTree.MakeFile(name, "another file");
    Replaced.push_back(number);
  }
  std::vector<int> Replaced;

 private:
  const TRenameEngine& FEngine;
  const TTempTree& FTree;
};

}  // namespace

// A file made under a renamed entry's new name within moments of the rename
// is never given the old name, whatever inode number it was given; the
// entries born before the run, moments before, are given back. The entry
// listed first finds its new name taken: where the kernel stamps times
// finer once they were looked at, nothing in the directory is then stamped
// finer than the coarse clock before the files are made.
TEST_F(Undo, NeverGivesBackAFileMadeUnderTheNewNameRightAfterTheRename) {
  constexpr int kFiles = 160;
  Tree.MakeDir("r");
  for (int i = 0; i < kFiles; ++i) Tree.MakeFile("r/ž" + std::to_string(i) + ".txt", "renamed");
  const auto listed = ListedInodes(Tree.At("r"));
  const int first = std::atoi(listed.front().first.c_str() + 2);
  Tree.MakeFile("r/z" + std::to_string(first) + ".txt", "taken");
  Replacer replacer(Engine, Tree);
  Engine.RunRename(Options("r"), &replacer);
  ASSERT_EQ(Engine.FileCount(), kFiles - 1);
  int reused = 0;
  for (const int i : replacer.Replaced) {
    struct stat st;
    ::stat(Tree.At("r/z" + std::to_string(i) + ".txt").c_str(), &st);
    reused +=
        std::count(listed.begin(), listed.end(),
                   std::pair<std::string, ino_t>("ž" + std::to_string(i) + ".txt", st.st_ino));
  }
  RecordProperty("InodeNumbersGivenAgain", reused);
  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount(), kFiles - 1 - static_cast<int>(replacer.Replaced.size()));
  for (int i = 0; i < kFiles; ++i) {
    const std::string number = std::to_string(i);
    if (i % 2 == 0 && i != first) {
      EXPECT_EQ(Tree.Read("r/z" + number + ".txt"), "another file") << i;
      EXPECT_EQ(Tree.Read("r/ž" + number + ".txt"), "<missing>") << i;
    } else {
      EXPECT_EQ(Tree.Read("r/ž" + number + ".txt"), "renamed") << i;
    }
  }
}

// A renamed directory moved away by the user: its contents are not reached
// by the recorded path, so nothing of it is touched.
TEST_F(Undo, TouchesNothingInADirectoryThatIsNoLongerWhereTheRunPutIt) {
  Tree.MakeDir("r");
  Tree.MakeDir("r/Čaj");
  Tree.MakeFile("r/Čaj/č.txt", "c");
  Engine.RunRename(Options("r"));
  ASSERT_EQ(::rename(Tree.At("r/Caj").c_str(), Tree.At("r/Moved").c_str()), 0);
  Tree.MakeDir("r/Caj");  // another directory under the new name
  Tree.MakeFile("r/Caj/c.txt", "other");
  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), 0);
  EXPECT_EQ(Engine.Log().Count(), 2u);
  EXPECT_EQ(Tree.List("r"), (Names{"Caj", "Moved"}));
  EXPECT_EQ(Tree.List("r/Moved"), Names{"c.txt"});
  EXPECT_EQ(Tree.List("r/Caj"), Names{"c.txt"});
}

// Every shortening of the journal is read as far as it is whole. Once the
// last rename is planned, the records after it may be cut or damaged at
// any byte: undo still gives back exactly what took place, as the tree
// shows it.
TEST_F(Undo, AJournalCutOrDamagedAnywhereInItsLastRecordsIsReadWithoutHarm) {
  MakeTree();
  const Names before = Tree.Snapshot("");
  Engine.RunRename(Options("Dovolená"));
  const Names after = Tree.Snapshot("");
  const std::string whole = ReadJournalBytes();
  ASSERT_GT(whole.size(), 100u);
  // The prefixes of the whole journal, each read alone.
  std::size_t doneBefore = 0;
  std::size_t allPlanned = whole.size();
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    const std::optional<TJournal> read = ParseJournal(std::string_view(whole).substr(0, cut));
    if (!read) continue;
    EXPECT_GE(read->DoneOrder.size(), doneBefore) << cut;
    doneBefore = read->DoneOrder.size();
    for (const TJournalPlace& place : read->DoneOrder)
      ASSERT_LT(place.Entry, read->Dirs[place.Dir].Entries.size());
    std::size_t planned = 0;
    for (const TJournalDir& dir : read->Dirs) planned += dir.Entries.size();
    if (planned == 9) allPlanned = std::min(allPlanned, cut);  // with the collision
  }
  EXPECT_EQ(doneBefore, 8u);
  ASSERT_LT(allPlanned, whole.size());
  for (std::size_t at = allPlanned; at < whole.size(); ++at) {
    for (const bool damage : {false, true}) {
      SCOPED_TRACE(testing::Message() << (damage ? "damaged at " : "cut at ") << at);
      std::string bytes = whole;
      if (damage)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
      else
        bytes.resize(at);
      WriteJournalBytes(bytes);
      TRenameEngine undo;
      undo.UndoLastRun();
      ASSERT_EQ(Tree.Snapshot(""), before);
      Engine.RunRename(Options("Dovolená"));
      ASSERT_EQ(Tree.Snapshot(""), after);
    }
  }
}

// While another copy of the program holds the journal, its journal is
// neither settled nor undone: undo waits, and a stop ends the wait.
TEST_F(Undo, LeavesTheJournalOfARunningCopyAlone) {
  MakeTree();
  Engine.RunRename(Options("Dovolená"));
  const Names after = Tree.Snapshot("");
  std::string bytes = ReadJournalBytes();
  bytes.resize(bytes.size() - 20);  // no end: as if still running
  WriteJournalBytes(bytes);
  {
    TStateLock running;
    ASSERT_EQ(running.TryTake(kJournalLockName), TStateFault::None);
    EXPECT_EQ(RecoverInterruptedRun(), TStateFault::Busy);
    TWaitingObserver stopping;
    stopping.AtFifthTick = [&] { Engine.RequestStop(); };
    Engine.UndoLastRun(&stopping);
    EXPECT_EQ(Engine.JournalFault(), TStateFault::Busy);
    EXPECT_EQ(ReadJournalBytes(), bytes);
    EXPECT_EQ(Tree.Snapshot(""), after);
  }
  RecoverInterruptedRun();
  const std::optional<TJournal> settled = ReadJournal();
  ASSERT_TRUE(settled);
  EXPECT_TRUE(settled->Ended);
  EXPECT_EQ(settled->DoneOrder.size(), 8u);
}

// Killed on entering each rename, and on each write of the journal: the
// renames made before the kill are all undone, byte for byte.
TEST_F(Undo, GivesBackARunKilledAtAnyRename) {
#ifdef VALTRIN_SANITIZED
  GTEST_SKIP() << "killing runs is tested in the normal build";
#endif
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string run = std::string(VALTRIN_RUN_DRIVER) + " '" + Tree.At("Dovolená") + "'";
  for (const char* call : {"renameat2", "write"}) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << "killed on entering " << call << " #" << k);
      std::system(("rm -rf '" + Tree.At("Dovolená") + "' '" + Tree.At("Dovolena") + "'").c_str());
      MakeTree();
      const Names before = Tree.Snapshot("");
      const bool killed = KilledOnEntering(run, call, k);
      RecoverInterruptedRun();
      Engine.UndoLastRun();
      ASSERT_EQ(Tree.Snapshot(""), before);
      if (!killed) break;
    }
  }
}

// An undo killed at any rename or any write of the journal: what it gave
// back is no longer counted, and the next undo gives back the rest.
TEST_F(Undo, GoesOnAfterAnUndoKilledAtAnyStep) {
#ifdef VALTRIN_SANITIZED
  GTEST_SKIP() << "killing runs is tested in the normal build";
#endif
  if (std::system("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string undo = std::string(VALTRIN_RUN_DRIVER) + " --undo";
  for (const char* call : {"renameat2", "write", "rename", "unlink"}) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << "undo killed on entering " << call << " #" << k);
      std::system(("rm -rf '" + Tree.At("Dovolená") + "' '" + Tree.At("Dovolena") + "'").c_str());
      MakeTree();
      const Names before = Tree.Snapshot("");
      Engine.RunRename(Options("Dovolená"));
      const int renamed = Engine.FileCount() + Engine.AdrCount();
      const bool killed = KilledOnEntering(undo, call, k);
      RecoverInterruptedRun();
      const std::optional<TLastRun> left = LastRunToUndo();
      const int leftCount = left ? left->FileCount + left->AdrCount : 0;
      EXPECT_LE(leftCount, renamed);
      Engine.UndoLastRun();
      EXPECT_EQ(Engine.FileCount() + Engine.AdrCount(), leftCount);
      ASSERT_EQ(Tree.Snapshot(""), before);
      EXPECT_FALSE(JournalExists());
      if (!killed) break;
    }
  }
}
