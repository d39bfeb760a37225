#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunJournal.h"
#include "tests/run/MountedFileSystem.h"
#include "tests/run/RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

// A run on each file system that people rename on besides the native Linux
// ones: FAT and exFAT cards and sticks, NTFS disks, shares. None of them has
// the rename flag that refuses to replace; FAT, exFAT and NTFS with
// ignore_case fold letter case.
class Mounted : public RunFixture, public ::testing::WithParamInterface<TFileSystemKind> {
 protected:
  void SetUp() override {
    FFileSystem = std::make_unique<TMountedFileSystem>(GetParam(), Tree);
    if (!FFileSystem->WhyNot().empty()) GTEST_SKIP() << FFileSystem->WhyNot();
  }
  void TearDown() override { FFileSystem.reset(); }

  bool Folds() const { return FoldsCase(GetParam()); }

  std::unique_ptr<TMountedFileSystem> FFileSystem;
};

INSTANTIATE_TEST_SUITE_P(OnEveryFileSystem, Mounted, ::testing::ValuesIn(AllFileSystemKinds()),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST_P(Mounted, ChangesLetterCaseOnly) {
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/abc.txt", "abc");
  Tree.MakeDir("mnt/r/sub");
  Tree.MakeFile("mnt/r/sub/in", "in");
  TRenameOptions options = Options("mnt/r");
  options.ToUpperCase = true;
  PreviewThenRun(options);

  // A directory that fusefat renames loses its contents: there directories
  // keep their names, and the failures are logged.
  const bool fat = GetParam() == TFileSystemKind::Fat;
  const std::string r = fat ? "r" : "R", sub = fat ? "sub" : "SUB";
  EXPECT_EQ(Engine.FileCount(), 2);
  EXPECT_EQ(Engine.AdrCount(), fat ? 0 : 2);
  EXPECT_EQ(Engine.Log().Count(), 4u);
  ASSERT_TRUE(FFileSystem->ShowStoredNames());
  EXPECT_EQ(Tree.List("mnt"), Names{r});
  EXPECT_EQ(Tree.List("mnt/" + r), (Names{"ABC.TXT", sub}));
  EXPECT_EQ(Tree.List("mnt/" + r + "/" + sub), Names{"IN"});
  EXPECT_EQ(Tree.Read("mnt/" + r + "/ABC.TXT"), "abc");
  EXPECT_EQ(Tree.Read("mnt/" + r + "/" + sub + "/IN"), "in");
}

// fusefat takes ASCII names only, so table rows stand in for the letters
// that lose their marks.
TEST_P(Mounted, NeverReplacesAnExistingEntry) {
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/q.txt", "q");
  Tree.MakeFile("mnt/r/c.txt", "plain");
  Tree.MakeFile("mnt/r/w.txt", "w");
  Tree.MakeFile("mnt/r/Z.TXT", "upper");  // the same name where case folds
  Tree.MakeFile("mnt/r/j.txt", "free");
  Tree.MakeDir("mnt/r/k");
  Tree.MakeFile("mnt/r/k/f", "k");
  Tree.MakeDir("mnt/r/r");
  Tree.MakeFile("mnt/r/r/f", "r");
  TRenameOptions options = Options("mnt/r");
  options.Table = {u"q=c", u"w=z", u"j=d", u"k=r"};
  PreviewThenRun(options);

  ASSERT_TRUE(FFileSystem->ShowStoredNames());
  const std::string z = Folds() ? "w.txt" : "z.txt";
  Names expected{"Z.TXT", "c.txt", "d.txt", "k", "q.txt", "r", z};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Tree.List("mnt/r"), expected);
  EXPECT_EQ(Tree.Read("mnt/r/c.txt"), "plain");
  EXPECT_EQ(Tree.Read("mnt/r/q.txt"), "q");
  EXPECT_EQ(Tree.Read("mnt/r/Z.TXT"), "upper");
  EXPECT_EQ(Tree.Read("mnt/r/" + z), "w");
  EXPECT_EQ(Tree.Read("mnt/r/d.txt"), "free");
  EXPECT_EQ(Tree.Read("mnt/r/k/f"), "k");
  EXPECT_EQ(Tree.Read("mnt/r/r/f"), "r");
  EXPECT_EQ(Engine.FileCount(), Folds() ? 1 : 2);
  EXPECT_EQ(Engine.AdrCount(), 0);
  Rows rows = LogRows(Engine.Log());
  std::sort(rows.begin(), rows.end());
  const std::string dir = Tree.At("mnt/r/");
  EXPECT_EQ(rows, (Rows{{dir + "j.txt", lkFileRenamed},
                        {dir + "k", lkFailed},
                        {dir + "q.txt", lkFailed},
                        {dir + "w.txt", Folds() ? lkFailed : lkFileRenamed}}));
}

