#include <memory>

#include "tests/cli/CliFixture.h"
#include "tests/run/MountedFileSystem.h"

namespace {

// valtrin-cli on the file systems people rename on besides the native
// Linux ones: a run and its undo give the tree back as it was.
class MountedCli : public CliFixture, public ::testing::WithParamInterface<TFileSystemKind> {
 protected:
  void SetUp() override {
    FFileSystem = std::make_unique<TMountedFileSystem>(GetParam(), Tree);
    if (!FFileSystem->WhyNot().empty()) GTEST_SKIP() << FFileSystem->WhyNot();
  }
  void TearDown() override { FFileSystem.reset(); }

  std::unique_ptr<TMountedFileSystem> FFileSystem;
};

INSTANTIATE_TEST_SUITE_P(OnEveryFileSystem, MountedCli, ::testing::ValuesIn(AllFileSystemKinds()),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// The names are ASCII, which every FUSE driver here spells alike; the
// flags change spaces and letter case, letter case alone included.
// Directories stay, which fusefat does not rename.
TEST_P(MountedCli, ApplyThenUndoGivesTheTreeBack) {
  const std::string root = TMountedFileSystem::kRoot;
  Tree.MakeDir(root + "/moje fotky");
  Tree.MakeDir(root + "/moje fotky/leto 2024");
  Tree.MakeFile(root + "/moje fotky/leto 2024/plaz a more.jpg", "plaz");
  Tree.MakeFile(root + "/moje fotky/kun.txt", "kun");
  Tree.MakeFile(root + "/moje fotky/CTENI.TXT", "cteni");
  const auto before = Tree.Snapshot(root, false);
  const TCliResult run =
      RunCli({"-x", "-r", "--replace-spaces", "--upper", Tree.At(root + "/moje fotky")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(Tree.Snapshot(root, false), before);
  const TCliResult undo = RunCli({"--undo"});
  EXPECT_EQ(undo.ExitCode, 0) << undo.Err;
  EXPECT_EQ(Tree.Snapshot(root, false), before);
}

}  // namespace
