#pragma once

#include <cstdint>
#include <string>

// The number is also the index of the row's picture in the log list.
enum TLogKind : std::uint8_t {
  lkDirRenamed = 0,
  lkFileRenamed = 1,
  lkFailed = 2,
};

// One row of the log: the entry's old full path and what happened to it.
struct TLogEntry {
  std::u16string Text;
  TLogKind Kind = lkFailed;
};
