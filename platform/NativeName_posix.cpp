/*
 * Converts names between UTF-8 bytes and UTF-16, and detects where that conversion cannot be
 * undone.
 */
#include "platform/NativeName.h"
#include "text/TextHelpers.h"

std::u16string DecodeName(TNativeNameView name) { return Utf8ToUtf16(name); }

TNativeName EncodeName(std::u16string_view name) { return Utf16ToUtf8(name); }

std::string_view UndecodedBytes(TNativeNameView name, std::u16string_view decoded) {
  // U+FFFD may also be a name's own character, encoded.
  if (decoded.find(kReplacementCharacter) == std::u16string_view::npos ||
      EncodeName(decoded) == name)
    return {};
  // A lone byte FF decodes to U+FFFD, which encodes as EF BF BD, so the two differ.
  return name;
}

bool IsExactPath(std::u16string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == u'\0' || path[i] == kReplacementCharacter) return false;
    // Steps over both halves, or the low one would count as lone.
    if (IsSurrogatePairAt(path, i))
      ++i;
    else if (IsSurrogate(path[i]))
      return false;
  }
  return true;
}