// Where letter case folds, two new names that differ in case alone take one
// name, and a name that an earlier rename frees may be taken by a later one
// in either spelling; the preview must foretell each as the run makes it, in
// whatever order the directory lists them. Table rows stand in for letters
// that lose their marks, which fusefat would not take.
TEST_P(Mounted, PreviewForetellsNamesTakenAndFreedInEitherSpelling) {
  struct Case {
    const char* What;
    Names Files;
    std::vector<std::u16string> Table;
  };
  const Case cases[] = {
      {"two new names in two spellings", {"q.txt", "j.txt"}, {u"q=C", u"j=c"}},
      {"a name freed, taken in the other spelling", {"k.txt", "q.txt"}, {u"k=d", u"q=K"}},
      {"a name taken in the other spelling", {"A.TXT", "q.txt"}, {u"q=a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string dir = std::string("mnt/") + c.What;
    Tree.MakeDir(dir);
    for (const std::string& name : c.Files) Tree.MakeFile(dir + "/" + name, name);
    TRenameOptions options = Options(dir);
    options.Table = c.Table;
    options.RenameDir = false;
    PreviewThenRun(options);
  }
}

// exFAT and NTFS hold names of 255 UTF-16 units: in UTF-8, Czech letters
// take two bytes each and so such names are longer than Linux's own limit of
// 255 bytes.
// Whether the directory folds letter case is asked of a listed name under
// another spelling; here no name holds an ASCII letter.
TEST_P(Mounted, PreviewForetellsNamesWithoutAsciiLetters) {
  if (GetParam() == TFileSystemKind::Fat) GTEST_SKIP() << "fusefat takes ASCII names only";
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/č", "1");
  Tree.MakeFile("mnt/r/Ć", "2");
  PreviewThenRun(Options("mnt/r"));
  EXPECT_EQ(Engine.FileCount(), Folds() ? 1 : 2);
}

TEST_P(Mounted, RenamesNamesLongerThan255Bytes) {
  if (GetParam() != TFileSystemKind::Exfat && GetParam() != TFileSystemKind::Ntfs)
    GTEST_SKIP() << "names hold at most 255 bytes here";
  std::string dir, file;
  for (int i = 0; i < 200; ++i) dir += "ž", file += "č";
  file += ".txt";
  Tree.MakeDir("mnt/r");
  Tree.MakeDir("mnt/r/" + dir);
  Tree.MakeFile("mnt/r/" + dir + "/" + file, "long");
  PreviewThenRun(Options("mnt/r"));

  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), 1);
  EXPECT_EQ(Tree.Read("mnt/r/" + std::string(200, 'z') + "/" + std::string(200, 'c') + ".txt"),
            "long");
}

