#include "engine/NameFilter.h"

#include <algorithm>

#include "text/TextHelpers.h"

namespace {

// The character at `i`, a surrogate pair as one, and its length in units.
char32_t CharAt(std::u16string_view text, std::size_t i, std::size_t& length) {
  if (IsSurrogatePairAt(text, i)) {
    length = 2;
    return CodePointOfPair(text[i], text[i + 1]);
  }
  length = 1;
  return AsciiUpper(char32_t(text[i]));
}

// The bracket expression starting at glob[i] == '[' against `c`: whether it
// matches, and where the glob goes on after it. False for `closed` when the
// bracket is not closed and stands for itself.
bool ClassMatches(std::u16string_view glob, std::size_t i, char32_t c, std::size_t& end,
                  bool& closed) {
  std::size_t k = i + 1;
  const bool negated = k < glob.size() && (glob[k] == u'!' || glob[k] == u'^');
  if (negated) ++k;
  bool matched = false;
  bool first = true;
  while (k < glob.size() && (glob[k] != u']' || first)) {
    first = false;
    std::size_t length;
    const char32_t low = CharAt(glob, k, length);
    k += length;
    char32_t high = low;
    if (k + 1 < glob.size() && glob[k] == u'-' && glob[k + 1] != u']') {
      high = CharAt(glob, k + 1, length);
      k += 1 + length;
    }
    if (c >= low && c <= high) matched = true;
  }
  closed = k < glob.size();
  end = k + 1;
  return matched != negated;
}

}  // namespace

bool GlobMatches(std::u16string_view glob, std::u16string_view name) {
  std::size_t g = 0, n = 0;
  // Where the last "*" was, and the name's position it last took up to,
  // to try a longer run from when what follows it fails.
  std::size_t starGlob = std::u16string_view::npos, starName = 0;
  while (n < name.size()) {
    std::size_t nameLength;
    const char32_t c = CharAt(name, n, nameLength);
    if (g < glob.size()) {
      if (glob[g] == u'*') {
        starGlob = g++;
        starName = n;
        continue;
      }
      std::size_t next = g + 1;
      bool matches;
      if (glob[g] == u'?') {
        matches = true;
      } else {
        bool closed = false;
        if (glob[g] == u'[') matches = ClassMatches(glob, g, c, next, closed);
        if (!closed) {
          std::size_t globLength;
          matches = CharAt(glob, g, globLength) == c;
          next = g + globLength;
        }
      }
      if (matches) {
        g = next;
        n += nameLength;
        continue;
      }
    }
    if (starGlob == std::u16string_view::npos) return false;
    g = starGlob + 1;
    std::size_t skipped;
    CharAt(name, starName, skipped);
    n = starName += skipped;
  }
  while (g < glob.size() && glob[g] == u'*') ++g;
  return g == glob.size();
}

bool TNameFilter::Excluded(std::u16string_view name) const {
  return std::any_of(FOptions.Exclude.begin(), FOptions.Exclude.end(),
                     [name](const std::u16string& glob) { return GlobMatches(glob, name); });
}

bool TNameFilter::Offers(std::u16string_view name, bool isDirectory, std::size_t depth) const {
  if (depth > FOptions.MaxDepth || Excluded(name)) return false;
  return isDirectory || FOptions.Include.empty() ||
         std::any_of(FOptions.Include.begin(), FOptions.Include.end(),
                     [name](const std::u16string& glob) { return GlobMatches(glob, name); });
}

bool TNameFilter::Walks(std::u16string_view name, std::size_t depth) const {
  return depth < FOptions.MaxDepth && !Excluded(name);
}
