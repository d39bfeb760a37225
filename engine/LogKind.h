#pragma once

#include <cstdint>

// What happened to the entry a row of the log names. The number is also the
// index of the row's picture in the log list.
enum TLogKind : std::uint8_t {
  lkDirRenamed = 0,
  lkFileRenamed = 1,
  lkFailed = 2,
};
