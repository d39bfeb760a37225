#include "engine/RunJournal.h"

#include <thread>

#include "engine/JournalRecovery.h"

namespace {

constexpr std::uint32_t kMagic = 0x4A4C5456;  // "VTLJ"
constexpr std::uint32_t kVersion = 2;
// A directory of very many entries is planned in records of this many, so
// that no record grows without bound.
constexpr std::size_t kPlanChunk = 1024;
// Bytes of records that an entry was given back, written at once.
constexpr std::size_t kUndoneBatch = 65536;

bool ReadEntry(TRecordReader& in, TJournalEntry& entry) {
  std::uint8_t isDirectory;
  if (!in.U8(isDirectory) || !in.Name(entry.OldName) || !in.Name(entry.NewName) ||
      !in.Id(entry.Id) || !in.U64(entry.SeenBy))
    return false;
  entry.IsDirectory = isDirectory != 0;
  return true;
}

TMoveTrail& TrailOf(TJournalEntry& entry) {
  if (!entry.Trail) entry.Trail = std::make_unique<TMoveTrail>();
  return *entry.Trail;
}

// The entry a record names, or nothing for a record that names none.
TJournalEntry* EntryAt(TJournal& journal, TRecordReader& in, TJournalPlace& place) {
  if (!in.U32(place.Dir) || !in.U32(place.Entry) || place.Dir >= journal.Dirs.size())
    return nullptr;
  std::vector<TJournalEntry>& entries = journal.Dirs[place.Dir].Entries;
  return place.Entry < entries.size() ? &entries[place.Entry] : nullptr;
}

// The entry whose move a step record belongs to: the move back, where an
// undo began one for it last.
TJournalEntry* MovingEntryAt(TJournal& journal, TRecordReader& in, TJournalPlace& place) {
  TJournalEntry* entry = EntryAt(journal, in, place);
  return entry && !journal.Undoing.empty() && journal.Undoing.back().first == place
             ? &journal.Undoing.back().second
             : entry;
}

// One record of a journal whose start was read. A record that is whole but
// names nothing known is passed over.
void ReadRecord(TJournal& journal, TRecordKind kind, TRecordReader& in) {
  TJournalPlace place;
  switch (kind) {
    case TRecordKind::Directory: {
      TJournalDir dir;
      if (!in.U32(dir.Parent)) return;
      if (dir.Parent == kNoJournalDir ? !in.Text(dir.Path)
                                      : dir.Parent >= journal.Dirs.size() || !in.Name(dir.Name))
        return;
      if (in.Id(dir.Id)) journal.Dirs.push_back(std::move(dir));
      return;
    }
    case TRecordKind::Plan: {
      std::uint32_t at, count;
      if (!in.U32(at) || at >= journal.Dirs.size() || !in.U32(count)) return;
      // Read in place; a record that does not read whole leaves nothing.
      auto& planned = journal.Dirs[at].Entries;
      const std::size_t before = planned.size();
      planned.reserve(before + std::min<std::size_t>(count, kPlanChunk));
      for (std::uint32_t i = 0; i < count; ++i)
        if (!ReadEntry(in, planned.emplace_back())) {
          planned.resize(before);
          return;
        }
      return;
    }
    case TRecordKind::Done:
      if (TJournalEntry* entry = EntryAt(journal, in, place); entry && !entry->Done) {
        entry->Done = true;
        journal.DoneOrder.push_back(place);
      }
      return;
    case TRecordKind::Temporary:
    case TRecordKind::Linking:
      if (TJournalEntry* entry = MovingEntryAt(journal, in, place)) {
        TNativeName name;
        if (in.Name(name))
          (kind == TRecordKind::Linking ? TrailOf(*entry).Linking : TrailOf(*entry).Temporary)
              .push_back(std::move(name));
      }
      return;
    case TRecordKind::Reserving:
      if (TJournalEntry* entry = MovingEntryAt(journal, in, place)) {
        std::pair<TNativeName, std::uint64_t> named;
        if (in.Name(named.first) && in.U64(named.second))
          TrailOf(*entry).Reserving.emplace_back(std::move(named.first),
                                                 static_cast<std::int64_t>(named.second));
      }
      return;
    case TRecordKind::Reserved:
    case TRecordKind::Linked:
      if (TJournalEntry* entry = MovingEntryAt(journal, in, place)) {
        std::pair<TNativeName, TEntryId> named;
        if (in.Name(named.first) && in.Id(named.second))
          (kind == TRecordKind::Linked ? TrailOf(*entry).Linked : TrailOf(*entry).Reserved)
              .push_back(std::move(named));
      }
      return;
    case TRecordKind::Undoing:
      if (TJournalEntry* entry = EntryAt(journal, in, place)) {
        TJournalEntry back;
        back.OldName = entry->NewName;
        back.NewName = entry->OldName;
        back.Id = entry->IdAt(entry->NewName);
        back.SeenBy = entry->SeenBy;
        back.IsDirectory = entry->IsDirectory;
        journal.Undoing.emplace_back(place, std::move(back));
        journal.UndoBegun = true;
      }
      return;
    case TRecordKind::Undone:
      if (TJournalEntry* entry = EntryAt(journal, in, place)) {
        entry->Done = false;
        if (!journal.Undoing.empty() && journal.Undoing.back().first == place)
          journal.Undoing.pop_back();
        journal.UndoBegun = true;
      }
      return;
    case TRecordKind::End:
      journal.Ended = true;
      return;
    case TRecordKind::UndoBegins:
      journal.UndoBegun = true;
      return;
    case TRecordKind::Start:
      return;
  }
}

}  // namespace

