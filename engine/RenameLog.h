#pragma once

#include <cstddef>
#include <string_view>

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
  // storage: chunked blocks of UTF-16 text, per-row offsets and kinds
};
