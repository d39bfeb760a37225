#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/Directory.h"
#include "platform/NameBuffer_posix.h"
#include "platform/TemporaryName.h"
#include "text/TextHelpers.h"

namespace {

using TStep = TDirectory::TStepResult;

TStep NameTakenOrFailed() { return errno == EEXIST ? TStep::NameTaken : TStep::Failed; }

TEntryId IdOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Keeps what another process put at `name` beside it: `make` is tried on
// `name` with " (zachovano Valtrinem N)" after it until one is made.
template <typename Make>
bool KeepBeside(const char* name, Make make) {
  for (int attempt = 0; attempt < 100; ++attempt)
    if (make(
            (std::string(name) + " (zachovano Valtrinem " + std::to_string(attempt) + ")").c_str()))
      return true;
  return false;
}

// A hard link under the new name, then the old name set aside: the link
// fails rather than replace, so this is as safe as the flag, and between the
// steps the entry bears the new name and another, never none. Another
// program may save the old name meanwhile, as editors do, by renaming a file
// of its own over it: the old name is moved to a temporary one in one call,
// which takes whatever bears it at that instant, and only the file linked is
// removed there; another program's file goes back to the old name (beside
// it, should the old name be taken again by then). `noLinks` tells that the
// file system has no hard links (EPERM, EOPNOTSUPP).
TStep LinkAndUnlink(int fd, const char* from, const char* to, bool& noLinks, TMoveSteps* steps) {
  noLinks = false;
  struct stat moved, linked, aside;
  if (::fstatat(fd, from, &moved, AT_SYMLINK_NOFOLLOW) != 0) return TStep::Failed;
  if (steps) steps->Linking(to);
  if (::linkat(fd, from, fd, to, 0) != 0) {
    noLinks = errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
    return NameTakenOrFailed();
  }
  const bool seen = ::fstatat(fd, to, &linked, AT_SYMLINK_NOFOLLOW) == 0;
  if (steps && seen) steps->Linked(to, IdOf(linked));
  TNativeName temporary;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kTemporaryNameTries) {
      ::unlinkat(fd, to, 0);
      return TStep::Failed;
    }
    temporary = TemporaryName(static_cast<unsigned long>(::getpid()), attempt);
    if (::fstatat(fd, temporary.c_str(), &aside, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
      break;
  }
  if (steps) steps->TemporaryName(temporary);
  if (::renameat(fd, from, fd, temporary.c_str()) != 0) {
    // Another process took the old name away meanwhile: the entry bears
    // the new one.
    if (errno == ENOENT) return TStep::Done;
    ::unlinkat(fd, to, 0);
    return TStep::Failed;
  }
  if (::fstatat(fd, temporary.c_str(), &aside, AT_SYMLINK_NOFOLLOW) == 0 &&
      (SameFile(aside, moved) || (seen && SameFile(aside, linked)))) {
    ::unlinkat(fd, temporary.c_str(), 0);
    return TStep::Done;
  }
  const auto putAt = [&](const char* name) {
    return ::linkat(fd, temporary.c_str(), fd, name, 0) == 0;
  };
  if (putAt(from) || KeepBeside(from, putAt)) ::unlinkat(fd, temporary.c_str(), 0);
  return TStep::Done;
}

// Whether `name` is still the reservation `mine`, empty.
bool IsUntouchedReservation(int fd, const char* name, const struct stat& mine) {
  struct stat now;
  return ::fstatat(fd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == mine.st_dev &&
         now.st_ino == mine.st_ino && now.st_size == 0;
}

enum class TCopy { Done, NameTaken, Failed };

// Copies what the reservation open as `from` holds into a new file `name`.
// A copy that fails is removed: fusefat keeps nothing of a file that a move
// replaced, though it is still open.
TCopy CopyInto(int fd, const char* name, int from) {
  const int to = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (to < 0) return errno == EEXIST ? TCopy::NameTaken : TCopy::Failed;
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
  if (::close(to) == 0 && copied) return TCopy::Done;
  ::unlinkat(fd, name, 0);
  return TCopy::Failed;
}

// Keeps what the reservation open as `reservation` holds beside `name`.
void CopyBeside(int fd, const char* name, int reservation) {
  KeepBeside(name, [&](const char* beside) {
    return CopyInto(fd, beside, reservation) != TCopy::NameTaken;
  });
}

TStep MoveOntoReservation(int fd, const char* from, const char* to, TMoveSteps* steps,
                          int* held = nullptr);

// Another process wrote into the reservation, through a handle it had
// opened on it, and the move has replaced it: what it wrote lives on only
// through the reservation's handle. It is copied beside the new name first,
// while fusefat still shows it; then the entry goes back to its old name
// and what was written is put at the new name, as if the other process had
// been first, the copy beside going where that worked.
TStep KeepWhatAnotherWrote(int fd, const char* from, const char* to, int reservation,
                           TMoveSteps* steps) {
  std::string beside;
  KeepBeside(to, [&](const char* name) {
    const TCopy copy = CopyInto(fd, name, reservation);
    if (copy == TCopy::Done) beside = name;
    return copy != TCopy::NameTaken;
  });
  const bool back = MoveOntoReservation(fd, to, from, steps) == TStep::Done;
  if (back && CopyInto(fd, to, reservation) == TCopy::Done && !beside.empty())
    ::unlinkat(fd, beside.c_str(), 0);
  return back ? TStep::NameTaken : TStep::Done;
}

// FAT and exFAT have neither the flag nor hard links. The new name is
// created exclusively, held open, looked at once more, and the entry moved
// onto it: only what another process does to that empty file between the
// look and the move can be lost, and the two calls follow each other. What
// it wrote into the reservation through a handle of its own is found after
// the move through this one; what it writes later, through a handle opened
// before the move, is found when the directory lets go of the reservation,
// which `held` then takes.
TStep MoveOntoReservation(int fd, const char* from, const char* to, TMoveSteps* steps, int* held) {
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
    const bool written = ::fstat(reservation, &after) == 0 && after.st_size > 0;
    result = written ? KeepWhatAnotherWrote(fd, from, to, reservation, steps) : TStep::Done;
    if (!written && held) {
      *held = reservation;
      return result;
    }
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

namespace {

// Reservations held by every directory together, far fewer than the
// handles a process may have: beyond them a directory lets go of its
// oldest.
constexpr std::size_t kReservationsHeld = 256;
std::atomic<std::size_t> reservationsHeld{0};

}  // namespace

void TDirectory::HoldReservation(int reservation, TNativeNameView name) const {
  if (reservationsHeld >= kReservationsHeld) LetGoOfReservations(FReservations.size() / 2);
  FReservations.emplace_back(reservation, name);
  ++reservationsHeld;
}

// What another process wrote after the move lives on only through the
// reservation's handle: it is put beside the name the entry bears now.
void TDirectory::LetGoOfReservations(std::size_t keep) const {
  if (FReservations.size() <= keep) return;
  const auto end = FReservations.end() - static_cast<std::ptrdiff_t>(keep);
  for (auto held = FReservations.begin(); held != end; ++held) {
    struct stat st;
    if (::fstat(held->first, &st) == 0 && st.st_size > 0)
      CopyBeside(FFd, held->second.c_str(), held->first);
    ::close(held->first);
    --reservationsHeld;
  }
  FReservations.erase(FReservations.begin(), end);
}

TDirectory::TStepResult TDirectory::MoveNoReplace(TNativeNameView fromName, TNativeNameView toName,
                                                  bool isDirectory, TMoveSteps* steps) const {
  TNameBuffer from, to;
  if (!from.Set(fromName) || !to.Set(toName)) return TStepResult::Failed;
  if (::renameat2(FFd, from.c_str(), FFd, to.c_str(), RENAME_NOREPLACE) == 0)
    return TStepResult::Done;
  if (errno == EEXIST) return TStepResult::NameTaken;
  // EINVAL: the file system does not know the flag (FAT, exFAT and NTFS
  // through FUSE, sshfs, bindfs); ENOSYS: the kernel does not know renameat2.
  // A file system that refused it is asked again at every move, though on a
  // share the call costs a round trip: the kernel looks the new name up
  // before FUSE refuses the flag, and refuses a name that an entry bears
  // (under any spelling, where letter case folds) with EEXIST. Only a free
  // name gets as far as a link or a reservation, each recorded in the
  // journal before it is tried; recorded on a taken name, recovery would
  // take the entry bearing it for the link or the reservation and remove it.
  if (errno != EINVAL && errno != ENOSYS) return TStepResult::Failed;
  if (isDirectory) return MoveDirectoryOntoReservation(FFd, from.c_str(), to.c_str(), steps);
  bool noLinks;
  const TStepResult linked = LinkAndUnlink(FFd, from.c_str(), to.c_str(), noLinks, steps);
  if (!noLinks) return linked;
  int held = -1;
  const TStepResult moved = MoveOntoReservation(FFd, from.c_str(), to.c_str(), steps, &held);
  if (held >= 0) HoldReservation(held, toName);
  return moved;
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