std::uint64_t Nanoseconds(std::chrono::system_clock::time_point when) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count());
}

std::optional<TJournal> ParseJournal(std::string_view bytes) {
  TRecordReader in(bytes);
  TRecordKind kind;
  std::uint32_t magic, version;
  std::uint64_t when;
  if (!in.Next(kind) || kind != TRecordKind::Start || !in.U32(magic) || magic != kMagic ||
      !in.U32(version) || version != kVersion || !in.U64(when))
    return std::nullopt;
  TJournal journal;
  journal.When = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(static_cast<std::int64_t>(when))));
  while (in.Next(kind)) ReadRecord(journal, kind, in);
  if (journal.UndoBegun) journal.ForgetUndone();
  return journal;
}

bool EndsWhole(std::string_view bytes) {
  TRecordWriter end;
  end.Begin(TRecordKind::End);
  end.End();
  return bytes.ends_with(end.Bytes());
}

TStateFault ReadJournalBytes(std::string& bytes, TStateStamp* stamp) {
  const TStateFault fault = ReadStateFile(kJournalName, bytes, kJournalLimit, stamp);
  if (fault == TStateFault::TooLarge) RenameStateFile(kJournalName, kSetAsideJournalName);
  return fault;
}

std::optional<TJournal> ReadJournal(TStateFault* why, TStateStamp* stamp) {
  std::string bytes;
  TStateFault fault = ReadJournalBytes(bytes, stamp);
  std::optional<TJournal> journal;
  if (fault == TStateFault::None && !(journal = ParseJournal(bytes))) {
    fault = TStateFault::Damaged;
    RenameStateFile(kJournalName, kSetAsideJournalName);
  }
  if (why) *why = fault;
  return journal;
}

void WriteStart(TRecordWriter& out, std::chrono::system_clock::time_point when) {
  out.Begin(TRecordKind::Start);
  out.U32(kMagic);
  out.U32(kVersion);
  out.U64(Nanoseconds(when));
  out.End();
}

void WriteDirectory(TRecordWriter& out, const TJournalDir& dir) {
  out.Begin(TRecordKind::Directory);
  out.U32(dir.Parent);
  if (dir.Parent == kNoJournalDir)
    out.Text(dir.Path);
  else
    out.Name(dir.Name);
  out.Id(dir.Id);
  out.End();
}

