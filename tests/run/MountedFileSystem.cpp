/*
 * Makes file systems for tests out of shell commands, mounts them through FUSE below a temporary
 * tree, and takes them down again. The constructor checks for root and the tools, prepares an
 * image or a server, then mounts; the first step that fails leaves its reason in FWhyNot and ends
 * the work there. FLoop, FSshd, FRelay and FMounted record what was started, and the destructor
 * undoes just that, so a half-built object is cleaned up as well. The tree is held by reference
 * and must outlive the object.
 */
#include "tests/run/MountedFileSystem.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

struct TKindInfo {
  const char* Name;
  const char* Tools;  // what must be installed, for the skip message
  // Belongs to the driver and its options, not to the disk format: NTFS folds case through
  // lowntfs-3g with ignore_case, but not through ntfs-3g.
  bool FoldsCase;
};

TKindInfo Info(TFileSystemKind kind) {
  switch (kind) {
    case TFileSystemKind::Fat:
      return {"Fat", "mkfs.vfat fusefat", true};
    case TFileSystemKind::Exfat:
      return {"Exfat", "mkfs.exfat mount.exfat-fuse losetup", true};
    case TFileSystemKind::Ntfs:
      return {"Ntfs", "mkntfs ntfs-3g", false};
    case TFileSystemKind::NtfsIgnoreCase:
      return {"NtfsIgnoreCase", "mkntfs lowntfs-3g", true};
    case TFileSystemKind::Sshfs:
      return {"Sshfs", "sshfs ssh-keygen /usr/sbin/sshd", false};
    case TFileSystemKind::Bindfs:
      return {"Bindfs", "bindfs", false};
    case TFileSystemKind::SshfsDelayed:
      return {"SshfsDelayed", "sshfs ssh-keygen /usr/sbin/sshd", false};
  }
  return {"?", "", false};
}

// A free port for the sshd of one test: tests of other processes may run
// at the same time, so each takes its own.
int PortFor(pid_t pid) { return 20000 + static_cast<int>(pid % 20000); }

// Whether a FUSE file system is mounted at `path`: a mount command may
// report success on a mount that did not happen (fusefat exits 0 on "fuse:
// device not found"), and a test must never pass on the plain directory
// underneath.
bool IsFuseMountAt(const std::string& path) {
  constexpr long kFuseSuperMagic = 0x65735546;
  struct statfs fs;
  struct stat at, above;
  // The type alone would also accept a plain directory when the whole temporary tree lies on a
  // FUSE file system. A mount point has another device number than its parent, so both must hold.
  return ::statfs(path.c_str(), &fs) == 0 && fs.f_type == kFuseSuperMagic &&
         ::stat(path.c_str(), &at) == 0 && ::stat((path + "/..").c_str(), &above) == 0 &&
         at.st_dev != above.st_dev;
}

}  // namespace

const char* KindName(TFileSystemKind kind) { return Info(kind).Name; }

std::vector<TFileSystemKind> AllFileSystemKinds() {
  return {TFileSystemKind::Fat,   TFileSystemKind::Exfat,
          TFileSystemKind::Ntfs,  TFileSystemKind::NtfsIgnoreCase,
          TFileSystemKind::Sshfs, TFileSystemKind::Bindfs};
}

bool FoldsCase(TFileSystemKind kind) { return Info(kind).FoldsCase; }

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char line[256];
    if (std::fgets(line, sizeof line, p)) out = line;
    // A failed command may still have printed something; its line is dropped, so that callers need
    // only test for an empty string.
    if (::pclose(p) != 0) out.clear();
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

bool Succeeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TMountedFileSystem::TMountedFileSystem(TFileSystemKind kind, const TTempTree& tree, int sizeMiB)
    : FKind(kind), FTree(tree) {
  if (::geteuid() != 0) {
    FWhyNot = "mounting a file system needs root";
    return;
  }
  const std::string tools = Info(kind).Tools;
  // Splits at single spaces: "mkfs.vfat fusefat" gives [0, 9) and, from 10 on, [10, 17); then `at`
  // is 18, past the end, and the loop stops.
  for (std::size_t at = 0; at < tools.size();) {
    std::size_t end = tools.find(' ', at);
    if (end == std::string::npos) end = tools.size();
    const std::string tool = tools.substr(at, end - at);
    if (!Succeeds("command -v " + tool)) {
      FWhyNot = tool + " is not installed";
      return;
    }
    at = end + 1;
  }
  tree.MakeDir(kRoot);
  const std::string image = tree.At("image");
  const std::string size = std::to_string(sizeMiB) + "M";
  bool made = true;
  switch (kind) {
    case TFileSystemKind::Fat:
      made = Succeeds("truncate -s " + size + " " + image + " && mkfs.vfat -F 32 " + image);
      break;
    case TFileSystemKind::Exfat:
      made = Succeeds("truncate -s " + size + " " + image + " && mkfs.exfat " + image);
      // The exFAT driver is given a block device here, so the image is attached to a loop device
      // first. The name losetup prints is kept for Mount() and for detaching at the end.
      if (made) FLoop = CommandOutput("losetup -f --show " + image);
      if (made && FLoop.empty()) {
        FWhyNot = "no loop device can be attached here";
        return;
      }
      break;
    case TFileSystemKind::Ntfs:
    case TFileSystemKind::NtfsIgnoreCase:
      // -F is needed because the image is a regular file, which mkntfs otherwise refuses; -Q skips
      // zeroing it.
      made = Succeeds("truncate -s " + size + " " + image + " && mkntfs -F -Q " + image);
      break;
    case TFileSystemKind::Sshfs:
      tree.MakeDir("srv");
      made = StartSshd();
      break;
    case TFileSystemKind::SshfsDelayed:
      tree.MakeDir("srv");
      // The sshd comes first: StartSshd() makes the ssh directory into which the relay's file
      // goes, and the relay is given the sshd's port.
      made = StartSshd() && StartRelay();
      break;
    case TFileSystemKind::Bindfs:
      tree.MakeDir("srv");
      break;
  }
  if (!made) {
    FWhyNot = std::string("cannot make the ") + KindName(kind) + " file system";
    return;
  }
  if (!Mount())
    FWhyNot =
        std::string("cannot mount the ") + KindName(kind) + " file system at " + FTree.At(kRoot);
}

