/*
 * Turns log rows into text or JSON and gets them to the output while the run goes on. Write
 * appends a row to FBuffer, which is used without a lock, so the public methods must all be called
 * from one thread. EndRow then writes at once to a terminal, or passes a full block through
 * HandOver to the queue that WriteBlocks empties on its own thread. FMutex guards the queue, the
 * flags and the error, and one condition variable wakes both sides. Flush lets the queue drain
 * before it writes the rest, which keeps the rows in order.
 */
#include "cli/RowWriter.h"

#include <cerrno>
#include <cstdint>

#include "cli/Console.h"
#include "cli/ReasonCode.h"
#include "cli/ReasonText.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;
// Blocks handed over and not yet written, at most: what a reader slower
// than the run may have waiting.
constexpr std::size_t kBlocksWaiting = 8;
constexpr std::u16string_view kArrow = u" \u2192 ";

std::string_view KindKey(TLogKind kind) {
  switch (kind) {
    case lkDirRenamed:
      return "dir_renamed";
    case lkFileRenamed:
      return "file_renamed";
    case lkFailed:
      break;
  }
  return "failed";
}

void AppendEscape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Standard base64 with padding, as Python's base64.b64decode and the base64
// tool read it.
void AppendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const auto n = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                   std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 | std::uint8_t(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(n >> shift) & 63];
  }
  // One or two bytes are left over and "=" fills the group up to four digits. The single byte "M"
  // (0x4D) makes n 0x4D0000, whose upper digits 19 and 16 give "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const auto n = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                   (two ? std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += two ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  std::size_t plain = 0;  // start of the units not yet written
  auto flush = [&](std::size_t end) {
    if (end > plain) out += Utf16ToUtf8(text.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Both halves of a pair stay in the plain run, so that they are converted together; only a
    // surrogate without its partner gets as far as the escape.
    if (IsSurrogatePairAt(text, i)) {
      ++i;
      continue;
    }
    if (unit >= 0x20 && unit != u'"' && unit != u'\\' && !IsSurrogate(unit)) continue;
    flush(i);
    plain = i + 1;
    if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else {
      AppendEscape(out, unit);
    }
  }
  flush(text.size());
  out += '"';
}

TRowWriter::TRowWriter(std::FILE* out, const TSay& say, bool json, bool nullEnds)
    : FOut(out), FSay(say), FJson(json), FNullEnds(nullEnds), FEachRow(IsTerminal(out)) {
  // The row that takes the buffer past kBlock still fits without a reallocation if it has at most
  // 4096 bytes.
  FBuffer.reserve(kBlock + 4096);
}

TRowWriter::~TRowWriter() {
  // Flush comes first because rows short of a full block are still in FBuffer, which the writing
  // thread never sees.
  Flush();
  if (!FWriter.joinable()) return;
  {
    std::lock_guard lock(FMutex);
    FClosing = true;
  }
  FChanged.notify_all();
  FWriter.join();
}

void TRowWriter::Write(const TRenameLog& log, std::size_t index) {
  if (FJson)
    WriteJson(log, index);
  else
    WriteRow(log, index);
  EndRow();
}

void TRowWriter::WriteJournalFault(TStateFault fault) {
  if (!FJson) return;
  FBuffer += "{\"kind\":\"journal\",\"reason\":\"";
  FBuffer += StateFaultCode(fault);
  FBuffer += "\"}";
  EndRow();
}

void TRowWriter::EndRow() {
  FBuffer += FNullEnds ? '\0' : '\n';
  if (FEachRow)
    Flush();
  else if (FBuffer.size() >= kBlock)
    HandOver();
}

void TRowWriter::HandOver() {
  std::unique_lock lock(FMutex);
  // This bounds the memory: eight blocks waiting, one being written and one being filled, a little
  // over 10 MiB with ordinary rows.
  FChanged.wait(lock, [this] { return FBlocks.size() < kBlocksWaiting; });
  FBlocks.push_back(std::move(FBuffer));
  lock.unlock();
  FBuffer = std::string();
  FBuffer.reserve(kBlock + 4096);
  // The thread starts with the first full block, so a short output never needs one. The block is
  // already queued, so the thread finds work at once.
  if (!FWriter.joinable()) FWriter = std::thread([this] { WriteBlocks(); });
  FChanged.notify_all();
}