void WritePlan(TRecordWriter& out, std::uint32_t dir, const std::vector<TJournalEntry>& entries) {
  for (std::size_t first = 0; first < entries.size(); first += kPlanChunk) {
    const std::size_t last = std::min(entries.size(), first + kPlanChunk);
    out.Begin(TRecordKind::Plan);
    out.U32(dir);
    out.U32(static_cast<std::uint32_t>(last - first));
    for (std::size_t i = first; i < last; ++i) {
      out.U8(entries[i].IsDirectory ? 1 : 0);
      out.Name(entries[i].OldName);
      out.Name(entries[i].NewName);
      out.Id(entries[i].Id);
      out.U64(entries[i].SeenBy);
    }
    out.End();
  }
}

void WriteDone(TRecordWriter& out, TJournalPlace place) {
  out.Begin(TRecordKind::Done);
  out.U32(place.Dir);
  out.U32(place.Entry);
  out.End();
}

// What is left to undo, and nothing of what is not: the directories whole
// (they are the paths to the rest), the entries as planned with the names
// they were seen under as other inodes, the renames still done. Moves in
// the middle were settled before.
bool ReplaceJournal(const TJournal& journal) {
  TRecordWriter out;
  WriteStart(out, journal.When);
  for (std::uint32_t i = 0; i < journal.Dirs.size(); ++i) {
    WriteDirectory(out, journal.Dirs[i]);
    const std::vector<TJournalEntry>& entries = journal.Dirs[i].Entries;
    WritePlan(out, i, entries);
    for (std::uint32_t e = 0; e < entries.size(); ++e)
      for (const auto& [name, id] : entries[e].Steps().Linked) {
        out.Begin(TRecordKind::Linked);
        out.U32(i);
        out.U32(e);
        out.Name(name);
        out.Id(id);
        out.End();
      }
  }
  for (const TJournalPlace& place : journal.DoneOrder) WriteDone(out, place);
  out.Begin(TRecordKind::End);
  out.End();
  TStateFile file;
  const bool written = file.Create(kJournalName) == TStateFault::None && file.Append(out.Bytes()) &&
                       file.Sync() && file.Publish();
  file.Discard();
  return written;
}

TRunJournal::~TRunJournal() { End(); }