// Another process appends to the names the run gives, the way a program
// saves into a file it expects: no byte it writes may be lost, and nothing
// may be replaced. Where the file system has hard links the move is atomic;
// FAT and exFAT have no atomic way, and an append in the instant between the
// run's last look at the new name and the move could still be lost there.
TEST_P(Mounted, NeverDestroysWhatAnotherProcessWritesToTheNewName) {
  if (GetParam() == TFileSystemKind::Fat || GetParam() == TFileSystemKind::Exfat)
    GTEST_SKIP() << "no atomic move without replacing on this file system";
  constexpr int kFiles = 100, kRounds = 10;
  Tree.MakeDir("mnt/r");
  for (int i = 0; i < kFiles; ++i) Tree.MakeFile("mnt/r/q" + std::to_string(i), "q\n");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    for (int round = 0; round < kRounds; ++round)
      for (int i = 0; i < kFiles; ++i) {
        const int fd = ::open(Tree.At("mnt/r/c" + std::to_string(i)).c_str(),
                              O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd < 0 || ::write(fd, "x\n", 2) != 2) ::_exit(1);
        ::close(fd);
      }
    ::_exit(0);
  }
  TRenameOptions options = Options("mnt/r");
  options.Table = {u"q=c"};
  Engine.RunRename(options);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_EQ(status, 0);

  std::string appends;
  for (int round = 0; round < kRounds; ++round) appends += "x\n";
  int renamed = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string c = Tree.Read("mnt/r/c" + std::to_string(i));
    const std::string q = Tree.Read("mnt/r/q" + std::to_string(i));
    if (q == "<missing>") {
      ++renamed;
      EXPECT_EQ(c, "q\n" + appends) << i;
    } else {
      EXPECT_EQ(q, "q\n") << i;
      EXPECT_EQ(c, appends) << i;
    }
  }
  EXPECT_EQ(Engine.FileCount(), renamed);
}

namespace {

// Another program that saves `name` the way editors do, writing a temporary
// file and renaming it over the name, at the worst moment: when the move
// has made its link under the new name and not yet removed the old one.
class SaverInTheGap : public TMoveSteps {
 public:
  SaverInTheGap(const TTempTree& tree, std::string name) : FTree(tree), FName(std::move(name)) {}
  void TemporaryName(TNativeNameView) override {}
  void Reserving(TNativeNameView) override {}
  void Reserved(TNativeNameView, const TEntryId&) override {}
  void Linking(TNativeNameView) override {}
  void Linked(TNativeNameView, const TEntryId&) override {
    FTree.MakeFile("mnt/r/save.tmp", "saved");
    Saved = ::rename(FTree.At("mnt/r/save.tmp").c_str(), FTree.At(FName).c_str()) == 0;
  }
  bool Saved = false;

 private:
  const TTempTree& FTree;
  std::string FName;
};

}  // namespace

// A move by a hard link removes the old name only while it is still the
// file moved: another program's save there is kept, as the move of a run
// and of an undo alike.
TEST_P(Mounted, KeepsASaveMadeAtTheOldNameDuringAMoveByLink) {
  if (GetParam() == TFileSystemKind::Fat || GetParam() == TFileSystemKind::Exfat)
    GTEST_SKIP() << "no hard links on this file system";
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/a", "moved");
  TDirectory dir;
  ASSERT_TRUE(dir.Open(U16(Tree.At("mnt/r"))));
  SaverInTheGap saver(Tree, "mnt/r/a");
  TNativeName current;
  EXPECT_TRUE(dir.Move("a", "b", false, false, current, &saver));
  ASSERT_TRUE(saver.Saved);
  EXPECT_EQ(Tree.Read("mnt/r/a"), "saved");
  EXPECT_EQ(Tree.Read("mnt/r/b"), "moved");
}

