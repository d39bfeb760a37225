#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/NativeName.h"

// One entry of a directory listing.
struct TDirEntry {
  TNativeName Name;
  // A real directory. A symbolic link is never a directory here on Linux,
  // whatever it points to. On Windows a junction or a link to a directory is
  // one, as Explorer shows it, but OpenChild refuses to enter it. Either way a
  // walk never follows a link, so loops or links out of the tree are harmless.
  bool IsDirectory = false;
  // A directory that is a link (Windows alone), which a walk does not try
  // to enter.
  bool IsLink = false;
  // The inode number the listing gives (Linux); 0 where it gives none. FUSE
  // may number an entry here apart from what Identify finds.
  std::uint64_t Index = 0;
};

// Who an entry is, whatever its name: device and inode numbers on Linux,
// volume serial number and file index on Windows. A file system may give a
// deleted file's inode number to the next file made, so on Linux the time
// the entry was made tells them apart where the file system keeps it.
struct TEntryId {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  std::uint64_t Birth = 0;  // nanoseconds; 0 where unknown

  // A birth time unknown on either side is not held against the match.
  bool operator==(const TEntryId& other) const {
    return Volume == other.Volume && Index == other.Index &&
           (Birth == 0 || other.Birth == 0 || Birth == other.Birth);
  }
};

// What TDirectory::Identify finds of one entry.
struct TEntryInfo {
  TEntryId Id;
  std::uint64_t Size = 0;
  std::uint32_t Links = 1;
  bool IsDirectory = false;
  // When its contents last changed, in nanoseconds since 1970: for an
  // entry nothing was ever written into, when it was made.
  std::int64_t Modified = 0;
};

// Told of each step of a move that is not one atomic call, before the step
// is taken, so that the run's journal can finish or take back the move after
// the program was killed in the middle of it.
class TMoveSteps {
 public:
  // The entry is about to be moved to the temporary name `name`.
  virtual void TemporaryName(TNativeNameView name) = 0;
  // `name` is about to be made, empty, to hold the entry; then it was made
  // as `id`, and a move onto it follows.
  virtual void Reserving(TNativeNameView name) = 0;
  virtual void Reserved(TNativeNameView name, const TEntryId& id) = 0;
  // A hard link `name` to the entry is about to be made, and the old name
  // removed after it; then the link is made, and seen under that name as
  // `id`, which some file systems (sshfs) give apart from the old name's.
  virtual void Linking(TNativeNameView name) = 0;
  virtual void Linked(TNativeNameView name, const TEntryId& id) = 0;

 protected:
  ~TMoveSteps() = default;
};

// An open directory. On Linux it holds a descriptor and everything is done
// relative to it, so the depth of a tree is not limited by the length of a
// path; on Windows it holds the directory's "\\?\" path for the same reason.
class TDirectory {
 public:
  TDirectory() = default;
  ~TDirectory();
  TDirectory(TDirectory&& other) noexcept;
  TDirectory& operator=(TDirectory&& other) noexcept;
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  // Opens the directory at `path`, an empty path being the current
  // directory. False when it cannot be opened; the object is then closed.
  bool Open(std::u16string_view path);
  // Opens the sub-directory `name` of `parent`, refusing to go through a
  // symbolic link. False when it cannot be opened.
  bool OpenChild(const TDirectory& parent, TNativeNameView name);
  void Close();
  bool IsOpen() const;

  // A walk holds one open directory per level; these let a deep walk go on
  // past the limit of open handles. Suspend() lets go of the handle while
  // the walk is inside `child`, a sub-directory opened from this one; Resume()
  // takes it back through the child's parent link, or takes `reopened` (the
  // directory opened again by some other way), and is false (the object
  // closed) unless that is the very directory let go of, so that a tree
  // moved meanwhile is never mistaken for this one. Where a handle is a path
  // (Windows), there is no such limit and these only keep the path.
  void Suspend();
  bool Resume(const TDirectory& child);
  bool Resume(TDirectory&& reopened);

  // Every entry of the directory except "." and "..", hidden and system
  // entries included, in the order the file system gives them. The whole
  // listing is read at once: renaming while a listing is still being read can
  // make the file system report a renamed entry a second time under its new
  // name. False (and `entries` empty) when the directory cannot be read.
  bool ReadListing(std::vector<TDirEntry>& entries) const;

  // Renames `oldName` to `newName` within this directory, taking a
  // directory's contents along. Never replaces an existing entry, not even on
  // file systems that cannot say "do not replace"; a change of letter case
  // alone also works on case-insensitive file systems. `isDirectory` tells
  // what kind of entry `oldName` is. False when nothing was renamed.
  //
  // `newNameListed` says whether the caller's listing of the directory holds
  // an entry of exactly `newName`: where only letter case differs, an entry
  // found under the new name is otherwise the entry itself. `current` is set
  // to the name the entry bears afterwards: its old name when nothing was
  // renamed, unless the system refused both the new name and the way back
  // from a temporary one.
  // `steps`, when given, hears of the steps of a move that takes more than
  // one call.
  bool Move(TNativeNameView oldName, TNativeNameView newName, bool isDirectory, bool newNameListed,
            TNativeName& current, TMoveSteps* steps = nullptr) const;