TStateFault TRunJournal::TakeLock(const std::function<bool()>& keepWaiting) {
  for (;;) {
    const TStateFault fault = FLock.TryTake(kJournalLockName);
    if (fault != TStateFault::Busy || !keepWaiting()) return fault;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The file is made at once, so that a journal that cannot be kept is known
// before anything is renamed; it takes the last journal's place with the
// first plan.
TStateFault TRunJournal::Begin(const std::function<bool()>& keepWaiting) {
  End();
  TStateFault fault = TakeLock(keepWaiting);
  if (fault != TStateFault::None) return fault;
  SettleInterruptedRun();
  FWhen = std::chrono::system_clock::now();
  FDirs = 0;
  FDone = 0;
  FCreated = false;
  TRecordWriter start;
  WriteStart(start, FWhen);
  fault = FFile.Create(kJournalName);
  if (fault == TStateFault::None && !FFile.Append(start.Bytes())) fault = TStateFault::Failed;
  if (fault != TStateFault::None) {
    FFile.Discard();
    return fault;
  }
  FActive = FRun = true;
  return TStateFault::None;
}

TStateFault TRunJournal::LockForUndo(const std::function<bool()>& keepWaiting) {
  End();
  return TakeLock(keepWaiting);
}

// What is added after the journal's end belongs to this undo. That an undo
// began is written at once, so that what it gave back before a kill is
// found, though the records that it did were kept back.
void TRunJournal::BeginUndo() {
  FUndo = true;
  FActive = FCreated = FFile.OpenToAppend(kJournalName) == TStateFault::None;
  FPending.Begin(TRecordKind::UndoBegins);
  FPending.End();
  Flush();
}

std::uint32_t TRunJournal::RootDirectory(std::u16string_view path, const TEntryId& id) {
  if (!FActive) return kNoJournalDir;
  TJournalDir dir;
  dir.Path = path;
  dir.Id = id;
  WriteDirectory(FPending, dir);
  return FDirs++;
}

std::uint32_t TRunJournal::SubDirectory(std::uint32_t parent, TNativeNameView name,
                                        const TEntryId& id) {
  if (!FActive) return kNoJournalDir;
  TJournalDir dir;
  dir.Parent = parent;
  dir.Name = name;
  dir.Id = id;
  WriteDirectory(FPending, dir);
  return FDirs++;
}

void TRunJournal::Plan(std::uint32_t dir, const std::vector<TJournalEntry>& entries) {
  if (!FActive) return;
  WritePlan(FPending, dir, entries);
  Flush();
}

void TRunJournal::Moving(std::uint32_t dir, std::uint32_t entry) {
  FMovingDir = dir;
  FMovingEntry = entry;
  FUndoingWritten = false;
}

// Kept back until the next record that must be written at once: a kill
// before then loses only what the tree itself shows. An undo writes no
// plans, so what it gave back goes out a batch at a time, lest it be held
// in memory to the end.
void TRunJournal::Done() {
  ++FDone;
  if (!FActive) return;
  Record(FUndo ? TRecordKind::Undone : TRecordKind::Done);
  if (FUndo && FPending.Bytes().size() >= kUndoneBatch) Flush();
}

void TRunJournal::TemporaryName(TNativeNameView name) {
  Step(TRecordKind::Temporary, name, nullptr);
}

void TRunJournal::Reserving(TNativeNameView name) { Step(TRecordKind::Reserving, name, nullptr); }

void TRunJournal::Reserved(TNativeNameView name, const TEntryId& id) {
  Step(TRecordKind::Reserved, name, &id);
}

void TRunJournal::Linking(TNativeNameView name) { Step(TRecordKind::Linking, name, nullptr); }

void TRunJournal::Linked(TNativeNameView name, const TEntryId& id) {
  Step(TRecordKind::Linked, name, &id);
}

// A step is written at once, before it is taken or right after. An undo
// names the entry it gives back before the first step of its move back:
// the steps that follow go the other way.
void TRunJournal::Step(TRecordKind kind, TNativeNameView name, const TEntryId* id) {
  if (!FActive) return;
  if (FUndo && !FUndoingWritten) {
    FUndoingWritten = true;
    Record(TRecordKind::Undoing);
  }
  Record(kind);
  FPending.Name(name);
  if (id) FPending.Id(*id);
  // A reservation left by a kill is told apart from an entry that another
  // process made by when it was made.
  if (kind == TRecordKind::Reserving) FPending.U64(Nanoseconds(std::chrono::system_clock::now()));
  FPending.End();
  Flush();
}

// An undo ends with the journal put in the place of the one it wrote on,
// or removed. A run's journal that could not be written to its end is
// still the last run's where the run renamed something.
void TRunJournal::End() {
  if (FRun) {
    if (FActive && FCreated) {
      FPending.Begin(TRecordKind::End);
      FPending.End();
      // Once per run: a sync per directory would cost more than the run.
      if (Flush()) FFile.Sync();
    }
    if (!FCreated)
      FFile.Discard();
    else if (FDone > 0)
      RemoveStateFile(kPreviousJournalName);
    else
      RenameStateFile(kPreviousJournalName, kJournalName);
  }
  FPending.Clear();
  FFile.Close();
  FLock.Release();
  FActive = FRun = FUndo = FLost = false;
}

// Begins a record about the entry being moved; Done, Undoing and Undone
// have nothing more.
void TRunJournal::Record(TRecordKind kind) {
  FPending.Begin(kind);
  FPending.U32(FMovingDir);
  FPending.U32(FMovingEntry);
  if (kind == TRecordKind::Done || kind == TRecordKind::Undoing || kind == TRecordKind::Undone)
    FPending.End();
}

// The file made at the start is put in the place of the last run's journal
// with the first record that must be written: from then on it is the last
// run. What cannot be written leaves the journal lost from there on.
bool TRunJournal::Flush() {
  if (!FActive || FPending.Empty()) return FActive;
  if (!FCreated) {
    FCreated = true;
    // Kept aside until the run has renamed something (End).
    RenameStateFile(kJournalName, kPreviousJournalName);
    FActive = FFile.Publish();
  }
  if (FActive && !FFile.Append(FPending.Bytes())) FActive = false;
  FPending.Clear();
  FLost = !FActive;
  return FActive;
}
