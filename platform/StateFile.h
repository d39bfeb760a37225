#pragma once

#include <string>
#include <string_view>

// What the program keeps per user from one start to the next, outside any
// tree it renames: the journal of the last run. On Linux in
// $XDG_STATE_HOME/Pelvan/Valtrin/ (~/.local/state/Pelvan/Valtrin/ when the
// variable is unset), the directory private to the user (0700) and its files
// too (0600); on Windows in %LOCALAPPDATA%\Pelvan\Valtrin\. Names given here
// are plain ASCII file names.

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

  enum class TTake { Taken, Busy, Unavailable };
  // Busy while another process holds it; Unavailable when the state
  // directory cannot be made or the lock cannot be opened there.
  TTake TryTake(const char* name);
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
  // in the place of `name` in one step, and it is written on after that.
  bool Create(const char* name);
  bool Publish();
  // The file `name` as it is, to write more at its end.
  bool OpenToAppend(const char* name);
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
  std::string FTemporary, FName;
#endif
};

// The whole file `name`. False when it is missing or cannot be read.
bool ReadStateFile(const char* name, std::string& bytes);
bool RemoveStateFile(const char* name);
// Puts the file `from` in the place of `to`. False when there is no `from`.
bool RenameStateFile(const char* from, const char* to);
