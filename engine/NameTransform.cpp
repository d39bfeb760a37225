#include "NameTransform.h"

#include <algorithm>

#include "Diacritics.h"

namespace {

bool IsAsciiAlphaNum(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
         (unit >= u'0' && unit <= u'9');
}

char16_t AsciiUpper(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

char16_t AsciiLower(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

}  // namespace

std::size_t ExtensionStart(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? name.size() : dot;
}

bool ExtensionAllowed(std::u16string_view name, std::u16string_view masks) {
  if (masks.find(u"*.*") != std::u16string_view::npos) return true;

  // Whether "*" + the upper-cased extension + ";" occurs in masks + ";",
  // found in place: this runs for every file of the tree.
  const std::u16string_view extension = name.substr(ExtensionStart(name));
  const auto sameAsMask = [](char16_t fromName, char16_t fromMask) {
    return AsciiUpper(fromName) == fromMask;
  };
  for (std::size_t star = masks.find(u'*'); star != std::u16string_view::npos;
       star = masks.find(u'*', star + 1)) {
    const std::size_t end = star + 1 + extension.size();
    if (end > masks.size()) break;
    if ((end == masks.size() || masks[end] == u';') &&
        std::equal(extension.begin(), extension.end(), masks.begin() + star + 1, sameAsMask))
      return true;
  }
  return false;
}

TTransformResult TNameTransformer::TransformName(std::u16string_view name, bool isDirectory,
                                                 const TRenameOptions& options) {
  TTransformResult result;
  FReplChar = options.ReplaceChar != 0 ? u'-' : u'_';
  // Eligibility looks at the name as found, never at what it becomes, so it
  // is settled first and an entry that is left alone costs nothing more.
  result.Eligible = isDirectory ? options.RenameDir : ExtensionAllowed(name, options.Masks);
  if (!result.Eligible) return result;

  std::u16string_view text = name;
  if (options.UseTable) {
    ATable.Apply(name, FTabled);
    text = FTabled;
  }
  RemoveDiacritics(text, result.NewName);
  ApplyCharacterOptions(result.NewName, options);
  return result;
}

std::u16string TNameTransformer::ReplaceNonAlphaNum(std::u16string_view text) const {
  std::u16string out(text);
  const std::size_t base = ExtensionStart(out);
  for (std::size_t i = 0; i < base; ++i) out[i] = AlphaNumOrRepl(out[i]);
  return out;
}

char16_t TNameTransformer::AlphaNumOrRepl(char16_t unit) const {
  return IsAsciiAlphaNum(unit) ? unit : FReplChar;
}

// The character options, in their fixed order. Each maps one character to
// one character or to none, and none of them makes or takes a dot, so where
// the extension starts is known beforehand and the steps run fused in a
// single pass, each character going through them in order.
void TNameTransformer::ApplyCharacterOptions(std::u16string& name,
                                             const TRenameOptions& options) const {
  // The window disables one check box of each of these pairs while the other
  // is checked, and a disabled option has no effect even when it is set.
  const bool spaceToRepl = options.ReplaceSpace && !options.ReplaceUnderline;
  const bool replToSpace = options.ReplaceUnderline && !options.ReplaceSpace;
  const bool removeRepl = options.RemoveUnderline && !options.ReplaceUnderline;
  const bool removeSpace = options.RemoveSpace && !options.ReplaceSpace;
  if (!spaceToRepl && !options.NonAlphaNum && !replToSpace && !removeRepl && !removeSpace &&
      !options.ToUpperCase && !options.ToLowerCase)
    return;

  const std::size_t base = options.NonAlphaNum ? ExtensionStart(name) : 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t unit = name[i];
    if (spaceToRepl && unit == u' ') unit = FReplChar;
    if (i < base) unit = AlphaNumOrRepl(unit);
    if (replToSpace && unit == FReplChar) unit = u' ';
    if (removeRepl && unit == FReplChar) continue;
    if (removeSpace && unit == u' ') continue;
    if (options.ToUpperCase) unit = AsciiUpper(unit);
    if (options.ToLowerCase) unit = AsciiLower(unit);
    name[n++] = unit;
  }
  name.resize(n);
}
