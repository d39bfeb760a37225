#include "LogList.h"

#include <cstddef>

std::u16string LogClipboardText(const TRenameLog& log) {
  const std::size_t rows = log.Count();
  std::size_t length = 0;
  for (std::size_t i = 0; i < rows; ++i) length += log.TextLength(i) + 2;
  std::u16string text;
  text.reserve(length);
  for (std::size_t i = 0; i < rows; ++i) {
    text += log.Text(i);
    text += u"\r\n";
  }
  return text;
}
