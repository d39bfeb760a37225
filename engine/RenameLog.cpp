/*
 * Stores log rows without repeating their directories' paths. Text is copied into blocks that stay
 * in place until Clear, so rows and directories can point straight into them. A row names its
 * directory and a directory its parent; Text and PathBytes follow these links upwards to put a
 * path together.
 */
#include "engine/RenameLog.h"

#include <algorithm>
#include <vector>

#include "text/TextHelpers.h"

namespace {

// 64 KiB of text per block: a few hundred paths, so the unused tail of the
// last block is small beside a large log and a small log stays small.
constexpr std::size_t kBlockLength = 32768;

// A row keeps its outcome in four bits.
static_assert(static_cast<unsigned>(TRenameOutcome::DirectoryUnreadable) < 16);

}  // namespace

// Copies `text`, so the caller's buffer may go afterwards. The limit is 32768 / 4 = 8192 units: a
// text of 8193 gets its own block, and FFree still points into the shared one for the next short
// text.
TRenameLog::TText TRenameLog::Store(std::u16string_view text) {
  char16_t* place;
  if (text.size() > kBlockLength / 4) {
    // A long text gets a block of its own rather than waste the current
    // block's tail.
    FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(text.size()));
    place = FBlocks.back().get();
  } else {
    // At most 8191 units are left behind here, since a text that reaches this branch has no more
    // than 8192.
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
  return {place, static_cast<std::uint32_t>(text.size())};
}

// `parent` must be kNoDir or an id given since the last Clear. Parts are joined as they are, so
// each brings its own delimiter: "b/" under "/a/" gets PathLength 3 + 2 = 5.
TRenameLog::TDirId TRenameLog::AddDirectory(TDirId parent, std::u16string_view part) {
  const std::uint64_t above = parent == kNoDir ? 0 : FDirs[parent].PathLength;
  FDirs.push_back({Store(part), parent, above + part.size()});
  return static_cast<TDirId>(FDirs.size() - 1);
}

void TRenameLog::Append(TDirId dir, std::u16string_view name, TLogKind kind,
                        TRenameOutcome outcome) {
  const TText text = Store(name);
  FRows.push_back({text.Data, text.Length, kind, static_cast<std::uint32_t>(outcome), dir});
}

// Belongs right after the Append of its row, as the bytes are filed under the index of the newest
// one.
void TRenameLog::SetLastRowBytes(std::string_view bytes) {
  FRowBytes[FRows.size() - 1] = std::string(bytes);
}

void TRenameLog::SetDirectoryBytes(TDirId dir, std::string_view bytes) {
  FDirBytes[dir] = std::string(bytes);
}

// Gives nothing when neither the row nor a directory above it has bytes of its own; otherwise the
// parts without them are converted to UTF-8.
std::optional<std::string> TRenameLog::PathBytes(std::size_t index, std::size_t length) const {
  if (FRowBytes.empty() && FDirBytes.empty()) return std::nullopt;
  const TRow& row = FRows[index];
  std::vector<TDirId> dirs;
  bool own = FRowBytes.contains(index);
  for (TDirId dir = row.Dir; dir != kNoDir; dir = FDirs[dir].Parent) {
    dirs.push_back(dir);
    own = own || FDirBytes.contains(dir);
  }
  if (!own) return std::nullopt;
  std::string bytes;
  // The ids were gathered from the row upwards, so they are read backwards to begin with the
  // topmost directory.
  for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
    const auto found = FDirBytes.find(*dir);
    const TText& part = FDirs[*dir].Part;
    bytes += found != FDirBytes.end() ? found->second
                                      : Utf16ToUtf8(std::u16string_view(part.Data, part.Length));
  }
  const std::uint64_t above = row.Dir == kNoDir ? 0 : FDirs[row.Dir].PathLength;
  const auto found = FRowBytes.find(index);
  // `length` counts UTF-16 units of the whole path and must not be less than `above`, as the
  // subtraction is unsigned. With `above` 5 and the name "a → b", a length of 6 keeps just "a".
  const std::size_t nameLength = std::min<std::size_t>(length - above, row.NameLength);
  bytes += found != FRowBytes.end() ? found->second
                                    : Utf16ToUtf8(std::u16string_view(row.Name, nameLength));
  return bytes;
}

void TRenameLog::Clear() {
  // Both maps are keyed by index, so entries left here would attach themselves to the rows and
  // directories of the next log.
  FRowBytes.clear();
  FDirBytes.clear();
  FRows.clear();
  FRows.shrink_to_fit();
  FDirs.clear();
  FDirs.shrink_to_fit();
  FBlocks.clear();
  FBlocks.shrink_to_fit();
  // FFree pointed into a block just released; a free length of 0 makes the next short text
  // allocate a new one.
  FFree = nullptr;
  FFreeLength = 0;
}

std::size_t TRenameLog::Count() const { return FRows.size(); }

// Filled from the end: the name last, then each directory's part before the
// one below it.
std::u16string TRenameLog::Text(std::size_t index) const {
  const TRow& row = FRows[index];
  const std::uint64_t above = row.Dir == kNoDir ? 0 : FDirs[row.Dir].PathLength;
  std::u16string text(above + row.NameLength, u'\0');
  // copy_n returns the end of the name, so stepping back by its length gives where the directories
  // end. With "/a/" and "b/" that is 5: "b/" goes to 3 and "/a/" to 0.
  char16_t* end = std::copy_n(row.Name, row.NameLength, text.data() + above) - row.NameLength;
  for (TDirId dir = row.Dir; dir != kNoDir; dir = FDirs[dir].Parent) {
    const TText& part = FDirs[dir].Part;
    end -= part.Length;
    std::copy_n(part.Data, part.Length, end);
  }
  return text;
}

// Equals Text(index).size(), but needs neither the string nor a walk up the directories.
std::size_t TRenameLog::TextLength(std::size_t index) const {
  const TRow& row = FRows[index];
  return (row.Dir == kNoDir ? 0 : FDirs[row.Dir].PathLength) + row.NameLength;
}

TLogKind TRenameLog::Kind(std::size_t index) const {
  return static_cast<TLogKind>(FRows[index].Kind);
}

TRenameOutcome TRenameLog::Outcome(std::size_t index) const {
  return static_cast<TRenameOutcome>(FRows[index].Outcome);
}
