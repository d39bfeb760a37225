#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the program keeps per user from one start to the next, outside any
// tree it renames: the journal of the last run. On Linux in
// $XDG_STATE_HOME/Pelvan/Valtrin/ (~/.local/state/Pelvan/Valtrin/ when the
// variable is unset), the directory private to the user (0700) and its files
// too (0600); on Windows in %LOCALAPPDATA%\Pelvan\Valtrin\. Names given here
// are plain ASCII file names.
//
// The state is kept only where no one else can have put or changed it: the
// directory and each file in it owned by the user the program runs as and
// writable by no one else. A file is opened without following a link and
// without waiting: something other than a plain file under its name (a
// directory, a link, a pipe, a device) is refused, never blocks.

// Why the state cannot be kept or read.
enum class TStateFault : std::uint8_t {
  None,
  Missing,       // there is no such file
  NoPlace,       // the state directory cannot be made or opened
  NotOwned,      // the directory or the file belongs to another user
  OpenToOthers,  // others may write in the directory or the file
  NotAFile,      // something other than a plain file bears the name
  TooLarge,      // larger than the reader can take
  Damaged,       // the reader could not read it (the journal's own finding)
  Busy,          // another copy of the program holds the lock
  Failed,        // the system refused to write or read it
  Changed,       // another copy wrote it since it was read (the journal's own finding)
  Spent,         // all of it was given back, yet it cannot be removed (likewise)
};

// Which file bears a state file's name and how far it is written: another
// file put in its place, or one written on since, has another stamp.
struct TStateStamp {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  std::uint64_t Size = 0;
  std::int64_t Modified = 0;

  bool operator==(const TStateStamp&) const = default;
};

// The state directory as the user would type it, for messages.
std::u16string StateDirectoryShown();

// Held by a run or an undo while it lasts, so that another copy of the
// program neither writes the journal at the same time nor takes it for one
// that a killed run left. The system lets go of it when the process ends,
// however it ends.
class TStateLock {
 public:
  TStateLock() = default;
  ~TStateLock();
  TStateLock(const TStateLock&) = delete;
  TStateLock& operator=(const TStateLock&) = delete;

  // None once taken; Busy while another process holds it.
  TStateFault TryTake(const char* name);
  bool Held() const;
  void Release();

 private:
#ifdef _WIN32
  void* FHandle = nullptr;
#else
  int FFd = -1;
#endif
};

// A file of the state being written.
class TStateFile {
 public:
  TStateFile() = default;
  ~TStateFile();
  TStateFile(const TStateFile&) = delete;
  TStateFile& operator=(const TStateFile&) = delete;

  // A new, empty file under a name of its own beside `name`; Publish puts it
  // in the place of `name` in one step, and it is written on after that;
  // Discard removes it where it was not put in place.
  TStateFault Create(const char* name);
  bool Publish();
  void Discard();
  // The file `name` as it is, to write more at its end.
  TStateFault OpenToAppend(const char* name);
  bool Append(std::string_view bytes);
  // Until this returns, what was appended may be in the system's memory
  // only: it outlives the process being killed, not a power cut.
  bool Sync();
  void Close();
  bool IsOpen() const;

 private:
#ifdef _WIN32
  void* FHandle = nullptr;
  std::wstring FTemporary, FName;
#else
  int FFd = -1;
  int FDir = -1;
  std::string FTemporary, FName;
#endif
  bool FPublished = false;
};

// The whole file `name`, unless it holds more than `limit` bytes; `stamp`,
// where asked for, is the file's as far as it was read.
TStateFault ReadStateFile(const char* name, std::string& bytes, std::size_t limit,
                          TStateStamp* stamp = nullptr);
// The stamp of the file `name` as it is now.
TStateFault StampStateFile(const char* name, TStateStamp& stamp);
bool RemoveStateFile(const char* name);
// Puts the file `from` in the place of `to`. False when there is no `from`.
bool RenameStateFile(const char* from, const char* to);
