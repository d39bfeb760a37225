#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/LogKind.h"
#include "engine/RenameOutcome.h"

// The log of the last run. A run over a whole photo collection can log a
// million paths, and a deep tree paths of a million characters, so a row
// holds only its entry's name and the directory it lies in; each directory
// is held once, as its parent and its own part of the path. The memory thus
// grows with the number of rows and directories, never with their depth, and
// the full path is put together when a row is read. Texts are packed into
// large shared blocks instead of one heap string each.
class TRenameLog {
 public:
  using TDirId = std::uint32_t;
  static constexpr TDirId kNoDir = UINT32_MAX;

  // A directory whose path is `parent`'s path followed by `part`; the caller
  // puts the delimiters into `part`. With kNoDir, `part` is the whole path.
  TDirId AddDirectory(TDirId parent, std::u16string_view part);
  // A row whose text is `dir`'s path followed by `name`, and why its entry
  // was not or would not be renamed, where the row tells it.
  void Append(TDirId dir, std::u16string_view name, TLogKind kind,
              TRenameOutcome outcome = TRenameOutcome::None);
  void Append(std::u16string_view text, TLogKind kind,
              TRenameOutcome outcome = TRenameOutcome::None) {
    Append(kNoDir, text, kind, outcome);
  }
  // The bytes of the last row's or directory's own name (a directory's part
  // with its delimiter), where its text is not them: a Linux name that is
  // not UTF-8, shown decoded or repaired. Rare, and kept apart.
  void SetLastRowBytes(std::string_view bytes);
  void SetDirectoryBytes(TDirId dir, std::string_view bytes);
  void Clear();

  std::size_t Count() const;
  std::u16string Text(std::size_t index) const;
  std::size_t TextLength(std::size_t index) const;
  TLogKind Kind(std::size_t index) const;
  TRenameOutcome Outcome(std::size_t index) const;
  // The first `length` units of the row's text (a preview's row: the old
  // path before the arrow) as the bytes the file system holds, where the
  // row or a directory above it has bytes of its own; nothing where the
  // text's UTF-8 is the path.
  std::optional<std::string> PathBytes(std::size_t index, std::size_t length) const;

 private:
  // A text lies whole within one block and stays at its address until
  // Clear(). Rows live in a deque, which grows by fixed chunks: a vector
  // would, at the moment it doubles, hold twice the rows' room, and a million
  // rows are no longer small.
  struct TText {
    const char16_t* Data;
    std::uint32_t Length;
  };
  struct TDir {
    TText Part;
    TDirId Parent;
    std::uint64_t PathLength;  // the whole path's, this part included
  };
  struct TRow {
    const char16_t* Name;
    std::uint32_t NameLength : 26;
    std::uint32_t Kind : 2;
    std::uint32_t Outcome : 4;
    TDirId Dir;
  };

  TText Store(std::u16string_view text);

  std::vector<std::unique_ptr<char16_t[]>> FBlocks;
  char16_t* FFree = nullptr;  // the unused tail of the last ordinary block
  std::size_t FFreeLength = 0;
  std::deque<TDir> FDirs;
  std::deque<TRow> FRows;
  std::unordered_map<std::size_t, std::string> FRowBytes;
  std::unordered_map<TDirId, std::string> FDirBytes;
};
