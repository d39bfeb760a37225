#include "RenameLog.h"

#include <algorithm>

namespace {

// 64 KiB of text per block: a few hundred paths, so the unused tail of the
// last block is small beside a large log and a small log stays small.
constexpr std::size_t kBlockLength = 32768;

}  // namespace

void TRenameLog::Append(std::u16string_view text, TLogKind kind) {
  char16_t* place;
  if (text.size() > kBlockLength / 4) {
    // A long path gets a block of its own rather than waste the current
    // block's tail.
    FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(text.size()));
    place = FBlocks.back().get();
  } else {
    if (text.size() > FFreeLength) {
      FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlockLength));
      FFree = FBlocks.back().get();
      FFreeLength = kBlockLength;
    }
    place = FFree;
    FFree += text.size();
    FFreeLength -= text.size();
  }
  std::copy(text.begin(), text.end(), place);
  FRows.push_back({place, static_cast<std::uint32_t>(text.size()), kind});
}

void TRenameLog::Clear() {
  FRows.clear();
  FRows.shrink_to_fit();
  FBlocks.clear();
  FBlocks.shrink_to_fit();
  FFree = nullptr;
  FFreeLength = 0;
}

std::size_t TRenameLog::Count() const { return FRows.size(); }

std::u16string_view TRenameLog::Text(std::size_t index) const {
  const TRow& row = FRows[index];
  return {row.Text, row.Length};
}

TLogKind TRenameLog::Kind(std::size_t index) const { return FRows[index].Kind; }

TLogEntry TRenameLog::Entry(std::size_t index) const {
  return {std::u16string(Text(index)), Kind(index)};
}
