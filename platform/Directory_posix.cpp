#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "Directory.h"
#include "NameBuffer_posix.h"
#include "ReadEntries_posix.h"

TDirectory::~TDirectory() { Close(); }

TDirectory::TDirectory(TDirectory&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)), FDevice(other.FDevice), FInode(other.FInode) {}

TDirectory& TDirectory::operator=(TDirectory&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
    FDevice = other.FDevice;
    FInode = other.FInode;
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
    entries.push_back({TNativeName(name), isDirectory});
    return true;
  });
}