// An editor saves each file again and again, writing a temporary file and
// renaming it over the name, as the run passes by: it goes on to the next
// file a few saves after the run has linked the one at hand. A save whose
// file lost its last name before the editor itself replaced it is lost.
TEST_P(Mounted, LosesNoSaveOfAnEditorSavingWhileTheRunPasses) {
  if (GetParam() == TFileSystemKind::Fat || GetParam() == TFileSystemKind::Exfat)
    GTEST_SKIP() << "no hard links on this file system";
  constexpr int kFiles = 200;
  Tree.MakeDir("mnt/r");
  for (int i = 0; i < kFiles; ++i) Tree.MakeFile("mnt/r/q" + std::to_string(i), "q");
  const std::string done = Tree.At("run-done"), temporary = Tree.At("mnt/r/.save");
  const pid_t editor = ::fork();
  ASSERT_GE(editor, 0);
  if (editor == 0) {
    // The saves whose file had no name left when looked at; lost unless
    // found under some name at the end.
    std::vector<std::string> suspects;
    const auto look = [&](std::pair<int, std::string>& save) {
      struct stat st;
      if (::fstat(save.first, &st) == 0 && st.st_nlink == 0) suspects.push_back(save.second);
      ::close(save.first);
    };
    std::vector<std::pair<int, std::string>> last;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = Tree.At("mnt/r/q" + std::to_string(i));
      const std::string moved = Tree.At("mnt/r/c" + std::to_string(i));
      std::pair<int, std::string> previous{-1, ""};
      for (int after = 0, k = 0; after < 3 && ::access(done.c_str(), F_OK) != 0; ++k) {
        const std::string content = "saved " + std::to_string(i) + " " + std::to_string(k);
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, content.data(), content.size()) != std::ssize(content))
          ::_exit(255);
        if (previous.first >= 0) look(previous);
        if (::rename(temporary.c_str(), name.c_str()) != 0) ::_exit(255);
        previous = {fd, content};
        if (::access(moved.c_str(), F_OK) == 0) ++after;
      }
      if (previous.first >= 0) last.push_back(previous);
    }
    while (::access(done.c_str(), F_OK) != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (auto& save : last) look(save);
    std::vector<std::string> kept;
    for (const std::string& name : Tree.List("mnt/r")) kept.push_back(Tree.Read("mnt/r/" + name));
    const auto lost = std::count_if(suspects.begin(), suspects.end(), [&](const std::string& save) {
      return std::find(kept.begin(), kept.end(), save) == kept.end();
    });
    ::_exit(static_cast<int>(std::min<std::ptrdiff_t>(lost, 254)));
  }
  TRenameOptions options = Options("mnt/r");
  options.Table = {u"q=c"};
  Engine.RunRename(options);
  Tree.MakeFile("run-done");
  int status = 0;
  ASSERT_EQ(::waitpid(editor, &status, 0), editor);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 255) << "the editor could not save";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves lost";
  // A file the editor replaces at the moment the run links it may fail to
  // move, and is logged so.
  EXPECT_GT(Engine.FileCount(), kFiles / 2);
}

namespace {

// Another program opens the new name, without O_EXCL, after the move's last
// look at its reservation and before the move, so that it holds the
// reservation open; it writes into it at once, or only after the move.
class WriterAtTheReservation : public TMoveSteps {
 public:
  WriterAtTheReservation(const TTempTree& tree, bool writeAtOnce)
      : FTree(tree), FWriteAtOnce(writeAtOnce) {}
  ~WriterAtTheReservation() {
    if (Fd >= 0) ::close(Fd);
  }
  void TemporaryName(TNativeNameView) override {}
  void Reserving(TNativeNameView) override {}
  void Reserved(TNativeNameView name, const TEntryId&) override {
    if (Fd >= 0) return;
    Fd = ::open(FTree.At("mnt/r/" + std::string(name)).c_str(), O_WRONLY | O_CREAT, 0644);
    if (FWriteAtOnce) Write();
  }
  void Linking(TNativeNameView) override {}
  void Linked(TNativeNameView, const TEntryId&) override {}
  bool Write() { return Fd >= 0 && ::write(Fd, "saved", 5) == 5; }
  int Fd = -1;

 private:
  const TTempTree& FTree;
  bool FWriteAtOnce;
};

}  // namespace

