#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "settings/RegFileStore.h"

namespace {

std::optional<std::string> HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return std::string(found->pw_dir);
  return std::nullopt;
}

// mkdir -p, each missing directory private to the user.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The rename itself reaches the disk only with its directory.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<std::string> RegFileLocation() {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    const auto home = HomeDirectory();
    if (!home) return std::nullopt;
    config = *home + "/.config";
  }
  while (config.size() > 1 && config.back() == '/') config.pop_back();
  return config + "/Pelvan/Valtrin.reg";
}

TRegFileRead ReadRegFileBytes(const std::string& location, std::string& bytes) {
  // O_NONBLOCK: a FIFO put in the file's place must not stall the start.
  const int fd = open(location.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? TRegFileRead::Missing : TRegFileRead::Failed;
  struct stat status {};
  TRegFileRead result = TRegFileRead::Failed;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= kRegFileMaxBytes) {
    // One byte more than the size shows the end; the file may also have grown
    // since, up to one byte over the limit, which shows it is too large.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t total = 0;
    for (;;) {
      const ssize_t got = read(fd, bytes.data() + total, bytes.size() - total);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        result = TRegFileRead::Read;
        break;
      }
      total += static_cast<std::size_t>(got);
      if (total > kRegFileMaxBytes) break;
      if (total == bytes.size()) bytes.resize(kRegFileMaxBytes + 1);
    }
    bytes.resize(result == TRegFileRead::Read ? total : 0);
  }
  close(fd);
  return result;
}

bool ReplaceRegFileBytes(const std::string& linkOrFile, std::string_view bytes) {
  // A file linked in from elsewhere (a dotfiles repository) is replaced where
  // it lives, and the link stays.
  std::string location = linkOrFile;
  if (char* real = realpath(linkOrFile.c_str(), nullptr)) {
    location = real;
    std::free(real);
  }
  const std::size_t slash = location.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  const std::string directory = location.substr(0, slash);
  if (!MakeDirectories(directory)) return false;

  std::string temporary = directory + "/." + location.substr(slash + 1) + "-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(temporary.c_str(), location.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(directory);
  return true;
}
