#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "LogEntry.h"

// The log of the last run. A run over a whole photo collection can log a
// million paths, so the texts are packed into large shared blocks instead of
// one heap string per row; a row's text stays at the same address until
// Clear().
class TRenameLog {
 public:
  void Append(std::u16string_view text, TLogKind kind);
  void Clear();

  std::size_t Count() const;
  std::u16string_view Text(std::size_t index) const;
  TLogKind Kind(std::size_t index) const;
  TLogEntry Entry(std::size_t index) const;

 private:
  // A row's text lies whole within one block. Rows live in a deque, which
  // grows by fixed chunks: a vector would, at the moment it doubles, hold
  // twice the rows' room, and a million rows are no longer small.
  struct TRow {
    const char16_t* Text;
    std::uint32_t Length;
    TLogKind Kind;
  };

  std::vector<std::unique_ptr<char16_t[]>> FBlocks;
  char16_t* FFree = nullptr;  // the unused tail of the last ordinary block
  std::size_t FFreeLength = 0;
  std::deque<TRow> FRows;
};
