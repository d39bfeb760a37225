#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/Directory.h"
#include "platform/NameBuffer_posix.h"
#include "platform/ReadEntries_posix.h"

TDirectory::~TDirectory() { Close(); }

TDirectory::TDirectory(TDirectory&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)),
      FDevice(other.FDevice),
      FInode(other.FInode),
      FReservations(std::move(other.FReservations)) {}

TDirectory& TDirectory::operator=(TDirectory&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
    FDevice = other.FDevice;
    FInode = other.FInode;
    FReservations = std::move(other.FReservations);
  }
  return *this;
}

bool TDirectory::Open(std::u16string_view path) {
  Close();
  const TNativeName native = path.empty() ? TNativeName(".") : EncodeName(path);
  // The chosen path is the user's own: links on the way to it are followed.
  FFd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return FFd >= 0;
}

bool TDirectory::OpenChild(const TDirectory& parent, TNativeNameView name) {
  Close();
  if (!parent.IsOpen()) return false;
  TNameBuffer child;
  if (!child.Set(name)) return false;
  FFd = ::openat(parent.FFd, child.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return FFd >= 0;
}

void TDirectory::Close() {
  LetGoOfReservations();
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

bool TDirectory::IsOpen() const { return FFd >= 0; }

void TDirectory::Suspend() {
  struct stat st;
  if (IsOpen() && ::fstat(FFd, &st) == 0) {
    FDevice = st.st_dev;
    FInode = st.st_ino;
  }
  Close();
}

bool TDirectory::Resume(const TDirectory& child) {
  TDirectory up;
  if (child.IsOpen()) up.FFd = ::openat(child.FFd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return Resume(std::move(up));
}

bool TDirectory::Resume(TDirectory&& reopened) {
  Close();
  struct stat st;
  if (!reopened.IsOpen() || ::fstat(reopened.FFd, &st) != 0 || st.st_dev != FDevice ||
      st.st_ino != FInode)
    return false;
  FFd = std::exchange(reopened.FFd, -1);
  return true;
}

bool TDirectory::ReadListing(std::vector<TDirEntry>& entries) const {
  entries.clear();
  if (!IsOpen()) return false;
  return ReadEntries(FFd, [&](const dirent& e) {
    const TNativeNameView name(e.d_name);
    if (name == "." || name == "..") return true;
    bool isDirectory = e.d_type == DT_DIR;
    if (e.d_type == DT_UNKNOWN) {
      struct stat st;
      isDirectory = ::fstatat(FFd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({TNativeName(name), isDirectory, false, e.d_ino});
    return true;
  });
}

namespace {

bool StatX(int fd, const char* name, int flags, struct statx& st) {
  return ::statx(fd, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
}

TEntryId IdOf(const struct statx& st) {
  const std::uint64_t birth =
      st.stx_mask & STATX_BTIME
          ? static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec
          : 0;
  return {::makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino, birth};
}

}  // namespace

// A suspended directory is still the one it was let go as.
bool TDirectory::Identity(TEntryId& id) const {
  if (!IsOpen() && FInode != 0) {
    id = {FDevice, FInode, 0};
    return true;
  }
  struct statx st;
  if (!IsOpen() || !StatX(FFd, "", AT_EMPTY_PATH, st)) return false;
  id = IdOf(st);
  return true;
}

namespace {

std::uint64_t Clock(clockid_t clock) {
  struct timespec now;
  ::clock_gettime(clock, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + now.tv_nsec;
}

}  // namespace

// The kernel stamps a new entry from its coarse clock, or later, never
// earlier: what is made from now on is born no earlier than the coarse
// clock reads now. An entry made in the directory, or moved into it,
// changed the directory's ctime no earlier than its birth, and ctime cannot
// be set back by hand: where it lies before the coarse clock, so do the
// births of what the directory holds. Otherwise the directory changed
// within the tick (or keeps another clock): what it holds was born by the
// system's own clock now, and once the coarse clock has passed that, what
// is made later is born after it. A clock set back meanwhile cuts the wait
// short, after a few ticks.
std::uint64_t TDirectory::BirthLimit() const {
  const std::uint64_t coarse = Clock(CLOCK_REALTIME_COARSE);
  struct statx st;
  if (IsOpen() && StatX(FFd, "", AT_EMPTY_PATH, st) &&
      static_cast<std::uint64_t>(st.stx_ctime.tv_sec) * 1000000000u + st.stx_ctime.tv_nsec < coarse)
    return coarse;
  const std::uint64_t limit = Clock(CLOCK_REALTIME) + 1;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  for (std::uint64_t now = coarse; now < limit && std::chrono::steady_clock::now() < giveUp;
       now = Clock(CLOCK_REALTIME_COARSE))
    std::this_thread::sleep_for(std::chrono::nanoseconds(limit - now));
  return limit;
}

bool TDirectory::Identify(TNativeNameView name, TEntryInfo& info) const {
  TNameBuffer buffer;
  struct statx st;
  if (!IsOpen() || !buffer.Set(name) || !StatX(FFd, buffer.c_str(), 0, st)) return false;
  info.Id = IdOf(st);
  info.Size = st.stx_size;
  info.Links = st.stx_nlink;
  info.IsDirectory = S_ISDIR(st.stx_mode);
  info.Modified = st.stx_mtime.tv_sec * std::int64_t{1000000000} + st.stx_mtime.tv_nsec;
  return true;
}

bool TDirectory::RemoveIfEmpty(TNativeNameView name, const TEntryId& id) const {
  TEntryInfo info;
  if (!Identify(name, info) || info.Id != id) return false;
  if (!info.IsDirectory && info.Size != 0) return false;
  TNameBuffer buffer;
  buffer.Set(name);
  // A directory that is not empty is refused by the system itself.
  return ::unlinkat(FFd, buffer.c_str(), info.IsDirectory ? AT_REMOVEDIR : 0) == 0;
}

bool TDirectory::RemoveFileName(TNativeNameView name, const TEntryId& id) const {
  TEntryInfo info;
  if (!Identify(name, info) || info.Id != id || info.IsDirectory) return false;
  TNameBuffer buffer;
  buffer.Set(name);
  return ::unlinkat(FFd, buffer.c_str(), 0) == 0;
}

namespace {

// Whether the files open as `a` and `b` hold the same bytes.
bool SameBytes(int a, int b) {
  char left[65536], right[sizeof left];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(a, left, sizeof left, at);
    if (got < 0 || ::pread(b, right, sizeof right, at) != got) return false;
    if (got == 0) return true;
    if (std::memcmp(left, right, static_cast<std::size_t>(got)) != 0) return false;
    at += got;
  }
}

}  // namespace

bool TDirectory::IsLinkOf(TNativeNameView name, TNativeNameView of) const {
  TNameBuffer linkName, ofName;
  struct statx link, file;
  if (!IsOpen() || !linkName.Set(name) || !ofName.Set(of) ||
      !StatX(FFd, linkName.c_str(), 0, link) || !StatX(FFd, ofName.c_str(), 0, file) ||
      !S_ISREG(link.stx_mode) || !S_ISREG(file.stx_mode))
    return false;
  if (IdOf(link) == IdOf(file)) return link.stx_nlink >= 2;
  if (link.stx_nlink != 1 || file.stx_nlink != 1 || link.stx_size != file.stx_size ||
      link.stx_mode != file.stx_mode || link.stx_mtime.tv_sec != file.stx_mtime.tv_sec ||
      link.stx_mtime.tv_nsec != file.stx_mtime.tv_nsec)
    return false;
  const int a = ::openat(FFd, linkName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int b = ::openat(FFd, ofName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const bool same = a >= 0 && b >= 0 && SameBytes(a, b);
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return same;
}