// What another program writes into the reservation of FAT and exFAT through
// a handle it opened before the move is kept, whether it writes before the
// move or after it, as long as it writes before the directory is let go of
// (at the latest when the walk leaves it).
TEST_P(Mounted, KeepsWhatAProgramWritesIntoTheReservation) {
  if (GetParam() != TFileSystemKind::Fat && GetParam() != TFileSystemKind::Exfat)
    GTEST_SKIP() << "a move onto a reservation is FAT's and exFAT's";
  Tree.MakeDir("mnt/r");
  for (const bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "written before the move" : "written after the move");
    Tree.MakeFile("mnt/r/a", "moved");
    {
      TDirectory dir;
      ASSERT_TRUE(dir.Open(U16(Tree.At("mnt/r"))));
      WriterAtTheReservation writer(Tree, atOnce);
      TNativeName current;
      dir.Move("a", "b", false, false, current, &writer);
      ASSERT_GE(writer.Fd, 0);
      if (!atOnce) ASSERT_TRUE(writer.Write());
    }
    std::vector<std::string> contents;
    for (const std::string& name : Tree.List("mnt/r")) {
      if (name.rfind(".fuse_hidden", 0) == 0) continue;  // let go of by now
      contents.push_back(Tree.Read("mnt/r/" + name));
      ::unlink(Tree.At("mnt/r/" + name).c_str());
    }
    std::sort(contents.begin(), contents.end());
    // fusefat keeps nothing of a file that a move replaces: what was in it
    // then, written after the move's last look, is lost there.
    if (GetParam() == TFileSystemKind::Fat && atOnce)
      EXPECT_EQ(contents, (std::vector<std::string>{"moved"}));
    else
      EXPECT_EQ(contents, (std::vector<std::string>{"moved", "saved"}));
  }
}

namespace {

// A file that is removed while a handle on it is still open is kept by
// libfuse under ".fuse_hidden..." until the handle is released. The kernel
// releases the handles of a killed process on its own time, so the file
// that recovery removes may linger there for a moment.
bool HasFuseHiddenEntry(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return name.rfind(".fuse_hidden", 0) == 0; });
}

