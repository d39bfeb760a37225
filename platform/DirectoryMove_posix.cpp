#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Directory.h"
#include "NameBuffer_posix.h"
#include "ReadEntries_posix.h"
#include "TextHelpers.h"

namespace {

// Creates `name` exclusively, as the kind of entry that will be moved onto
// it, so that nothing that exists already can be the target of the rename.
// False, with errno set, when the name could not be had.
bool Reserve(int fd, const char* name, bool isDirectory) {
  if (isDirectory) return ::mkdirat(fd, name, 0700) == 0;
  const int f = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (f < 0) return false;
  ::close(f);
  return true;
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

bool DiffersOnlyInCase(TNativeNameView a, TNativeNameView b) {
  return a != b && SameButAsciiCase(a, b);
}

bool HasExactEntry(int fd, TNativeNameView name) {
  bool found = false;
  if (!ReadEntries(fd, [&](const dirent& e) { return !(found = name == e.d_name); }))
    return true;  // cannot tell: assume the worst
  return found;
}

}  // namespace

unsigned long TDirectory::ProcessId() { return static_cast<unsigned long>(::getpid()); }

TDirectory::TStepResult TDirectory::MoveNoReplace(TNativeNameView fromName, TNativeNameView toName,
                                                  bool isDirectory) const {
  TNameBuffer from, to;
  if (!from.Set(fromName) || !to.Set(toName)) return TStepResult::Failed;
  if (::renameat2(FFd, from.c_str(), FFd, to.c_str(), RENAME_NOREPLACE) == 0)
    return TStepResult::Done;
  if (errno == EEXIST) return TStepResult::NameTaken;
  // EINVAL: the file system does not know the flag (exFAT through FUSE, for
  // one); ENOSYS: the kernel does not know renameat2. Such file systems get
  // the name reserved first and the entry moved onto the reservation, which
  // replaces only the empty entry just created.
  if (errno != EINVAL && errno != ENOSYS) return TStepResult::Failed;
  if (!Reserve(FFd, to.c_str(), isDirectory))
    return errno == EEXIST ? TStepResult::NameTaken : TStepResult::Failed;
  if (::renameat(FFd, from.c_str(), FFd, to.c_str()) == 0) return TStepResult::Done;
  Unreserve(FFd, to.c_str(), isDirectory);
  return TStepResult::Failed;
}

bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName, bool isDirectory) const {
  if (!IsOpen()) return false;
  switch (MoveNoReplace(oldName, newName, isDirectory)) {
    case TStepResult::Done:
      return true;
    case TStepResult::Failed:
      return false;
    case TStepResult::NameTaken:
      break;
  }
  // The entry that bears the name may be this very entry under another
  // spelling: that holds when no entry has exactly the new name.
  if (!DiffersOnlyInCase(oldName, newName) || HasExactEntry(FFd, newName)) return false;
  return RespellByWayOfTemporaryName(oldName, newName, oldName, isDirectory);
}
