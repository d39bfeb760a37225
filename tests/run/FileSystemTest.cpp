#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/NativeName.h"
#include "tests/run/RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

class FileSystem : public RunFixture {};

// Names that are not valid UTF-8 are decoded for the transformation only: two
// such names that decode alike must still each be renamed as themselves.
TEST_F(FileSystem, InvalidUtf8NamesAreRenamedByTheirOwnBytes) {
  Tree.MakeDir("r");
  // Bytes that no code page the repair knows makes a word of.
  Tree.MakeFile("r/caf\xFF.txt", "ff");
  Tree.MakeFile("r/caf\xDF.txt", "fe");

  PreviewThenRun(Options("r"));  // "caf?.txt": refused
  EXPECT_EQ(Tree.List("r"), (Names{"caf\xDF.txt", "caf\xFF.txt"}));
  const std::string decoded = Tree.At("r/caf\xEF\xBF\xBD.txt");
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{decoded, lkFailed}, {decoded, lkFailed}}));

  TRenameOptions options = Options("r");
  options.NonAlphaNum = true;  // "caf_.txt": the first one wins
  PreviewThenRun(options);
  const Names names = Tree.List("r");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "caf_.txt");
  Names contents{Tree.Read("r/" + names[0]), Tree.Read("r/" + names[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (Names{"fe", "ff"}));
  EXPECT_EQ(Tree.Read("r/" + names[1]), names[1] == "caf\xFF.txt" ? "ff" : "fe");
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(LogRows(Engine.Log()).back(), (std::pair<std::string, TLogKind>{decoded, lkFailed}));
}

// Each name here would change into one that no entry may bear; the entry must
// stay as it is and nothing else may appear.
TEST_F(FileSystem, RefusesNewNamesNoEntryMayBear) {
  struct Case {
    const char* What;
    std::string Name;
    std::vector<std::u16string> Table;
  };
  const Case cases[] = {
      {"fullwidth solidus beside a directory of that name", "x\xEF\xBC\x8Fy", {}},
      {"solidus from a table row", "x#y", {u"#=/"}},
      {"character without ASCII counterpart", "日本.txt", {}},
      {"empty", "Ъь", {u"Ъ=", u"ь="}},
      {"dot", "ab", {u"a=.", u"b="}},
      {"dot dot", "ab", {u"a=..", u"b="}},
      {"colon", "a.txt", {u"a=:"}},
      {"control character", "a", {std::u16string(u"a=") + char16_t(1)}},
      {"backslash", "a", {u"a=\\"}},
      {"longer than the file system allows", std::string(100, 'a'), {u"a=aaaa"}},
      {"hidden by a bullet that becomes a dot", "•Fotky", {}},
      {"hidden by an ellipsis that becomes a dot", "…Archiv", {}},
      {"hidden by a middle dot that becomes a dot", "·poznámky.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TTempTree tree;
    tree.MakeDir("r");
    tree.MakeDir("r/x");
    tree.MakeFile("r/" + c.Name, "kept");
    TRenameOptions options = Options("");
    options.Path = U16(tree.At("r"));
    if (!c.Table.empty()) options.Table = c.Table;
    options.RenameDir = false;
    PreviewThenRun(options);

    Names expected{"x", c.Name};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tree.List("r"), expected);
    EXPECT_EQ(tree.List("r/x"), Names{});
    EXPECT_EQ(tree.Read("r/" + c.Name), "kept");
    EXPECT_EQ(LogRows(Engine.Log()), (Rows{{tree.At("r/" + c.Name), lkFailed}}));
  }
}

TEST_F(FileSystem, LinksAreRenamedButNeverFollowed) {
  Tree.MakeDir("outside");
  Tree.MakeFile("outside/č.txt");
  Tree.MakeDir("r");
  Tree.MakeDir("r/ž");
  ASSERT_EQ(::symlink(".", Tree.At("r/ž/smyčka").c_str()), 0);
  ASSERT_EQ(::symlink("..", Tree.At("r/ž/nahoru").c_str()), 0);
  ASSERT_EQ(::symlink(Tree.At("outside").c_str(), Tree.At("r/ž/Řím").c_str()), 0);
  ASSERT_EQ(::symlink("nikam", Tree.At("r/ž/ťuk").c_str()), 0);
  PreviewThenRun(Options("r"));

  EXPECT_EQ(Tree.List("r"), Names{"z"});
  EXPECT_EQ(Tree.List("r/z"), (Names{"Rim", "nahoru", "smycka", "tuk"}));
  EXPECT_EQ(Tree.List("outside"), Names{"č.txt"});
  char target[256] = {};
  ASSERT_GT(::readlink(Tree.At("r/z/smycka").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, ".");
  struct stat st;
  ASSERT_EQ(::lstat(Tree.At("r/z/Rim").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Engine.FileCount(), 3);
  EXPECT_EQ(Engine.AdrCount(), 1);
}

namespace {

// A chain of `levels` directories named `name` under `top`; the last holds
// the file `file`.
void MakeChain(const std::string& top, int levels, const char* name, const char* file) {
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < levels; ++i) {
    ASSERT_EQ(::mkdirat(fd, name, 0755), 0);
    const int next = ::openat(fd, name, O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ::close(::openat(fd, file, O_CREAT | O_WRONLY, 0644));
  ::close(fd);
}

// Runs `work` on a thread with a stack of 256 KiB, far less than the 8 MiB
// a program's main thread has: a walk that recursed once per level would
// overflow it within a few thousand levels.
void OnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 << 10);
  pthread_t thread;
  auto run = [](void* w) -> void* {
    (*static_cast<const std::function<void()>*>(w))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace

// 3,000 levels of three bytes each: past the 4,096 bytes a path may have,
// past the number of handles a process may hold, and past any depth a walk
// could reach by calling itself on a small stack.
TEST_F(FileSystem, WalksAndRenamesTreesDeeperThanAnyPath) {
  constexpr int kLevels = 3000;
  Tree.MakeDir("deep");
  MakeChain(Tree.At("deep"), kLevels, "ř", "č.txt");

  // Fewer handles than levels, whatever this machine's own limit.
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  // The preview walks the same way; it is compared here by its counts, since
  // no path reaches the bottom for comparing trees.
  OnSmallStack([&] { Engine.RunPreview(Options("deep")); });
  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), kLevels);
  EXPECT_EQ(Tree.List("deep"), Names{"ř"});
  OnSmallStack([&] { Engine.RunRename(Options("deep")); });
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(Engine.FileCount(), 1);
  EXPECT_EQ(Engine.AdrCount(), kLevels);
  int fd = ::open(Tree.At("deep").c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < kLevels; ++i) {
    const int next = ::openat(fd, "r", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0) << "level " << i;
    fd = next;
  }
  EXPECT_EQ(::faccessat(fd, "c.txt", F_OK, 0), 0);
  ::close(fd);
  ASSERT_GT(Engine.Log().Count(), 0u);
  std::string deepest = Tree.At("deep");
  for (int i = 0; i < kLevels; ++i) deepest += "/ř";
  EXPECT_EQ(EncodeName(Engine.Log().Text(0)), deepest + "/č.txt");
}

namespace {

// Moves a directory away while the walk is inside it, as another program
// might: deep down, the walk can no longer come back through its "..". The
// 140 levels and the files beside take fewer than 150 entries, and the
// directory to move holds 501: the 300th entry lies in it.
class MovingObserver : public TRunObserver {
 public:
  MovingObserver(std::string from, std::string to) : FFrom(std::move(from)), FTo(std::move(to)) {}
  void LogCleared() override {}
  void LogAppended(std::size_t) override {}
  void Tick() override {
    if (++FTicks == 300) Moved = ::rename(FFrom.c_str(), FTo.c_str()) == 0;
  }
  bool Moved = false;

 private:
  std::string FFrom, FTo;
  int FTicks = 0;
};

}  // namespace

// Deep in a tree, where the walk lets go of the handles of upper levels and
// comes back through "..", a sub-directory that is moved away or that
// cannot be searched must not make the walk lose the rest of its parent.
TEST_F(FileSystem, DeepDownASubDirectoryMovedAwayLosesNothingAboveIt) {
  constexpr int kLevels = 140;
  Tree.MakeDir("deep");
  MakeChain(Tree.At("deep"), kLevels, "d", "ž.txt");
  std::string bottom = "deep";
  for (int i = 0; i < kLevels; ++i) bottom += "/d";
  Tree.MakeDir(bottom + "/inside");
  for (int i = 0; i < 500; ++i) Tree.MakeFile(bottom + "/inside/" + std::to_string(i));
  Tree.MakeFile(bottom + "/inside/č.txt");
  for (const char* name : {"á.txt", "é.txt", "í.txt", "ó.txt", "ú.txt", "ý.txt"})
    Tree.MakeFile(bottom + "/" + name);

  MovingObserver mover(Tree.At(bottom + "/inside"), Tree.At("moved"));
  TRenameOptions options = Options("deep");
  options.RenameDir = false;
  Engine.RunRename(options, &mover);

  ASSERT_TRUE(mover.Moved);
  EXPECT_EQ(Tree.List(bottom),
            (Names{"a.txt", "e.txt", "i.txt", "o.txt", "u.txt", "y.txt", "z.txt"}));
  EXPECT_EQ(Engine.FileCount(), 8);  // č.txt inside, and the bottom's seven
}

TEST_F(FileSystem, DeepDownAnUnsearchableDirectoryLosesNothingAboveIt) {
  constexpr int kLevels = 140;
  Tree.MakeDir("deep");
  MakeChain(Tree.At("deep"), kLevels, "d", "ž.txt");
  std::string bottom = "deep";
  for (int i = 0; i < kLevels; ++i) bottom += "/d";
  Tree.MakeDir(bottom + "/listed only");
  Tree.MakeFile(bottom + "/listed only/č.txt");
  for (const char* name : {"á.txt", "é.txt", "í.txt", "ó.txt", "ú.txt", "ý.txt"})
    Tree.MakeFile(bottom + "/" + name);
  ASSERT_EQ(::chmod(Tree.At(bottom + "/listed only").c_str(), 0555 & ~0111), 0);
  TRenameOptions options = Options("deep");
  options.RenameDir = false;

  // Root may search any directory: the run goes as another user.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!DropRootKeepingTree(Tree)) ::_exit(2);
    PreviewThenRun(options);
    ::_exit(!HasFailure() && Engine.FileCount() == 7 && Engine.Log().Count() == 8 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0) << "the run renamed or logged too little";
  EXPECT_EQ(Tree.List(bottom),
            (Names{"a.txt", "e.txt", "i.txt", "listed only", "o.txt", "u.txt", "y.txt", "z.txt"}));
  ::chmod(Tree.At(bottom + "/listed only").c_str(), 0755);
}

TEST_F(FileSystem, DecomposedNamesLoseTheirMarks) {
  Tree.MakeDir("r");
  Tree.MakeFile(
      "r/c\xCC\x8C"
      "e\xCC\x81.txt",
      "nfd");  // c + caron, e + acute
  PreviewThenRun(Options("r"));
  EXPECT_EQ(Tree.List("r"), Names{"ce.txt"});
  EXPECT_EQ(Tree.Read("r/ce.txt"), "nfd");
}

// The folder browser shows a byte that is not UTF-8 as U+FFFD: such a path
// could as well name a sibling whose name holds U+FFFD itself.
TEST_F(FileSystem, RefusesAChosenPathItCannotTellFromAnother) {
  Tree.MakeDir("caf\xE9 ž");
  Tree.MakeFile("caf\xE9 ž/č.txt");
  Tree.MakeDir("caf\xEF\xBF\xBD ž");
  Tree.MakeFile("caf\xEF\xBF\xBD ž/č.txt");
  for (const std::string path : {"caf\xE9 ž", "caf\xEF\xBF\xBD ž"}) {
    EXPECT_THROW(Engine.RunRename(Options(path)), TInexactPath);
    EXPECT_EQ(Tree.List(path), Names{"č.txt"});
  }
  EXPECT_EQ(Engine.Log().Count(), 0u);
  EXPECT_EQ(Engine.FileCount(), 0);
}
