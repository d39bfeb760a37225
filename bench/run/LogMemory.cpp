#include "LogMemory.h"

#include <malloc.h>

#include <cstdio>

#include "NativeName.h"
#include "RenameLog.h"
#include "TreeGenerator.h"

namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

void MeasureLogMemory(std::uint64_t entries) {
  std::size_t textBytes = 0;
  const std::size_t before = HeapInUse();
  {
    TRenameLog log;
    for (std::uint64_t i = 0; i < entries; ++i) {
      const std::u16string path = DecodeName("/home/uzivatel/Fotky/" + GeneratedFilePath(i));
      textBytes += path.size() * sizeof(char16_t);
      log.Append(path, static_cast<TLogKind>(i % 3));
    }
    const std::size_t used = HeapInUse() - before;
    std::printf("log entries: %llu\n", static_cast<unsigned long long>(entries));
    std::printf("paths' UTF-16 bytes: %zu\n", textBytes);
    std::printf("log heap bytes: %zu\n", used);
    std::printf("ratio: %.3f\n", textBytes ? static_cast<double>(used) / textBytes : 0.0);
  }
}
