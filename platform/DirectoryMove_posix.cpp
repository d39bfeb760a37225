#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Directory.h"
#include "NameBuffer_posix.h"
#include "TextHelpers.h"

namespace {

enum class TAttempt { Moved, Exists, Failed };

// Creates `name` exclusively, as the kind of entry that will be moved onto
// it, so that nothing that exists already can be the target of the rename.
TAttempt Reserve(int fd, const char* name, bool isDirectory) {
  if (isDirectory) {
    if (::mkdirat(fd, name, 0700) == 0) return TAttempt::Moved;
  } else {
    const int f = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (f >= 0) {
      ::close(f);
      return TAttempt::Moved;
    }
  }
  return errno == EEXIST ? TAttempt::Exists : TAttempt::Failed;
}

// Removes a reservation that the move did not take, but only while it is
// still the empty entry that Reserve() made.
void Unreserve(int fd, const char* name, bool isDirectory) {
  if (isDirectory) {
    ::unlinkat(fd, name, AT_REMOVEDIR);  // refuses a directory that is not empty
    return;
  }
  struct stat st;
  if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    ::unlinkat(fd, name, 0);
}

TAttempt MoveNoReplace(int fd, const char* from, const char* to, bool isDirectory) {
  if (::renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0) return TAttempt::Moved;
  if (errno == EEXIST) return TAttempt::Exists;
  // EINVAL: the file system does not know the flag (exFAT through FUSE, for
  // one); ENOSYS: the kernel does not know renameat2. Such file systems get
  // the name reserved first and the entry moved onto the reservation, which
  // replaces only the empty entry just created.
  if (errno != EINVAL && errno != ENOSYS) return TAttempt::Failed;
  const TAttempt reserved = Reserve(fd, to, isDirectory);
  if (reserved != TAttempt::Moved) return reserved;
  if (::renameat(fd, from, fd, to) == 0) return TAttempt::Moved;
  Unreserve(fd, to, isDirectory);
  return TAttempt::Failed;
}

bool DiffersOnlyInCase(TNativeNameView a, TNativeNameView b) {
  return a != b && SameButAsciiCase(a, b);
}

bool HasExactEntry(int fd, TNativeNameView name) {
  const int dupFd = ::dup(fd);
  if (dupFd < 0) return true;  // cannot tell: assume the worst
  DIR* dir = ::fdopendir(dupFd);
  if (!dir) {
    ::close(dupFd);
    return true;
  }
  ::rewinddir(dir);
  bool found = false;
  while (const dirent* e = ::readdir(dir))
    if (name == e->d_name) {
      found = true;
      break;
    }
  ::closedir(dir);
  return found;
}

// A case-insensitive file system finds the entry itself under the new
// spelling and calls the name taken, and a plain rename onto it may be taken
// for a rename of the entry to itself, which does nothing. Going by way of a
// temporary name works everywhere, and every step of it refuses to replace.
bool MoveCaseOnly(int fd, const char* from, const char* to, bool isDirectory) {
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 100) return false;
    temporary = ".valtrin-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const TAttempt a = MoveNoReplace(fd, from, temporary.c_str(), isDirectory);
    if (a == TAttempt::Moved) break;
    if (a == TAttempt::Failed) return false;
  }
  if (MoveNoReplace(fd, temporary.c_str(), to, isDirectory) == TAttempt::Moved) return true;
  MoveNoReplace(fd, temporary.c_str(), from, isDirectory);
  return false;
}

}  // namespace

bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName, bool isDirectory) const {
  if (!IsOpen()) return false;
  TNameBuffer from, to;
  if (!from.Set(oldName) || !to.Set(newName)) return false;
  switch (MoveNoReplace(FFd, from.c_str(), to.c_str(), isDirectory)) {
    case TAttempt::Moved:
      return true;
    case TAttempt::Failed:
      return false;
    case TAttempt::Exists:
      break;
  }
  // The entry that bears the name may be this very entry under another
  // spelling: that holds when no entry has exactly the new name.
  if (!DiffersOnlyInCase(oldName, newName) || HasExactEntry(FFd, newName)) return false;
  return MoveCaseOnly(FFd, from.c_str(), to.c_str(), isDirectory);
}
