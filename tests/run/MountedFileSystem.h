#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/run/TempTree.h"

// The file systems people rename on besides the native Linux ones, each made
// fresh and mounted under a temporary tree through FUSE, the way Debian
// mounts them. Mounting needs root; the tests skip without it, or without
// the tools of a kind.
enum class TFileSystemKind {
  Fat,             // FAT32 image through fusefat
  Exfat,           // exFAT image through exfat-fuse
  Ntfs,            // NTFS image through ntfs-3g
  NtfsIgnoreCase,  // the same through lowntfs-3g -o ignore_case
  Sshfs,           // a directory shared by an sshd on 127.0.0.1
  Bindfs,          // a directory mirrored by bindfs
  // The sshfs share reached through a relay that delays every chunk by
  // kShareDelayMicroseconds each way, as a share on a good LAN is; not
  // among AllFileSystemKinds, each round trip costing a millisecond.
  SshfsDelayed,
};

constexpr int kShareDelayMicroseconds = 500;

const char* KindName(TFileSystemKind kind);
std::vector<TFileSystemKind> AllFileSystemKinds();

// Whether names that differ in letter case alone name the same entry.
bool FoldsCase(TFileSystemKind kind);

class TMountedFileSystem {
 public:
  // Makes and mounts the file system at `tree`/mnt (`tree`/srv holds what
  // sshfs and bindfs show). `sizeMiB` is the image's size.
  TMountedFileSystem(TFileSystemKind kind, const TTempTree& tree, int sizeMiB = 64);
  ~TMountedFileSystem();
  TMountedFileSystem(const TMountedFileSystem&) = delete;
  TMountedFileSystem& operator=(const TMountedFileSystem&) = delete;

  // Empty once mounted; otherwise why it could not be, for the skip message.
  const std::string& WhyNot() const { return FWhyNot; }
  // The mount point, relative to the tree: "mnt".
  static constexpr const char* kRoot = "mnt";

  // lowntfs-3g with ignore_case lists every name in lower case; this mounts
  // such an image again through ntfs-3g, which lists names as stored. Other
  // kinds stay as they are. False when it failed.
  bool ShowStoredNames();

 private:
  bool Mount();
  void Unmount();
  bool StartSshd();
  bool StartRelay();

  TFileSystemKind FKind;
  const TTempTree& FTree;
  std::string FWhyNot;
  std::string FLoop;  // the loop device of an exFAT image
  bool FMounted = false;
  bool FSshd = false;
  int FRelayPort = 0;
  pid_t FRelay = 0;
};

// The command's first line of output; empty when it failed.
std::string CommandOutput(const std::string& command);
// Runs the command, its output dropped; true when it succeeded.
bool Succeeds(const std::string& command);
