#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Directory.h"
#include "platform/NativeName.h"

// The journal is a row of records, each its length, its kind, what it holds
// and a checksum of kind and contents, so that a record cut short by a kill
// or damaged on the disk is told from a whole one. Numbers are little-endian.
enum class TRecordKind : std::uint8_t {
  Start = 1,        // the journal's mark and the time the run began
  Directory = 2,    // a directory: its parent and name, or a path; who it is
  Plan = 3,         // the renames a directory is about to see
  Done = 4,         // one of them took place
  Temporary = 5,    // an entry is about to go by way of a temporary name
  Reserved = 6,     // an empty entry was made to hold a new name
  End = 7,          // the run ended, or what a killed one left was settled
  Linking = 8,      // an entry is about to get a hard link under its new name
  Linked = 9,       // ... and has it
  Reserving = 10,   // an empty entry is about to be made to hold a new name
  Undoing = 11,     // an undo is about to give an entry its old name back
  Undone = 12,      // ... and did
  UndoBegins = 13,  // an undo begins giving entries back
};

class TRecordWriter {
 public:
  void Begin(TRecordKind kind);
  void U8(std::uint8_t value);
  void U32(std::uint32_t value);
  void U64(std::uint64_t value);
  void Name(TNativeNameView name);
  void Text(std::u16string_view text);
  void Id(const TEntryId& id);
  // Closes the record begun last.
  void End();

  // The records put together since the last Clear.
  const std::string& Bytes() const { return FBytes; }
  bool Empty() const { return FBytes.empty(); }
  void Clear() { FBytes.clear(); }

 private:
  std::string FBytes;
  std::size_t FStart = 0;
};

// Reads records one by one, up to the first that is not whole. A record
// whose name is none an entry can bear (empty, ".", "..", or holding a
// delimiter of paths or a NUL) is damaged: Name refuses it, and Next reads
// no further.
class TRecordReader {
 public:
  explicit TRecordReader(std::string_view bytes) : FRest(bytes) {}

  bool Next(TRecordKind& kind);
  // The fields of the record Next gave, in the order they were written;
  // false when the record holds no more.
  bool U8(std::uint8_t& value);
  bool U32(std::uint32_t& value);
  bool U64(std::uint64_t& value);
  bool Name(TNativeName& name);
  bool Text(std::u16string& text);
  bool Id(TEntryId& id);

 private:
  std::string_view FRest;
  std::string_view FRecord;
  bool FDamaged = false;
};