// Every entry under `dir` as "path=content" (directories as "path/"),
// sorted; names in lower case where the listing shows them so.
std::vector<std::string> Contents(const TTempTree& tree, const std::string& dir, bool lower) {
  std::vector<std::string> out;
  std::vector<std::string> pending{dir};
  while (!pending.empty()) {
    const std::string at = pending.back();
    pending.pop_back();
    std::vector<std::string> names = tree.List(at);
    for (int wait = 0; wait < 100 && HasFuseHiddenEntry(names); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      names = tree.List(at);
    }
    for (const std::string& name : names) {
      const std::string path = at + "/" + name;
      struct stat st;
      if (::lstat(tree.At(path).c_str(), &st) != 0) continue;
      std::string shown = path.substr(dir.size() + 1);
      if (lower)
        for (char& c : shown) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (S_ISDIR(st.st_mode)) {
        out.push_back(shown + "/");
        pending.push_back(path);
      } else {
        out.push_back(shown + "=" + tree.Read(path));
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The calls a run or an undo is killed on entering, one after another: each
// that changes the tree, each write of the journal, and each look at an
// entry, which falls between a step and its record.
const char* const kKillPoints[] = {"renameat2", "renameat", "linkat",     "unlinkat", "mkdirat",
                                   "openat",    "write",    "newfstatat", "statx"};

// A tree whose run goes every way a move goes here: case-only renames, new
// names, directories, an empty file.
class KilledOnMounted : public Mounted {
 protected:
  void MakeTree() {
    // What a killed run held open, libfuse keeps under ".fuse_hidden..." until
    // the kernel lets go of it on its own time: until then the old tree is a
    // directory that cannot be removed, and would not be made anew.
    for (int wait = 0; wait < 100 && !Succeeds("rm -rf " + Tree.At("mnt/T")); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Tree.MakeDir("mnt/T");
    Tree.MakeFile("mnt/T/abc.txt", "1");
    Tree.MakeFile("mnt/T/Foto.jpg", "2");
    Tree.MakeFile("mnt/T/q1.txt", "3");
    Tree.MakeDir("mnt/T/sub");
    Tree.MakeFile("mnt/T/sub/in.txt", "4");
    Tree.MakeDir("mnt/T/qdir");
    Tree.MakeFile("mnt/T/qdir/x", "5");
    Tree.MakeFile("mnt/T/empty", "");
  }

  void SetUp() override {
#ifdef VALTRIN_SANITIZED
    GTEST_SKIP() << "killing runs is tested in the normal build";
#endif
    if (!Succeeds("command -v strace")) GTEST_SKIP() << "strace is not installed";
    Mounted::SetUp();
  }

  std::vector<std::string> Now() const {
    return Contents(Tree, "mnt/T", GetParam() == TFileSystemKind::NtfsIgnoreCase);
  }

  // What a whole run leaves. fusefat renames no directory (see
  // ChangesLetterCaseOnly).
  std::vector<std::string> Renamed() const {
    const bool fat = GetParam() == TFileSystemKind::Fat;
    std::vector<std::string> renamed = {"ABC.TXT=1",
                                        "EMPTY=",
                                        "FOTO.JPG=2",
                                        fat ? "sub/" : "SUB/",
                                        fat ? "sub/IN.TXT=4" : "SUB/IN.TXT=4",
                                        "W1.TXT=3",
                                        fat ? "qdir/" : "WDIR/",
                                        fat ? "qdir/X=5" : "WDIR/X=5"};
    if (GetParam() == TFileSystemKind::NtfsIgnoreCase)
      for (std::string& e : renamed)
        for (char& c : e) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::sort(renamed.begin(), renamed.end());
    return renamed;
  }

  const std::string Run =
      std::string(VALTRIN_RUN_DRIVER) + " --upper --row q=w " + Tree.At("mnt/T");
  const std::string UndoRun = std::string(VALTRIN_RUN_DRIVER) + " --undo";
};

INSTANTIATE_TEST_SUITE_P(OnEveryFileSystem, KilledOnMounted,
                         ::testing::ValuesIn(AllFileSystemKinds()),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// What the killed run left is settled as the window does when it opens:
// every entry is then under its old or its new name with its content, and
// undo gives the tree back as it was. A whole run after that ends as one
// whole run does, with no temporary name or reservation left.
TEST_P(KilledOnMounted, ARunIsSettledUndoneAndRunAgain) {
  MakeTree();
  const std::vector<std::string> original = Now(), renamed = Renamed();
  for (const char* call : kKillPoints) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << "killed on entering " << call << " #" << k);
      MakeTree();
      const bool killed = KilledOnEntering(Run, call, k);
      RecoverInterruptedRun();
      TRenameEngine undo;
      undo.UndoLastRun();
      ASSERT_EQ(Now(), original);
      ASSERT_TRUE(Succeeds(Run));
      ASSERT_EQ(Now(), renamed);
      if (!killed) break;
    }
  }
}

// Files whose new names other files of the same bytes and times bear, among
// moves to free names: each such move is refused, and a run killed at any
// write of its journal leaves every file. A move by a link or a reservation
// is recorded before it is tried, and recovery takes what it finds under a
// recorded name, where that looks like the entry, for the run's own: only a
// name the system has just found free may be recorded so.
TEST_P(KilledOnMounted, LeavesFilesOfTheSameBytesAtTheNewNames) {
  const std::string run = std::string(VALTRIN_RUN_DRIVER) + " --row q=w " + Tree.At("mnt/T");
  for (int k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "killed on entering write #" << k);
    for (int wait = 0; wait < 100 && !Succeeds("rm -rf " + Tree.At("mnt/T")); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Tree.MakeDir("mnt/T");
    std::vector<std::string> taken;
    for (const char* n : {"1", "2", "3", "4", "5"}) {
      Tree.MakeFile(std::string("mnt/T/qf") + n, std::string("free ") + n);
      Tree.MakeFile(std::string("mnt/T/qp") + n, std::string("same ") + n);
      Tree.MakeFile(std::string("mnt/T/wp") + n, std::string("same ") + n);
      ASSERT_TRUE(Succeeds("touch -r " + Tree.At(std::string("mnt/T/qp") + n) + " " +
                           Tree.At(std::string("mnt/T/wp") + n)));
      taken.push_back(std::string("qp") + n + "=same " + n);
      taken.push_back(std::string("wp") + n + "=same " + n);
    }
    const bool killed = KilledOnEntering(run, "write", k);
    RecoverInterruptedRun();
    const std::vector<std::string> now = Now();
    EXPECT_EQ(now.size(), 15u);
    for (const std::string& file : taken)
      EXPECT_NE(std::find(now.begin(), now.end(), file), now.end()) << file;
    if (!killed) break;
  }
}

// Two names of one file that the user made, the run planning to rename the
// one to the other: the move is refused (where it goes by a hard link, the
// link is), and a run killed at any write of its journal leaves both names.
TEST_P(KilledOnMounted, LeavesAHardLinkTheUserMade) {
  const std::string run = std::string(VALTRIN_RUN_DRIVER) + " --row q=w " + Tree.At("mnt/T");
  for (int k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "killed on entering write #" << k);
    Succeeds("rm -rf " + Tree.At("mnt/T"));
    Tree.MakeDir("mnt/T");
    Tree.MakeFile("mnt/T/q.txt", "mine");
    if (::link(Tree.At("mnt/T/q.txt").c_str(), Tree.At("mnt/T/w.txt").c_str()) != 0)
      GTEST_SKIP() << "no hard links here";
    const bool killed = KilledOnEntering(run, "write", k);
    RecoverInterruptedRun();
    EXPECT_EQ(Tree.Read("mnt/T/q.txt"), "mine");
    EXPECT_EQ(Tree.Read("mnt/T/w.txt"), "mine");
    EXPECT_FALSE(LastRunToUndo());
    if (!killed) break;
  }
}

// An undo killed midway leaves each entry under its new or its old name,
// and nothing of its own steps once settled; the next undo goes on with the
// rest, and gives the tree back as it was.
TEST_P(KilledOnMounted, AnUndoIsSettledAndUndoneAgain) {
  MakeTree();
  const std::vector<std::string> original = Now(), renamed = Renamed();
  for (const char* call : kKillPoints) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << "undo killed on entering " << call << " #" << k);
      MakeTree();
      ASSERT_TRUE(Succeeds(Run));
      ASSERT_EQ(Now(), renamed);
      const bool killed = KilledOnEntering(UndoRun, call, k);
      RecoverInterruptedRun();
      TRenameEngine undo;
      undo.UndoLastRun();
      ASSERT_EQ(Now(), original);
      ASSERT_FALSE(LastRunToUndo());
      if (!killed) break;
    }
  }
}

