#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "Directory.h"
#include "NameBuffer_posix.h"
#include "TextHelpers.h"

namespace {

using TStep = TDirectory::TStepResult;

TStep NameTakenOrFailed() { return errno == EEXIST ? TStep::NameTaken : TStep::Failed; }

TEntryId IdOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A hard link under the new name, then the old name removed: the link fails
// rather than replace, so this is as safe as the flag. Between the two
// steps the entry bears both names, never none. Another program may save
// the old name meanwhile, as editors do, by renaming a file of its own over
// it: the old name is removed only while it is still the file linked, so
// such a save stays. Only a save in the instant between that last look and
// the removal could still be lost. `noLinks` tells that the file system has
// no hard links (EPERM, EOPNOTSUPP).
TStep LinkAndUnlink(int fd, const char* from, const char* to, bool& noLinks, TMoveSteps* steps) {
  noLinks = false;
  struct stat moved;
  if (::fstatat(fd, from, &moved, AT_SYMLINK_NOFOLLOW) != 0) return TStep::Failed;
  if (steps) steps->Linking(to);
  if (::linkat(fd, from, fd, to, 0) != 0) {
    noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
    return NameTakenOrFailed();
  }
  struct stat linked;
  if (steps && ::fstatat(fd, to, &linked, AT_SYMLINK_NOFOLLOW) == 0)
    steps->Linked(to, IdOf(linked));
  struct stat now;
  if (::fstatat(fd, from, &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, moved))
    return TStep::Done;  // another entry bears the old name now: it stays
  if (::unlinkat(fd, from, 0) == 0) return TStep::Done;
  ::unlinkat(fd, to, 0);
  return TStep::Failed;
}

// Whether `name` is still the reservation `mine`, empty.
bool IsUntouchedReservation(int fd, const char* name, const struct stat& mine) {
  struct stat now;
  return ::fstatat(fd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == mine.st_dev &&
         now.st_ino == mine.st_ino && now.st_size == 0;
}

// Copies what the reservation open as `from` holds into a new file `name`.
bool CopyInto(int fd, const char* name, int from) {
  const int to = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (to < 0) return false;
  char buffer[65536];
  off_t at = 0;
  bool copied = true;
  for (;;) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    if (::write(to, buffer, static_cast<std::size_t>(got)) != got) {
      copied = false;
      break;
    }
    at += got;
  }
  return ::close(to) == 0 && copied;
}

TStep MoveOntoReservation(int fd, const char* from, const char* to, TMoveSteps* steps);

// Another process wrote into the reservation, through a handle it had
// opened on it, and the move has replaced it: what it wrote lives on only
// through the reservation's handle. The entry goes back to its old name and
// what was written is put at the new name, as if the other process had
// been first; failing that, beside it.
TStep KeepWhatAnotherWrote(int fd, const char* from, const char* to, int reservation,
                           TMoveSteps* steps) {
  const bool back = MoveOntoReservation(fd, to, from, steps) == TStep::Done;
  if (back && CopyInto(fd, to, reservation)) return TStep::NameTaken;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string beside =
        std::string(to) + " (zachovano Valtrinem " + std::to_string(attempt) + ")";
    if (CopyInto(fd, beside.c_str(), reservation)) break;
  }
  return back ? TStep::NameTaken : TStep::Done;
}

// FAT and exFAT have neither the flag nor hard links. The new name is
// created exclusively, held open, looked at once more, and the entry moved
// onto it: only what another process does to that empty file between the
// look and the move can be lost, and the two calls follow each other. What
// it wrote into the reservation through a handle of its own is found after
// the move through this one.
TStep MoveOntoReservation(int fd, const char* from, const char* to, TMoveSteps* steps) {
  if (steps) steps->Reserving(to);
  const int reservation =
      ::openat(fd, to, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (reservation < 0) return NameTakenOrFailed();
  TStep result;
  struct stat mine;
  const bool untouched = ::fstat(reservation, &mine) == 0 && IsUntouchedReservation(fd, to, mine);
  if (untouched && steps) steps->Reserved(to, IdOf(mine));
  if (!untouched) {
    // Another process has the name now, or wrote into it: it keeps it.
    result = TStep::NameTaken;
  } else if (::renameat(fd, from, fd, to) != 0) {
    result = TStep::Failed;
    if (IsUntouchedReservation(fd, to, mine)) ::unlinkat(fd, to, 0);
  } else {
    struct stat after;
    result = ::fstat(reservation, &after) == 0 && after.st_size > 0
                 ? KeepWhatAnotherWrote(fd, from, to, reservation, steps)
                 : TStep::Done;
  }
  ::close(reservation);
  return result;
}

// A directory is moved onto an empty directory made for it: the move fails
// rather than replace one that another process has put something into.
// fusefat refuses such a move, and that refusal is kept: a directory that
// fusefat renames loses its contents, so none is renamed there.
TStep MoveDirectoryOntoReservation(int fd, const char* from, const char* to, TMoveSteps* steps) {
  if (steps) steps->Reserving(to);
  if (::mkdirat(fd, to, 0700) != 0) return NameTakenOrFailed();
  struct stat made;
  if (steps && ::fstatat(fd, to, &made, AT_SYMLINK_NOFOLLOW) == 0) steps->Reserved(to, IdOf(made));
  if (::renameat(fd, from, fd, to) == 0) return TStep::Done;
  ::unlinkat(fd, to, AT_REMOVEDIR);  // refuses a directory that is not empty
  return TStep::Failed;
}

}  // namespace

unsigned long TDirectory::ProcessId() { return static_cast<unsigned long>(::getpid()); }

TDirectory::TStepResult TDirectory::MoveNoReplace(TNativeNameView fromName, TNativeNameView toName,
                                                  bool isDirectory, TMoveSteps* steps) const {
  TNameBuffer from, to;
  if (!from.Set(fromName) || !to.Set(toName)) return TStepResult::Failed;
  if (::renameat2(FFd, from.c_str(), FFd, to.c_str(), RENAME_NOREPLACE) == 0)
    return TStepResult::Done;
  if (errno == EEXIST) return TStepResult::NameTaken;
  // EINVAL: the file system does not know the flag (FAT, exFAT and NTFS
  // through FUSE, sshfs, bindfs); ENOSYS: the kernel does not know renameat2.
  if (errno != EINVAL && errno != ENOSYS) return TStepResult::Failed;
  if (isDirectory) return MoveDirectoryOntoReservation(FFd, from.c_str(), to.c_str(), steps);
  bool noLinks;
  const TStepResult linked = LinkAndUnlink(FFd, from.c_str(), to.c_str(), noLinks, steps);
  return noLinks ? MoveOntoReservation(FFd, from.c_str(), to.c_str(), steps) : linked;
}

bool TDirectory::Move(TNativeNameView oldName, TNativeNameView newName, bool isDirectory,
                      bool newNameListed, TNativeName& current, TMoveSteps* steps) const {
  current = oldName;
  if (!IsOpen()) return false;
  switch (MoveNoReplace(oldName, newName, isDirectory, steps)) {
    case TStepResult::Done:
      return true;
    case TStepResult::Failed:
      return false;
    case TStepResult::NameTaken:
      break;
  }
  // The entry that bears the name may be this very entry under another
  // spelling: that holds when the listing has no entry of exactly the new
  // name.
  if (newNameListed || oldName == newName || !SameButAsciiCase(oldName, newName)) return false;
  return RespellByWayOfTemporaryName(oldName, newName, oldName, isDirectory, current, steps);
}
