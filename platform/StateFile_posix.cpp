#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "StateFile.h"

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

// The state directory ending in "/", made (each missing level private to the
// user) when `make` asks; empty when there is none.
std::string StateDirectory(bool make) {
  std::string state;
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    state = xdg;
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    state = home + "/.local/state";
  }
  const std::string path = state + "/Pelvan/Valtrin";
  if (make)
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
      const std::string prefix = path.substr(0, slash);
      if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return {};
      if (slash == std::string::npos) break;
    }
  return path + "/";
}

std::string StatePath(const char* name, bool make) {
  const std::string directory = StateDirectory(make);
  return directory.empty() ? std::string() : directory + name;
}

}  // namespace

TStateLock::~TStateLock() { Release(); }

TStateLock::TTake TStateLock::TryTake(const char* name) {
  if (Held()) return TTake::Taken;
  const std::string path = StatePath(name, true);
  if (path.empty()) return TTake::Unavailable;
  FFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (FFd < 0) return TTake::Unavailable;
  if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) return TTake::Taken;
  const bool busy = errno == EWOULDBLOCK;
  Release();
  return busy ? TTake::Busy : TTake::Unavailable;
}

bool TStateLock::Held() const { return FFd >= 0; }

void TStateLock::Release() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

TStateFile::~TStateFile() { Close(); }

bool TStateFile::Create(const char* name) {
  Close();
  FName = StatePath(name, true);
  if (FName.empty()) return false;
  FTemporary = FName + ".new";
  FFd = ::open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  return FFd >= 0;
}

bool TStateFile::Publish() { return IsOpen() && ::rename(FTemporary.c_str(), FName.c_str()) == 0; }

bool TStateFile::OpenToAppend(const char* name) {
  Close();
  FName = StatePath(name, false);
  if (FName.empty()) return false;
  FFd = ::open(FName.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  return FFd >= 0;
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
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
}

bool TStateFile::IsOpen() const { return FFd >= 0; }

bool ReadStateFile(const char* name, std::string& bytes) {
  bytes.clear();
  const std::string path = StatePath(name, false);
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (read) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (read) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      read = got == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return read;
}

bool RemoveStateFile(const char* name) {
  const std::string path = StatePath(name, false);
  return !path.empty() && (::unlink(path.c_str()) == 0 || errno == ENOENT);
}

bool RenameStateFile(const char* from, const char* to) {
  const std::string source = StatePath(from, false), target = StatePath(to, false);
  return !source.empty() && ::rename(source.c_str(), target.c_str()) == 0;
}
