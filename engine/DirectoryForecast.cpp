#include "DirectoryForecast.h"

#include <algorithm>

#include "TextHelpers.h"

namespace {

// No file system refuses a name of this many units or fewer for its length.
constexpr std::size_t kNameLengthAnySystemHolds = 255;

bool HasAsciiLetter(TNativeNameView name) {
  return std::any_of(name.begin(), name.end(),
                     [](TNativeChar c) { return AsciiLower(c) != AsciiUpper(c); });
}

TNativeName OtherCase(TNativeNameView name) {
  TNativeName other(name);
  for (TNativeChar& c : other) c = AsciiLower(c) == c ? AsciiUpper(c) : AsciiLower(c);
  return other;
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
void TDirectoryForecast::Make(const TDirectory& dir, const std::vector<TDirEntry>& listing) {
  FMade = true;
  FAllowsRenames = dir.AllowsRenames();
  FKeys.reserve(listing.size());
  for (const TDirEntry& entry : listing) FKeys.insert(entry.Name);
  for (const TDirEntry& entry : listing) {
    if (!HasAsciiLetter(entry.Name)) continue;
    const TNativeName other = OtherCase(entry.Name);
    if (FKeys.contains(other)) continue;
    FFoldsCase = dir.LookUp(other) == TDirectory::TLookup::Found;
    break;
  }
  if (!FFoldsCase) return;
  FKeys.clear();
  for (const TDirEntry& entry : listing) FKeys.insert(Key(entry.Name));
}

TNativeName TDirectoryForecast::Key(TNativeNameView name) const {
  TNativeName key(name);
  if (FFoldsCase)
    for (TNativeChar& c : key) c = AsciiLower(c);
  return key;
}

// Failures that only trying tells (another process, a full disk, a file in
// use on Windows) are not foretold.
std::u16string_view TDirectoryForecast::Move(const TDirectory& dir,
                                             const std::vector<TDirEntry>& listing,
                                             TNativeNameView oldName, TNativeNameView newName,
                                             bool isDirectory) {
  if (!dir.IsOpen()) return u"složku nelze otevřít";
  if (!FMade) Make(dir, listing);
  if (!FAllowsRenames) return u"do složky nelze zapisovat";
  if (newName.size() > kNameLengthAnySystemHolds &&
      dir.LookUp(newName) == TDirectory::TLookup::TooLong)
    return u"název je příliš dlouhý";
  if (isDirectory && !dir.MovesDirectories()) return u"souborový systém složky nepřejmenuje";
  TNativeName oldKey = Key(oldName), newKey = Key(newName);
  if (newKey != oldKey && FKeys.contains(newKey)) return u"název už existuje";
  FKeys.erase(oldKey);
  FKeys.insert(std::move(newKey));
  return {};
}
