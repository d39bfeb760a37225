/*
 * Runs real renames on an exFAT image to check changes of letter case and refusals to overwrite.
 * For each test the fixture makes an image, formats it, attaches it to a loop device and mounts
 * that; the teardown undoes the last two in reverse. Where the machine lacks the rights, tools or
 * devices for this, the tests are skipped instead of failing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunFixture.h"

using Rows = std::vector<std::pair<std::string, TLogKind>>;
using Names = std::vector<std::string>;

namespace {

// The command's first line of output; empty when it failed.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char line[256];
    if (std::fgets(line, sizeof line, p)) out = line;
    // A command may print a line and still fail; its output must not pass for a result then.
    if (::pclose(p) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

bool Succeeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// A fresh exFAT file system mounted through FUSE, the way USB sticks often
// are: case-insensitive, and without the rename flag that refuses to replace.
class Exfat : public RunFixture {
 protected:
  // GoogleTest calls TearDown even after a skip or a failed assertion here, so FLoop and FMounted
  // are set as soon as there is something to undo.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting an exFAT image needs root";
    if (!Succeeds("command -v mkfs.exfat") || !Succeeds("command -v mount.exfat-fuse") ||
        !Succeeds("command -v losetup"))
      GTEST_SKIP() << "exfatprogs, exfat-fuse or losetup is not installed";
    const std::string image = Tree.At("exfat.img");
    const int fd = ::open(image.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 32 << 20 is 33,554,432 bytes, or 32 MiB; the file is extended without writing data.
    ASSERT_EQ(::ftruncate(fd, 32 << 20), 0);
    ::close(fd);
    ASSERT_TRUE(Succeeds("mkfs.exfat " + image));
    // With --show, losetup prints the device it picked, which both the mount and the later detach
    // need.
    FLoop = Output("losetup -f --show " + image);
    if (FLoop.empty()) GTEST_SKIP() << "no loop device can be attached here";
    Tree.MakeDir("mnt");
    if (!Succeeds("mount.exfat-fuse " + FLoop + " " + Tree.At("mnt")))
      GTEST_SKIP() << "FUSE cannot mount here";
    FMounted = true;
  }

  void TearDown() override {
    // The file system goes before the loop device under it. If it is still busy, the lazy unmount
    // detaches it from the tree at once.
    if (FMounted && !Succeeds("umount " + Tree.At("mnt"))) Succeeds("umount -l " + Tree.At("mnt"));
    if (!FLoop.empty()) Succeeds("losetup -d " + FLoop);
  }

 private:
  // Path of the attached loop device; empty while there is none.
  std::string FLoop;
  bool FMounted = false;
};

// Here abc.txt and ABC.TXT name the same entry, so the new name seems taken by the very file being
// renamed. That must not count as a collision, neither for files nor for directories, the chosen
// one included.
TEST_F(Exfat, ChangesLetterCaseOnly) {
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/abc.txt", "abc");
  Tree.MakeDir("mnt/r/sub");
  Tree.MakeFile("mnt/r/sub/in", "in");
  TRenameOptions options = Options("mnt/r");
  options.ToUpperCase = true;
  Engine.RunRename(options);

  // The listings prove the new case; reading by path would succeed under either spelling.
  EXPECT_EQ(Tree.List("mnt"), Names{"R"});
  EXPECT_EQ(Tree.List("mnt/R"), (Names{"ABC.TXT", "SUB"}));
  EXPECT_EQ(Tree.List("mnt/R/SUB"), Names{"IN"});
  EXPECT_EQ(Tree.Read("mnt/R/ABC.TXT"), "abc");
  EXPECT_EQ(Tree.Read("mnt/R/SUB/IN"), "in");
  EXPECT_EQ(Engine.FileCount, 2);
  EXPECT_EQ(Engine.AdrCount, 2);
}

TEST_F(Exfat, NeverReplacesWithoutTheNoReplaceFlag) {
  Tree.MakeDir("mnt/r");
  Tree.MakeFile("mnt/r/č.txt", "with caron");
  Tree.MakeFile("mnt/r/c.txt", "plain");
  Tree.MakeFile("mnt/r/ž.txt", "with caron");
  Tree.MakeFile("mnt/r/Z.TXT", "upper");  // the same name to this file system
  Tree.MakeFile("mnt/r/ď.txt", "free");
  Tree.MakeDir("mnt/r/ř");
  Tree.MakeFile("mnt/r/ř/f", "ř");
  Tree.MakeDir("mnt/r/r");
  Tree.MakeFile("mnt/r/r/f", "r");
  Engine.RunRename(Options("mnt/r"));

  // Names stand in byte order: Z before the small letters, and č, ř, ž last, as their UTF-8 starts
  // with 0xC4 or 0xC5.
  EXPECT_EQ(Tree.List("mnt/r"), (Names{"Z.TXT", "c.txt", "d.txt", "r", "č.txt", "ř", "ž.txt"}));
  // The contents show that no file was overwritten or swapped behind an unchanged listing.
  EXPECT_EQ(Tree.Read("mnt/r/c.txt"), "plain");
  EXPECT_EQ(Tree.Read("mnt/r/č.txt"), "with caron");
  EXPECT_EQ(Tree.Read("mnt/r/Z.TXT"), "upper");
  EXPECT_EQ(Tree.Read("mnt/r/ž.txt"), "with caron");
  EXPECT_EQ(Tree.Read("mnt/r/d.txt"), "free");
  EXPECT_EQ(Tree.Read("mnt/r/ř/f"), "ř");
  EXPECT_EQ(Tree.Read("mnt/r/r/f"), "r");
  EXPECT_EQ(Engine.FileCount, 1);
  EXPECT_EQ(Engine.AdrCount, 0);
  Rows rows = LogRows(Engine.Log());
  // Sorted so that the check does not depend on the order in which entries were logged.
  std::sort(rows.begin(), rows.end());
  const std::string dir = Tree.At("mnt/r/");
  EXPECT_EQ(rows, (Rows{{dir + "č.txt", lkFailed},
                        {dir + "ď.txt", lkFileRenamed},
                        {dir + "ř", lkFailed},
                        {dir + "ž.txt", lkFailed}}));
}
