#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/JournalRecord.h"
#include "platform/Directory.h"
#include "platform/NativeName.h"
#include "platform/StateFile.h"

// Settles what a run that was killed midway left, unless a copy of the
// program is running it still: each move it was in the middle of is
// finished or taken back, so that every entry is under its old or its new
// name with its content, and the renames found done stay undoable. Called
// when the window opens and before every run. TooLarge or Damaged where it
// set the journal aside, Busy while another copy runs.
TStateFault RecoverInterruptedRun();

// The journal of the last run, kept in the program's state (StateFile.h).
// Before the renames of a directory are made, what they will be is written:
// the directory, and each entry's old and new name and who it is (Directory.h,
// TEntryId). Undo finds out from the tree which of them took place; the
// journal also says which did, as far as the run got to write it.
inline constexpr const char* kJournalName = "last-run.journal";
inline constexpr const char* kJournalLockName = "last-run.lock";
// The journal before, while a run that may rename nothing goes on.
inline constexpr const char* kPreviousJournalName = "previous-run.journal";
// Where a journal that cannot be read is set aside, for the user to look at
// or remove: the program starts and runs without it.
inline constexpr const char* kSetAsideJournalName = "unreadable-run.journal";
// No journal is read beyond this: one entry takes about 100 bytes of it,
// and reading it takes memory in proportion.
inline constexpr std::size_t kJournalLimit = std::size_t{1} << 30;
inline constexpr std::uint32_t kNoJournalDir = 0xFFFFFFFF;

// What a move that takes more than one call was recorded doing, and so
// where it may have left something: a reservation about to be made with the
// time it was about to be made (nanoseconds since 1970).
struct TMoveTrail {
  std::vector<TNativeName> Temporary;
  std::vector<std::pair<TNativeName, std::int64_t>> Reserving;
  std::vector<std::pair<TNativeName, TEntryId>> Reserved;
  std::vector<TNativeName> Linking;
  std::vector<std::pair<TNativeName, TEntryId>> Linked;
};

struct TJournalEntry {
  TNativeName OldName;
  TNativeName NewName;
  TEntryId Id;
  // When the run planned the rename, in nanoseconds since the epoch, as
  // the directory's BirthLimit tells it: the entry was born before. Where
  // `Id` holds no birth time, an entry born then or later is not this one,
  // though the file system gave it the same inode number.
  std::uint64_t SeenBy = 0;
  bool IsDirectory = false;
  bool Done = false;
  // Held apart: most moves take one call, and a journal holds many entries.
  std::unique_ptr<TMoveTrail> Trail;

  // The trail, empty where there is none.
  const TMoveTrail& Steps() const {
    static const TMoveTrail kNone;
    return Trail ? *Trail : kNone;
  }
  // Who the entry is when found under `name`: a hard link may be seen as
  // another inode (sshfs). The last link made under a name is the one.
  TEntryId IdAt(TNativeNameView name) const {
    const auto& linked = Steps().Linked;
    for (auto link = linked.rbegin(); link != linked.rend(); ++link)
      if (link->first == name) return link->second;
    return Id;
  }
};

struct TJournalDir {
  std::uint32_t Parent = kNoJournalDir;
  std::u16string Path;  // when it has no parent in the journal
  TNativeName Name;     // in its parent
  TEntryId Id;
  std::vector<TJournalEntry> Entries;
};

struct TJournalPlace {
  std::uint32_t Dir = 0;
  std::uint32_t Entry = 0;

  // Ordered, for looking up; equality comes with it.
  auto operator<=>(const TJournalPlace&) const = default;
};

struct TJournal {
  std::chrono::system_clock::time_point When;
  std::vector<TJournalDir> Dirs;
  std::vector<TJournalPlace> DoneOrder;  // in the order the renames took place
  // The run ended, or what a killed one left was settled.
  bool Ended = false;
  // An undo wrote on the journal after that: it may have been killed.
  bool UndoBegun = false;
  // The moves back that it began and did not record as ended, each an entry
  // of its own, from the entry's new name to its old one, with its steps.
  std::vector<std::pair<TJournalPlace, TJournalEntry>> Undoing;

  // Leaves out of DoneOrder the entries that an undo gave back.
  void ForgetUndone() {
    std::erase_if(DoneOrder, [&](const TJournalPlace& place) {
      return !Dirs[place.Dir].Entries[place.Entry].Done;
    });
  }
};

