#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/Directory.h"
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

// Where every call is a round trip is told by the file system's type: the
// sshfs share is one, a tmpfs mounted inside it and the disk it serves are
// not.
TEST(NetworkFileSystem, IsToldByItsType) {
  TTempTree tree;
  TMountedFileSystem share(TFileSystemKind::Sshfs, tree);
  if (!share.WhyNot().empty()) GTEST_SKIP() << share.WhyNot();
  tree.MakeDir("mnt/local");
  if (!Succeeds("mount -t tmpfs valtrin-test " + tree.At("mnt/local")))
    GTEST_SKIP() << "cannot mount a tmpfs inside the share";
  TDirectory network, local, disk;
  const bool opened = network.Open(U16(tree.At("mnt"))) && local.Open(U16(tree.At("mnt/local"))) &&
                      disk.Open(U16(tree.At("srv")));
  EXPECT_TRUE(opened);
  EXPECT_TRUE(network.OnNetworkFileSystem());
  EXPECT_FALSE(local.OnNetworkFileSystem());
  EXPECT_FALSE(disk.OnNetworkFileSystem());
  local.Close();
  Succeeds("umount " + tree.At("mnt/local"));
}
