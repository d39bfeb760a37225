// Any bytes in place of the settings file: reading them must not crash, hang
// or run out of memory, and whatever was read must write back as text that
// reads the same and writes the same again, so that a save never changes what
// the next start sees.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TRegFile file = ParseRegFile(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = FormatRegFile(file);
  const TRegFile again = ParseRegFile(text);
  if (!(again == file)) std::abort();
  if (FormatRegFile(again) != text) std::abort();
  return 0;
}
