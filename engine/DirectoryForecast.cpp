#include "engine/DirectoryForecast.h"

#include <algorithm>

#include "text/TextHelpers.h"

namespace {

// No file system refuses a name of this many units or fewer for its length.
constexpr std::size_t kNameLengthAnySystemHolds = 255;

// The other letter case of a letter of ASCII, Latin-1 or Latin Extended-A
// (where the letters with marks that names hold lie); the unit itself
// where it has none.
char16_t OtherCase(char16_t c) {
  if (c < 0x80) return AsciiLower(c) == c ? AsciiUpper(c) : AsciiLower(c);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return c ^ 1;  // upper case even, lower case odd
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
    return c & 1 ? c + 1 : c - 1;  // upper case odd, lower case even
  return c;
}

bool HasAsciiLetter(TNativeNameView name) {
  return std::any_of(name.begin(), name.end(),
                     [](TNativeChar c) { return AsciiLower(c) != AsciiUpper(c); });
}

// The name with every letter in the other case; the name itself where it
// holds no such letter or is not text.
TNativeName OtherCase(TNativeNameView name) {
  std::u16string text = DecodeName(name);
  if (!UndecodedBytes(name, text).empty()) return TNativeName(name);
  for (char16_t& c : text) c = OtherCase(c);
  return EncodeName(text);
}

}  // namespace

// The move (TDirectory::Move) compares names as the file system does, and
// so does this: it asks the directory whether it finds a listed name under
// another spelling. Where it does, names are compared in lower case, and a
// change of letter case alone is the entry's own name and succeeds, as the
// move's way round by a temporary name makes it. Only the letters A-Z are
// folded, which is exact for the new names a run gives, all of them ASCII;
// a listed name whose letters beyond ASCII the file system folds onto
// ASCII ones is not foreseen.
void TDirectoryForecast::Make(const TDirectory& dir, const std::vector<TPlannedEntry>& entries) {
  FMade = true;
  FAllowsRenames = dir.AllowsRenames();
  FKeys.reserve(entries.size());
  for (const TPlannedEntry& entry : entries) FKeys.insert(entry.Listed.Name);
  // A name with ASCII letters asks best; a directory may hold none (only
  // "č" and "Ć"), and its letters with marks then ask.
  for (const bool ascii : {true, false}) {
    const auto asked =
        std::find_if(entries.begin(), entries.end(), [&](const TPlannedEntry& entry) {
          const TNativeName& name = entry.Listed.Name;
          if (ascii && !HasAsciiLetter(name)) return false;
          const TNativeName other = OtherCase(name);
          return other != name && !FKeys.contains(other);
        });
    if (asked == entries.end()) continue;
    FFoldsCase = dir.LookUp(OtherCase(asked->Listed.Name)) == TDirectory::TLookup::Found;
    break;
  }
  if (!FFoldsCase) return;
  FKeys.clear();
  for (const TPlannedEntry& entry : entries) FKeys.insert(Key(entry.Listed.Name));
}

TNativeName TDirectoryForecast::Key(TNativeNameView name) const {
  TNativeName key(name);
  if (FFoldsCase)
    for (TNativeChar& c : key) c = AsciiLower(c);
  return key;
}

// Failures that only trying tells (another process, a full disk, a file in
// use on Windows) are not foretold.
TRenameOutcome TDirectoryForecast::Move(const TDirectory& dir,
                                        const std::vector<TPlannedEntry>& entries,
                                        TNativeNameView oldName, TNativeNameView newName,
                                        bool isDirectory) {
  if (!dir.IsOpen()) return TRenameOutcome::DirectoryNotOpen;
  if (!FMade) Make(dir, entries);
  if (!FAllowsRenames) return TRenameOutcome::DirectoryNotWritable;
  if (newName.size() > kNameLengthAnySystemHolds &&
      dir.LookUp(newName) == TDirectory::TLookup::TooLong)
    return TRenameOutcome::NameTooLong;
  if (isDirectory && !dir.MovesDirectories()) return TRenameOutcome::MovesNoDirectories;
  if (isDirectory && dir.IsMountPoint(oldName)) return TRenameOutcome::IsMountPoint;
  TNativeName oldKey = Key(oldName), newKey = Key(newName);
  if (newKey != oldKey && FKeys.contains(newKey)) return TRenameOutcome::NameTaken;
  FKeys.erase(oldKey);
  FKeys.insert(std::move(newKey));
  return TRenameOutcome::None;
}