  // Who the directory is. False when that cannot be told.
  bool Identity(TEntryId& id) const;
  // A moment, in nanoseconds since 1970 on the clock that the file system
  // stamps birth times with, that every entry the directory holds now was
  // born before, and that no entry made from now on is born before. Where
  // that clock runs in ticks (Linux: 4 ms, coarser than the system's own)
  // and the directory changed within the tick at hand, this waits for the
  // next tick.
  std::uint64_t BirthLimit() const;
  // What the entry `name` of this directory is, never following a link.
  // False when there is no such entry.
  bool Identify(TNativeNameView name, TEntryInfo& info) const;
  // Removes `name` when it is still the entry `id` and empty: a file of no
  // bytes, or a directory that holds nothing. What a killed move reserved.
  bool RemoveIfEmpty(TNativeNameView name, const TEntryId& id) const;
  // Removes the name `name` when it is still the file `id`; the caller
  // knows the file has another name: what a killed move by a hard link left.
  bool RemoveFileName(TNativeNameView name, const TEntryId& id) const;
  // Whether the file `name` is a hard link to the file `of`. Where the file
  // system numbers each name apart and shows no second link (sshfs), a link
  // is told by all else the system shows of the two being alike: size, mode,
  // time of the last change, and every byte.
  bool IsLinkOf(TNativeNameView name, TNativeNameView of) const;

  // What can be asked of a directory without changing it, so that a preview
  // can tell how a move would come out.
  enum class TLookup { Found, Missing, TooLong, Failed };
  // Whether the directory holds an entry that `name` reaches. A file system
  // that folds letter case finds it under any spelling.
  TLookup LookUp(TNativeNameView name) const;
  // Whether the system lets this process rename entries within the directory,
  // as far as it tells without trying: on Linux, write and search permission
  // and a file system mounted for writing.
  bool AllowsRenames() const;
  // Whether the file system can move a directory within this one: fusefat
  // cannot move one onto the empty directory made for it (the way a move
  // without replacing goes there).
  bool MovesDirectories() const;
  // Whether the directory lies on a file system where every call is a round
  // trip to a server: a network share (NFS, SMB, 9p, AFS, Ceph) or one
  // served by a program through FUSE, sshfs among them; on Windows a remote
  // drive or a share named by its server ("\\server\share").
  bool OnNetworkFileSystem() const;
  // Whether the entry `name` is where another file system is mounted, which
  // the system never renames (EBUSY). Never so on Windows, where a folder a
  // volume is mounted on is a link, which a walk does not enter.
  bool IsMountPoint(TNativeNameView name) const;

  // How a step that gives an entry a name, but never takes the name from
  // another entry, came out.
  enum class TStepResult { Done, NameTaken, Failed };

 private:
  // Renames `from` to `to` unless an entry bears that name already. One per
  // system (DirectoryMove_*.cpp).
  TStepResult MoveNoReplace(TNativeNameView from, TNativeNameView to, bool isDirectory,
                            TMoveSteps* steps) const;
  // Changes the spelling of the entry now found as `current` to `to` by way
  // of a temporary name; when the last step fails, the entry goes back to
  // `from`. `now` is set to the name the entry bears afterwards. The same on
  // every system (DirectoryMove.cpp).
  bool RespellByWayOfTemporaryName(TNativeNameView current, TNativeNameView to,
                                   TNativeNameView from, bool isDirectory, TNativeName& now,
                                   TMoveSteps* steps) const;
  // Makes the temporary names of this process differ from another's.
  static unsigned long ProcessId();

#ifdef _WIN32
  std::wstring FPath;  // "\\?\" form, ending in "\"; empty while closed
#else
  int FFd = -1;
  // Who the directory is while suspended: device and inode numbers.
  unsigned long long FDevice = 0;
  unsigned long long FInode = 0;
  // The reservations that entries were moved onto (FAT, exFAT), each open,
  // with the name it held: another process may have opened one before the
  // move and write into it after. Held while the directory is, a few at a
  // time (DirectoryMove_posix.cpp).
  mutable std::vector<std::pair<int, TNativeName> > FReservations;
  void HoldReservation(int reservation, TNativeNameView name) const;
  // Keeps what was written into each reservation held beside its name, and
  // lets go of them; `keep` of them, the latest, stay held.
  void LetGoOfReservations(std::size_t keep = 0) const;
#endif
};
