/*
 * Counts the log's rows and path lengths first, because the log is then emptied by a run over a
 * temporary directory, and the fall in allocated heap across that run is the log's size.
 */
#include "bench/run/LogMemory.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/RenameEngine.h"
#include "platform/NativeName.h"

namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  // mallinfo2 counts blocks obtained through mmap apart from those in the arena, and a large log
  // may have both.
  return info.uordblks + info.hblkhd;
}

}  // namespace

TLogMemory MeasureLogMemory(TRenameEngine& engine, TRenameOptions options) {
  TLogMemory memory;
  const TRenameLog& log = engine.Log();
  memory.Rows = log.Count();
  for (std::size_t i = 0; i < memory.Rows; ++i)
    memory.PathBytes += log.TextLength(i) * sizeof(char16_t);

  std::string empty = "/tmp/valtrin-bench-empty-XXXXXX";
  if (mkdtemp(empty.data()) == nullptr) return memory;
  options.Path = DecodeName(empty);
  const std::size_t filled = HeapInUse();
  engine.RunRename(options);
  memory.HeapBytes = filled - HeapInUse();
  rmdir(empty.c_str());
  return memory;
}