// Time as the journal keeps it.
std::uint64_t Nanoseconds(std::chrono::system_clock::time_point when);

// The journal read as far as its records are whole; nothing when there is
// no journal or it does not even begin whole.
std::optional<TJournal> ParseJournal(std::string_view bytes);
// The journal's bytes; one too large to read is set aside.
TStateFault ReadJournalBytes(std::string& bytes, TStateStamp* stamp = nullptr);
// The journal read; one that does not even begin whole is set aside too.
// `why` tells why there is none; `stamp` is the file's as it was read.
std::optional<TJournal> ReadJournal(TStateFault* why = nullptr, TStateStamp* stamp = nullptr);
// Whether the journal's last record is its end, whole: then it need not be
// read to know that the run ended.
bool EndsWhole(std::string_view bytes);
// Puts `journal` in the place of the one kept, in one step.
bool ReplaceJournal(const TJournal& journal);

// Writes the journal while a run goes on. It is also told of the steps of
// moves that take more than one call. An undo writes on the journal it
// undoes, with the same steps, so that an undo killed midway is settled as
// a run is.
class TRunJournal final : public TMoveSteps {
 public:
  TRunJournal() = default;
  ~TRunJournal();
  TRunJournal(const TRunJournal&) = delete;
  TRunJournal& operator=(const TRunJournal&) = delete;

  // Takes the lock, waiting while another copy of the program runs as long
  // as `keepWaiting` says so, settles what a killed run left, and makes
  // the file. Why the run would go unjournalled, or None. The file takes
  // the place of the last journal when the first rename is planned, and a
  // run that renames nothing after all puts the last journal back at its
  // end: the last run that renamed stays undoable.
  TStateFault Begin(const std::function<bool()>& keepWaiting);
  // Takes the lock for an undo, waiting as Begin does.
  TStateFault LockForUndo(const std::function<bool()>& keepWaiting);
  // Then, once the journal kept is read whole and settled, goes on writing
  // it: Moving names the entry being given back, and Done records it given
  // back.
  void BeginUndo();
  bool Active() const { return FActive; }
  // The journal of a run that began whole could not be written since: what
  // is renamed from now on could not be undone.
  bool Lost() const { return FLost; }

  std::uint32_t RootDirectory(std::u16string_view path, const TEntryId& id);
  std::uint32_t SubDirectory(std::uint32_t parent, TNativeNameView name, const TEntryId& id);
  // Written before the first of them is made.
  void Plan(std::uint32_t dir, const std::vector<TJournalEntry>& entries);
  // The entry whose move the steps that follow belong to.
  void Moving(std::uint32_t dir, std::uint32_t entry);
  void Done();
  // Marks the run ended and lets go of the lock.
  void End();

  void TemporaryName(TNativeNameView name) override;
  void Reserving(TNativeNameView name) override;
  void Reserved(TNativeNameView name, const TEntryId& id) override;
  void Linking(TNativeNameView name) override;
  void Linked(TNativeNameView name, const TEntryId& id) override;

 private:
  void Record(TRecordKind kind);
  void Step(TRecordKind kind, TNativeNameView name, const TEntryId* id);
  bool Flush();

  TStateFault TakeLock(const std::function<bool()>& keepWaiting);

  TStateLock FLock;
  TStateFile FFile;
  TRecordWriter FPending;
  std::chrono::system_clock::time_point FWhen;
  std::uint32_t FDirs = 0;
  std::uint32_t FMovingDir = kNoJournalDir;
  std::uint32_t FMovingEntry = 0;
  std::uint32_t FDone = 0;
  bool FActive = false;
  bool FRun = false;  // a run's journal, begun whole
  bool FLost = false;
  bool FCreated = false;
  bool FUndo = false;
  // Whether the entry being given back was named in the journal already.
  bool FUndoingWritten = false;
};

// Writes the records of a whole journal (what ReplaceJournal writes).
void WriteStart(TRecordWriter& out, std::chrono::system_clock::time_point when);
void WriteDirectory(TRecordWriter& out, const TJournalDir& dir);
void WritePlan(TRecordWriter& out, std::uint32_t dir, const std::vector<TJournalEntry>& entries);
void WriteDone(TRecordWriter& out, TJournalPlace place);
