#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Directory.h"
#include "platform/NameBuffer_posix.h"

namespace {

// The type of the file system mounted as the device `device`, as
// /proc/self/mountinfo names it ("ext4", "fuse.fusefat"); empty when unknown.
std::string MountType(dev_t device) {
  const std::string id = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw": the
    // third field is the device, the first after " - " the type.
    const std::size_t idStart = line.find(' ', line.find(' ') + 1) + 1;
    if (line.compare(idStart, id.size() + 1, id + " ") != 0) continue;
    const std::size_t typeStart = line.find(" - ");
    if (typeStart == std::string::npos) continue;
    return line.substr(typeStart + 3, line.find(' ', typeStart + 3) - typeStart - 3);
  }
  return {};
}

}  // namespace

TDirectory::TLookup TDirectory::LookUp(TNativeNameView name) const {
  TNameBuffer buffer;
  if (!IsOpen() || !buffer.Set(name)) return TLookup::Failed;
  struct stat st;
  if (::fstatat(FFd, buffer.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return TLookup::Found;
  if (errno == ENOENT) return TLookup::Missing;
  return errno == ENAMETOOLONG ? TLookup::TooLong : TLookup::Failed;
}

// Neither the sticky bit of a shared directory nor the immutable attribute
// of an entry is told here; a move they refuse fails where a preview
// foretold it.
bool TDirectory::AllowsRenames() const {
  return IsOpen() && ::faccessat(FFd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool TDirectory::MovesDirectories() const {
  struct stat st;
  if (!IsOpen() || ::fstat(FFd, &st) != 0) return true;
  // The walk asks for directory after directory of one file system.
  static thread_local dev_t lastDevice = 0;
  static thread_local bool lastAnswer = true;
  if (st.st_dev != lastDevice) {
    lastDevice = st.st_dev;
    lastAnswer = MountType(st.st_dev) != "fuse.fusefat";
  }
  return lastAnswer;
}

// A bind mount of a directory of the same file system has the same device
// number: statx says what is a mount's root where the kernel tells it
// (Linux 5.8 on), the device numbers otherwise.
bool TDirectory::IsMountPoint(TNativeNameView name) const {
  constexpr unsigned long long kMountRoot = 0x2000;  // STATX_ATTR_MOUNT_ROOT
  TNameBuffer buffer;
  struct statx entry;
  if (!IsOpen() || !buffer.Set(name) ||
      ::statx(FFd, buffer.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS,
              &entry) != 0)
    return false;
  if (entry.stx_attributes_mask & kMountRoot) return (entry.stx_attributes & kMountRoot) != 0;
  struct stat here;
  return ::fstat(FFd, &here) == 0 &&
         makedev(entry.stx_dev_major, entry.stx_dev_minor) != here.st_dev;
}

bool TDirectory::OnNetworkFileSystem() const {
  // The types statfs tells: FUSE, NFS, SMB, CIFS, SMB2, 9p, AFS (kAFS and
  // OpenAFS), Ceph, Coda.
  constexpr std::uint32_t kServed[] = {0x65735546, 0x6969,     0x517B,     0xFF534D42, 0xFE534D42,
                                       0x01021997, 0x6B414653, 0x5346414F, 0x00C36400, 0x73757245};
  struct statfs fs;
  if (!IsOpen() || ::fstatfs(FFd, &fs) != 0) return false;
  return std::find(std::begin(kServed), std::end(kServed), static_cast<std::uint32_t>(fs.f_type)) !=
         std::end(kServed);
}