// Undo on file systems without the flag: case-only renames by way of a
// temporary name, reservations, hard links, a collision.
TEST_P(Mounted, UndoGivesBackWhatTheRunRenamed) {
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/abc.txt", "1");
  Tree.MakeFile("mnt/r/q1.txt", "2");
  Tree.MakeFile("mnt/r/q2.txt", "3");
  Tree.MakeFile("mnt/r/W2.TXT", "taken");
  Tree.MakeDir("mnt/r/sub");
  Tree.MakeFile("mnt/r/sub/in.txt", "4");
  Tree.MakeDir("mnt/r/qdir");
  Tree.MakeFile("mnt/r/qdir/x", "5");
  // sshfs numbers a file anew when it gets a hard link.
  const bool inodes = GetParam() != TFileSystemKind::Sshfs;
  const Names before = Tree.Snapshot("mnt", inodes);
  TRenameOptions options = Options("mnt/r");
  options.ToUpperCase = true;
  options.Table = {u"q=w"};
  Engine.RunRename(options);
  const int renamed = Engine.FileCount() + Engine.AdrCount();
  ASSERT_GE(renamed, 4);
  ASSERT_NE(Tree.Snapshot("mnt", inodes), before);

  TRenameEngine undo;
  undo.UndoLastRun();
  EXPECT_EQ(undo.FileCount() + undo.AdrCount(), renamed);
  EXPECT_EQ(Tree.Snapshot("mnt", inodes), before);
  ASSERT_TRUE(FFileSystem->ShowStoredNames());
  // lowntfs-3g with ignore_case stores the names it makes in lower case.
  const char* taken = GetParam() == TFileSystemKind::NtfsIgnoreCase ? "w2.txt" : "W2.TXT";
  Names stored{taken, "abc.txt", "q1.txt", "q2.txt", "qdir", "sub"};
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(Tree.List("mnt/r"), stored);
  EXPECT_FALSE(LastRunToUndo());
}
