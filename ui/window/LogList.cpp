/*
 * Builds the text of the log's rows for display and for the clipboard. LogRowText and
 * LogRowTextLength must agree on when a reason is added and what surrounds it, since
 * LogClipboardText sizes its buffer by the one and fills it by the other.
 */
#include "ui/window/LogList.h"

#include <cstddef>

#include "ui/window/OutcomeText.h"

namespace {

constexpr std::u16string_view kOpening = u" (", kClosing = u")";

}  // namespace

std::u16string LogClipboardText(const TRenameLog& log) {
  const std::size_t rows = log.Count();
  // Adding up the lengths first lets a long log be copied with one allocation; the 2 is for CR LF.
  std::size_t length = 0;
  for (std::size_t i = 0; i < rows; ++i) length += LogRowTextLength(log, i) + 2;
  std::u16string text;
  text.reserve(length);
  for (std::size_t i = 0; i < rows; ++i) {
    text += LogRowText(log, i);
    text += u"\r\n";
  }
  return text;
}

std::u16string LogRowText(const TRenameLog& log, std::size_t index) {
  std::u16string text = log.Text(index);
  const std::u16string_view reason = OutcomeText(log.Outcome(index));
  if (reason.empty()) return text;
  text += kOpening;
  text += reason;
  text += kClosing;
  return text;
}

// Counts without building the row: a text of 10 units with a reason of 17 gives 10 + 2 + 17 + 1 =
// 30.
std::size_t LogRowTextLength(const TRenameLog& log, std::size_t index) {
  const std::u16string_view reason = OutcomeText(log.Outcome(index));
  return log.TextLength(index) +
         (reason.empty() ? 0 : kOpening.size() + reason.size() + kClosing.size());
}
