#include "engine/NameTransform.h"

#include <algorithm>

#include "engine/AsciiMap.h"
#include "engine/Diacritics.h"
#include "text/TextHelpers.h"

namespace {

// The character options that act once the window's pairs are settled: the
// window disables one check box of each pair while the other is checked, and
// a disabled option has no effect even when it is set.
struct TSteps {
  bool SpaceToRepl, NonAlphaNum, ReplToSpace, RemoveRepl, RemoveSpace, Upper, Lower;
  char16_t Repl;

  int Key() const {
    return SpaceToRepl | NonAlphaNum << 1 | ReplToSpace << 2 | RemoveRepl << 3 | RemoveSpace << 4 |
           Upper << 5 | Lower << 6 | (Repl == u'-') << 7;
  }
  bool Any() const { return (Key() & 0x7F) != 0; }
};

TSteps StepsOf(const TRenameOptions& o, char16_t repl) {
  return {o.ReplaceSpace && !o.ReplaceUnderline,
          o.NonAlphaNum,
          o.ReplaceUnderline && !o.ReplaceSpace,
          o.RemoveUnderline && !o.ReplaceUnderline,
          o.RemoveSpace && !o.ReplaceSpace,
          o.ToUpperCase,
          o.ToLowerCase,
          repl};
}

// One character through the character options, in their fixed order.
// `replaceNonAlphaNum` is what the NonAlphaNum step makes of a character.
template <typename TReplace>
std::uint8_t ThroughSteps(char16_t unit, const TSteps& s, TReplace replaceNonAlphaNum) {
  if (s.SpaceToRepl && unit == u' ') unit = s.Repl;
  if (s.NonAlphaNum) unit = replaceNonAlphaNum(unit);
  if (s.ReplToSpace && unit == s.Repl) unit = u' ';
  if (s.RemoveRepl && unit == s.Repl) return kRemovedUnit;
  if (s.RemoveSpace && unit == u' ') return kRemovedUnit;
  if (s.Upper) unit = AsciiUpper(unit);
  if (s.Lower) unit = AsciiLower(unit);
  return static_cast<std::uint8_t>(unit);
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

  const std::u16string_view text = options.UseTable ? ApplyTable(name) : name;
  RemoveDiacritics(text, result.NewName);
  ApplyCharacterOptions(result.NewName, options);
  return result;
}

std::u16string_view TNameTransformer::ApplyTable(std::u16string_view text) {
  ATable.Apply(text, FTableOutput);
  return FTableOutput;
}

std::u16string TNameTransformer::ReplaceNonAlphaNum(std::u16string text) const {
  const std::size_t base = ExtensionStart(text);
  for (std::size_t i = 0; i < base; ++i)
    if (!IsAsciiAlphaNum(text[i])) text[i] = FReplChar;
  return text;
}

// Each option maps one character to one character or to none, and none of
// them makes or takes a dot, so where the extension starts is known before
// the first step and every character can go through all the steps at once,
// by one look into the map for the base name or the one for the extension.
void TNameTransformer::ApplyCharacterOptions(std::u16string& name, const TRenameOptions& options) {
  const TSteps steps = StepsOf(options, FReplChar);
  if (!steps.Any()) return;
  if (steps.Key() != FMapsKey) {
    // ReplaceNonAlphaNum itself says what becomes of a character: in a base
    // name, which it is when a dot follows it, or in an extension, which it
    // keeps.
    const auto inBase = [this](char16_t unit) {
      return ReplaceNonAlphaNum(std::u16string{unit, u'.'}).front();
    };
    const auto inExtension = [](char16_t unit) { return unit; };
    for (char16_t unit = 0; unit < 0x80; ++unit) {
      FBaseMap[unit] = ThroughSteps(unit, steps, inBase);
      FExtensionMap[unit] = ThroughSteps(unit, steps, inExtension);
    }
    FMapsKey = steps.Key();
  }

  // The name is ASCII here: it has been through RemoveDiacritics.
  const std::size_t base = steps.NonAlphaNum ? ExtensionStart(name) : name.size();
  char16_t* const begin = name.data();
  char16_t* dst = begin;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::uint8_t to = (i < base ? FBaseMap : FExtensionMap)[name[i]];
    if (to != kRemovedUnit) *dst++ = to;
  }
  name.resize(static_cast<std::size_t>(dst - begin));
}
