#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/NativeName.h"
#include "platform/StateFile.h"

namespace {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// The state directory's path; empty when there is none.
std::string StateDirectoryPath() {
  std::string state;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    state = xdg;
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    state = home + "/.local/state";
  }
  return state + "/Pelvan/Valtrin";
}

// Whether what `st` describes may be trusted with the state: the user's
// own, and no one else may write in it.
TStateFault Trust(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return TStateFault::NotOwned;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return TStateFault::OpenToOthers;
  return TStateFault::None;
}

// The state directory opened, made first (each missing level private to the
// user) when `make` asks. It is checked as it was opened, and the files in
// it are reached from it, so that it cannot be swapped meanwhile.
TStateFault OpenStateDirectory(bool make, int& fd) {
  fd = -1;
  const std::string path = StateDirectoryPath();
  if (path.empty()) return TStateFault::NoPlace;
  if (make)
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
      const std::string prefix = path.substr(0, slash);
      if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return TStateFault::NoPlace;
      if (slash == std::string::npos) break;
    }
  fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? TStateFault::Missing : TStateFault::NoPlace;
  struct stat st;
  const TStateFault fault = ::fstat(fd, &st) == 0 ? Trust(st) : TStateFault::NoPlace;
  if (fault != TStateFault::None) {
    ::close(fd);
    fd = -1;
  }
  return fault;
}

// The state file `name` of the directory `dir`, opened with `flags` and
// checked. Nothing under the name can make the opening wait: a pipe opened
// for writing with no reader fails, one opened otherwise is refused as
// soon as it is seen.
TStateFault OpenStateFile(int dir, const char* name, int flags, int& fd) {
  fd = ::openat(dir, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == ENOENT) return TStateFault::Missing;
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EEXIST)
      return TStateFault::NotAFile;
    return TStateFault::Failed;
  }
  struct stat st;
  TStateFault fault = TStateFault::Failed;
  if (::fstat(fd, &st) == 0) fault = S_ISREG(st.st_mode) ? Trust(st) : TStateFault::NotAFile;
  if (fault == TStateFault::None && ::fcntl(fd, F_SETFL, flags & O_APPEND) != 0)
    fault = TStateFault::Failed;
  if (fault != TStateFault::None) {
    ::close(fd);
    fd = -1;
  }
  return fault;
}

TStateStamp StampOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::u16string StateDirectoryShown() { return DecodeName(StateDirectoryPath()); }

TStateLock::~TStateLock() { Release(); }

TStateFault TStateLock::TryTake(const char* name) {
  if (Held()) return TStateFault::None;
  int dir;
  TStateFault fault = OpenStateDirectory(true, dir);
  if (fault != TStateFault::None) return fault;
  fault = OpenStateFile(dir, name, O_RDWR | O_CREAT, FFd);
  ::close(dir);
  if (fault != TStateFault::None) return fault;
  if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) return TStateFault::None;
  const bool busy = errno == EWOULDBLOCK;
  Release();
  return busy ? TStateFault::Busy : TStateFault::Failed;
}

bool TStateLock::Held() const { return FFd >= 0; }

void TStateLock::Release() { CloseFd(FFd); }

TStateFile::~TStateFile() { Close(); }

// The file is made anew: whatever bore its name is removed first, and what
// cannot be (a directory) is refused.
TStateFault TStateFile::Create(const char* name) {
  Close();
  TStateFault fault = OpenStateDirectory(true, FDir);
  if (fault != TStateFault::None) return fault;
  FName = name;
  FTemporary = FName + ".new";
  FPublished = false;
  ::unlinkat(FDir, FTemporary.c_str(), 0);
  fault = OpenStateFile(FDir, FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, FFd);
  if (fault != TStateFault::None) Close();
  return fault;
}

bool TStateFile::Publish() {
  FPublished = IsOpen() && ::renameat(FDir, FTemporary.c_str(), FDir, FName.c_str()) == 0;
  return FPublished;
}

void TStateFile::Discard() {
  if (IsOpen() && !FPublished) ::unlinkat(FDir, FTemporary.c_str(), 0);
  Close();
}

TStateFault TStateFile::OpenToAppend(const char* name) {
  Close();
  TStateFault fault = OpenStateDirectory(false, FDir);
  if (fault == TStateFault::None) fault = OpenStateFile(FDir, name, O_WRONLY | O_APPEND, FFd);
  if (fault != TStateFault::None) Close();
  return fault;
}

bool TStateFile::Append(std::string_view bytes) {
  if (!IsOpen()) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(FFd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool TStateFile::Sync() { return IsOpen() && ::fdatasync(FFd) == 0; }

void TStateFile::Close() {
  CloseFd(FFd);
  CloseFd(FDir);
}

bool TStateFile::IsOpen() const { return FFd >= 0; }

TStateFault ReadStateFile(const char* name, std::string& bytes, std::size_t limit,
                          TStateStamp* stamp) {
  bytes.clear();
  int dir, fd;
  TStateFault fault = OpenStateDirectory(false, dir);
  if (fault != TStateFault::None) return fault;
  fault = OpenStateFile(dir, name, O_RDONLY, fd);
  ::close(dir);
  if (fault != TStateFault::None) return fault;
  struct stat st;
  if (::fstat(fd, &st) != 0)
    fault = TStateFault::Failed;
  else if (static_cast<std::uint64_t>(st.st_size) > limit)
    fault = TStateFault::TooLarge;
  else
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  // A file that grows while it is read is still read no further than that.
  char buffer[65536];
  while (fault == TStateFault::None) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) fault = TStateFault::Failed;
      break;
    }
    if (bytes.size() + static_cast<std::size_t>(got) > limit)
      fault = TStateFault::TooLarge;
    else
      bytes.append(buffer, static_cast<std::size_t>(got));
  }
  // As far as it was read: one written on meanwhile is larger now.
  if (stamp && fault == TStateFault::None) {
    if (::fstat(fd, &st) != 0) fault = TStateFault::Failed;
    *stamp = StampOf(st);
    stamp->Size = bytes.size();
  }
  ::close(fd);
  if (fault != TStateFault::None) bytes.clear();
  return fault;
}

TStateFault StampStateFile(const char* name, TStateStamp& stamp) {
  int dir;
  const TStateFault fault = OpenStateDirectory(false, dir);
  if (fault != TStateFault::None) return fault;
  struct stat st;
  const bool found = ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int error = errno;
  ::close(dir);
  if (!found) return error == ENOENT ? TStateFault::Missing : TStateFault::Failed;
  stamp = StampOf(st);
  return TStateFault::None;
}

bool RemoveStateFile(const char* name) {
  int dir;
  const TStateFault fault = OpenStateDirectory(false, dir);
  if (fault != TStateFault::None) return fault == TStateFault::Missing;
  const bool removed = ::unlinkat(dir, name, 0) == 0 || errno == ENOENT;
  ::close(dir);
  return removed;
}

bool RenameStateFile(const char* from, const char* to) {
  int dir;
  if (OpenStateDirectory(false, dir) != TStateFault::None) return false;
  const bool renamed = ::renameat(dir, from, dir, to) == 0;
  ::close(dir);
  return renamed;
}