void TRowWriter::WriteBlocks() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return !FBlocks.empty() || FClosing; });
    if (FBlocks.empty()) return;
    std::string block = std::move(FBlocks.front());
    FBlocks.pop_front();
    // The block has left the queue but is not yet written. Without this flag Flush would see an
    // empty queue and write its rows in the middle of the block.
    FWriting = true;
    lock.unlock();
    FChanged.notify_all();
    const bool written = std::fwrite(block.data(), 1, block.size(), FOut) == block.size();
    // Taken before the lock, since later calls on this thread may change errno.
    const int error = errno;
    lock.lock();
    FWriting = false;
    if (!written && !FFailed) FError = error;
    FFailed = FFailed || !written;
    FChanged.notify_all();
  }
}

// The blocks handed over are written first, and the rest after them.
bool TRowWriter::Flush() {
  std::unique_lock lock(FMutex);
  FChanged.wait(lock, [this] { return FBlocks.empty() && !FWriting; });
  const bool written =
      FBuffer.empty() || std::fwrite(FBuffer.data(), 1, FBuffer.size(), FOut) == FBuffer.size();
  // Emptied after a failed write too. FFailed is never reset, so every later Flush still returns
  // false with the first error.
  FBuffer.clear();
  if ((!written || std::fflush(FOut) != 0) && !FFailed) {
    FFailed = true;
    FError = errno;
  }
  // The writing thread's errno is its own.
  if (FFailed) errno = FError;
  return !FFailed;
}

void TRowWriter::WriteRow(const TRenameLog& log, std::size_t index) {
  FBuffer += Utf16ToUtf8(log.Text(index));
  const TRenameOutcome outcome = log.Outcome(index);
  if (outcome == TRenameOutcome::None && log.Kind(index) != lkFailed) return;
  FBuffer += " (";
  FBuffer +=
      outcome == TRenameOutcome::None ? RenameFailedWords(FSay) : OutcomeWords(FSay, outcome);
  FBuffer += ')';
}

// A preview's row is "old full path → new name"; the name part of the path,
// after its last delimiter, holds the arrow.
void TRowWriter::WriteJson(const TRenameLog& log, std::size_t index) {
  const std::u16string text = log.Text(index);
  std::u16string_view oldPath = text, newName;
  // In "a/b.txt → c.txt" the last delimiter is at 1, so the search starts at 2 and finds the arrow
  // at 7. An arrow in a directory's name further up is thus not taken for the separator.
  const std::size_t nameStart = text.find_last_of(kPathDelimiters);
  const std::size_t arrow =
      text.find(kArrow, nameStart == std::u16string::npos ? 0 : nameStart + 1);
  if (arrow != std::u16string::npos) {
    oldPath = std::u16string_view(text).substr(0, arrow);
    newName = std::u16string_view(text).substr(arrow + kArrow.size());
  }
  const TLogKind kind = log.Kind(index);
  FBuffer += "{\"kind\":\"";
  FBuffer += KindKey(kind);
  FBuffer += "\",\"old_path\":";
  AppendJsonString(FBuffer, oldPath);
  // A name that is not UTF-8, byte for byte, for a script to reach it by.
  if (const auto bytes = log.PathBytes(index, oldPath.size())) {
    FBuffer += ",\"old_path_base64\":\"";
    AppendBase64(FBuffer, *bytes);
    FBuffer += '"';
  }
  if (arrow != std::u16string::npos) {
    FBuffer += ",\"new_name\":";
    AppendJsonString(FBuffer, newName);
  }
  if (kind == lkFailed) {
    const std::string_view code = OutcomeCode(log.Outcome(index));
    FBuffer += ",\"reason\":\"";
    // A failed row carries a reason even where its outcome has no code.
    FBuffer += code.empty() ? kRenameFailedCode : code;
    FBuffer += '"';
  }
  FBuffer += '}';
}