TMountedFileSystem::~TMountedFileSystem() {
  // Unmounting goes before the rest, as the mount still uses the loop device or the connection to
  // the server.
  Unmount();
  if (!FLoop.empty()) Succeeds("losetup -d " + FLoop);
  if (FSshd) {
    std::ifstream pid(FTree.At("ssh/pid"));
    pid_t id = 0;
    // sshd runs in the background, so its process is known only from its pid file. An id of 0
    // would signal the test's own process group, hence the check.
    if (pid >> id && id > 0) ::kill(id, SIGTERM);
  }
  if (FRelay > 0) ::kill(FRelay, SIGTERM);
}

bool TMountedFileSystem::Mount() {
  const std::string mnt = FTree.At(kRoot);
  const std::string image = FTree.At("image");
  std::string command;
  switch (FKind) {
    case TFileSystemKind::Fat:
      command = "fusefat -o rw+ " + image + " " + mnt;
      break;
    case TFileSystemKind::Exfat:
      command = "mount.exfat-fuse " + FLoop + " " + mnt;
      break;
    case TFileSystemKind::Ntfs:
      command = "ntfs-3g " + image + " " + mnt;
      break;
    case TFileSystemKind::NtfsIgnoreCase:
      command = "lowntfs-3g -o ignore_case " + image + " " + mnt;
      break;
    case TFileSystemKind::Sshfs:
    case TFileSystemKind::SshfsDelayed:
      // The host key is new for each mount, so ssh must neither ask about it nor record it.
      // FRelayPort is 0 unless a relay was started; then the sshd's own port is used, such as
      // 25678 for process 45678.
      command = "sshfs -o IdentityFile=" + FTree.At("ssh/user") +
                ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,port=" +
                std::to_string(FRelayPort ? FRelayPort : PortFor(::getpid())) +
                " root@127.0.0.1:" + FTree.At("srv") + " " + mnt;
      break;
    case TFileSystemKind::Bindfs:
      command = "bindfs " + FTree.At("srv") + " " + mnt;
      break;
  }
  // Set from the command alone, even if the check below then fails: whatever the command did mount
  // must still be unmounted.
  FMounted = Succeeds(command);
  return FMounted && IsFuseMountAt(mnt);
}

void TMountedFileSystem::Unmount() {
  if (!FMounted) return;
  const std::string mnt = FTree.At(kRoot);
  // A mount that is still busy is detached lazily, so that it disappears from the tree at once and
  // is released when its last user lets go.
  if (!Succeeds("umount " + mnt)) Succeeds("umount -l " + mnt);
  FMounted = false;
}

bool TMountedFileSystem::ShowStoredNames() {
  if (FKind != TFileSystemKind::NtfsIgnoreCase) return true;
  Unmount();
  // The image must have been let go of by the first driver before the second opens it. From here
  // on the mount no longer folds case, although FoldsCase() still says so for this kind; call this
  // after the renaming is done.
  FMounted = Succeeds("ntfs-3g " + FTree.At("image") + " " + FTree.At(kRoot));
  return FMounted && IsFuseMountAt(FTree.At(kRoot));
}

// An sshd of the test's own, on 127.0.0.1, with keys made for it alone.
bool TMountedFileSystem::StartSshd() {
  FTree.MakeDir("ssh");
  const std::string ssh = FTree.At("ssh");
  // Empty passphrases keep ssh from prompting. /run/sshd is the directory sshd needs for privilege
  // separation, and may not exist where no ssh service has run.
  if (!Succeeds("ssh-keygen -q -t ed25519 -N '' -f " + ssh + "/host && ssh-keygen -q -t ed25519 " +
                "-N '' -f " + ssh + "/user && mkdir -p /run/sshd"))
    return false;
  {
    // The inner block closes the file, and so flushes it, before sshd reads it.
    std::ofstream config(ssh + "/sshd_config");
    config << "Port " << PortFor(::getpid()) << "\nListenAddress 127.0.0.1\nHostKey " << ssh
           << "/host\nAuthorizedKeysFile " << ssh << "/user.pub\nPidFile " << ssh
           << "/pid\nPermitRootLogin yes\nPasswordAuthentication no\nStrictModes no\n"
           << "UsePAM no\nSubsystem sftp internal-sftp\n";
  }
  // sshd puts itself in the background once it listens.
  FSshd = Succeeds("/usr/sbin/sshd -f " + ssh + "/sshd_config -E " + ssh + "/log");
  return FSshd;
}

// The relay in front of the sshd, on a port of its own choosing.
bool TMountedFileSystem::StartRelay() {
  const std::string ports = FTree.At("ssh/relay");
  if (!Succeeds(std::string(VALTRIN_DELAY_RELAY) + " " + std::to_string(PortFor(::getpid())) + " " +
                std::to_string(kShareDelayMicroseconds) + " " + ports))
    return false;
  std::ifstream read(ports);
  // The file holds the relay's process id, then its port. A failed read leaves 0 in the field it
  // was for, and the destructor signals no relay whose id is 0.
  return read >> FRelay >> FRelayPort && FRelay > 0 && FRelayPort > 0;
}
