#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/run/MountedFileSystem.h"

// The delayed share is one across a LAN: each look-up of a name the server
// has not shown yet waits for the relay both ways, and what is written
// comes back whole.
TEST(DelayedShare, EveryRoundTripWaitsForTheRelay) {
  TTempTree tree;
  TMountedFileSystem share(TFileSystemKind::SshfsDelayed, tree);
  if (!share.WhyNot().empty()) GTEST_SKIP() << share.WhyNot();
  constexpr int kLookUps = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLookUps; ++i)
    EXPECT_NE(::access(tree.At("mnt/missing" + std::to_string(i)).c_str(), F_OK), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::microseconds(2 * kShareDelayMicroseconds * kLookUps));
  const std::string content(300000, 'x');
  tree.MakeFile("mnt/big", content);
  EXPECT_EQ(tree.Read("srv/big"), content);
  EXPECT_EQ(tree.Read("mnt/big"), content);
}
