#pragma once

#include <cstddef>

class TRenameEngine;
struct TRenameOptions;

// What the log of a run takes, beside what its rows would take as whole
// paths, the way the log held them before it held each directory once.
struct TLogMemory {
  std::size_t Rows = 0;
  std::size_t HeapBytes = 0;
  std::size_t PathBytes = 0;  // the rows' whole paths in UTF-16
};

// Measures the log of `engine`'s last run. The log is read, then cleared by
// one more run with the same options over an empty directory, which leaves
// everything else the engine holds as it was: the heap given back is the
// log's.
TLogMemory MeasureLogMemory(TRenameEngine& engine, TRenameOptions options);
