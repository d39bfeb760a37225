#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NativeName.h"
#include "RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

class FileSystem : public RunFixture {};

// Names that are not valid UTF-8 are decoded for the transformation only: two
// such names that decode alike must still each be renamed as themselves.
TEST_F(FileSystem, InvalidUtf8NamesAreRenamedByTheirOwnBytes) {
  Tree.MakeDir("r");
  Tree.MakeFile("r/caf\xE9.txt", "e9");
  Tree.MakeFile("r/caf\xE8.txt", "e8");

  Engine.RunRename(Options("r"));  // "caf?.txt": refused
  EXPECT_EQ(Tree.List("r"), (Names{"caf\xE8.txt", "caf\xE9.txt"}));
  const std::string decoded = Tree.At("r/caf\xEF\xBF\xBD.txt");
  EXPECT_EQ(LogRows(Engine.Log()), (Rows{{decoded, lkFailed}, {decoded, lkFailed}}));

  TRenameOptions options = Options("r");
  options.NonAlphaNum = true;  // "caf_.txt": the first one wins
  Engine.RunRename(options);
  const Names names = Tree.List("r");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "caf_.txt");
  Names contents{Tree.Read("r/" + names[0]), Tree.Read("r/" + names[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (Names{"e8", "e9"}));
  EXPECT_EQ(Tree.Read("r/" + names[1]), names[1] == "caf\xE9.txt" ? "e9" : "e8");
  EXPECT_EQ(Engine.FileCount, 1);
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
    Engine.RunRename(options);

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
  Engine.RunRename(Options("r"));

  EXPECT_EQ(Tree.List("r"), Names{"z"});
  EXPECT_EQ(Tree.List("r/z"), (Names{"Rim", "nahoru", "smycka", "tuk"}));
  EXPECT_EQ(Tree.List("outside"), Names{"č.txt"});
  char target[256] = {};
  ASSERT_GT(::readlink(Tree.At("r/z/smycka").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, ".");
  struct stat st;
  ASSERT_EQ(::lstat(Tree.At("r/z/Rim").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Engine.FileCount, 3);
  EXPECT_EQ(Engine.AdrCount, 1);
}

// 1,500 levels of three bytes each: past the 4,096 bytes a path may have,
// and past the number of handles a process may hold.
TEST_F(FileSystem, WalksAndRenamesTreesDeeperThanAnyPath) {
  constexpr int kLevels = 1500;
  Tree.MakeDir("deep");
  int fd = ::open(Tree.At("deep").c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < kLevels; ++i) {
    ASSERT_EQ(::mkdirat(fd, "ř", 0755), 0);
    const int next = ::openat(fd, "ř", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ::close(::openat(fd, "č.txt", O_CREAT | O_WRONLY, 0644));
  ::close(fd);

  // Fewer handles than levels, whatever this machine's own limit.
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  Engine.RunRename(Options("deep"));
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_EQ(Engine.FileCount, 1);
  EXPECT_EQ(Engine.AdrCount, kLevels);
  fd = ::open(Tree.At("deep").c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < kLevels; ++i) {
    const int next = ::openat(fd, "r", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0) << "level " << i;
    fd = next;
  }
  EXPECT_EQ(::faccessat(fd, "c.txt", F_OK, 0), 0);
  ::close(fd);
  ASSERT_GT(Engine.Log().Count(), 0u);
  EXPECT_GT(EncodeName(Engine.Log().Text(0)).size(), 4096u);
}

TEST_F(FileSystem, DecomposedNamesLoseTheirMarks) {
  Tree.MakeDir("r");
  Tree.MakeFile(
      "r/c\xCC\x8C"
      "e\xCC\x81.txt",
      "nfd");  // c + caron, e + acute
  Engine.RunRename(Options("r"));
  EXPECT_EQ(Tree.List("r"), Names{"ce.txt"});
  EXPECT_EQ(Tree.Read("r/ce.txt"), "nfd");
}
