#include "engine/NewNameCheck.h"

#include <algorithm>
#include <array>

#include "text/TextHelpers.h"

namespace {

// The name of no entry of its own: the directory itself or its parent.
bool NamesNoEntry(std::u16string_view, std::u16string_view name) {
  return name.empty() || name == u"." || name == u"..";
}

// U+0000 to U+001F and \ / : * ? " < > | are refused on every system, so
// that a tree renamed on Linux still copies to a Windows share or an exFAT
// stick, and so that no name, whatever a table row or the best-fit data made
// of it, can lead into another directory. A table, for every letter of
// every name is looked at.
constexpr std::array<bool, 128> kRefusedCharacters = [] {
  std::array<bool, 128> refused{};
  for (char16_t c = 0; c < 0x20; ++c) refused[c] = true;
  for (const char16_t c : std::u16string_view(u"\\/:*?\"<>|")) refused[c] = true;
  return refused;
}();

bool HoldsCharacterWindowsRefuses(std::u16string_view, std::u16string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char16_t c) { return c < 128 && kRefusedCharacters[c]; });
}

// Windows cannot reach the names below, though the "\\?\" form of its move
// would create them: Explorer, the command prompt and most programs strip a
// trailing dot or space and take CON, NUL, COM1 and the like, with any
// extension, for devices. Such a file could then neither be opened nor
// deleted in the usual way. They are refused on every system, so that a tree
// renamed on Linux still copies to a Windows share or an exFAT stick (the
// table's hard sign "Ъ=" can leave a name ending in a space).
bool EndsInDotOrSpace(std::u16string_view, std::u16string_view name) {
  return !name.empty() && (name.back() == u'.' || name.back() == u' ');
}

bool IsDeviceName(std::u16string_view, std::u16string_view name) {
  const std::u16string_view stem = name.substr(0, name.find(u'.'));
  constexpr std::array<std::u16string_view, 4> kDevices = {u"CON", u"PRN", u"AUX", u"NUL"};
  for (const std::u16string_view device : kDevices)
    if (SameButAsciiCase(stem, device)) return true;
  return stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9' &&
         (SameButAsciiCase(stem.substr(0, 3), std::u16string_view(u"COM")) ||
          SameButAsciiCase(stem.substr(0, 3), std::u16string_view(u"LPT")));
}

// Names that begin with "." are hidden, and a walk skips such directories:
// "•Fotky" or "…Archiv", whose first character the best-fit data turns into
// ".", would vanish from view, and so would all that is inside them.
bool HidesEntry(std::u16string_view oldName, std::u16string_view newName) {
  return newName.starts_with(u'.') && !oldName.starts_with(u'.');
}

// Every reason to refuse a new name, one test each.
struct TRefusal {
  bool (*Refuses)(std::u16string_view oldName, std::u16string_view newName);
  TRenameOutcome Reason;
};
constexpr TRefusal kRefusals[] = {
    {NamesNoEntry, TRenameOutcome::NamesNoEntry},
    {HoldsCharacterWindowsRefuses, TRenameOutcome::HoldsCharacterWindowsRefuses},
    {HidesEntry, TRenameOutcome::HidesEntry},
    {EndsInDotOrSpace, TRenameOutcome::EndsInDotOrSpace},
    {IsDeviceName, TRenameOutcome::IsDeviceName},
};

}  // namespace

TRenameOutcome NewNameRefusal(std::u16string_view oldName, std::u16string_view newName) {
  for (const TRefusal& refusal : kRefusals)
    if (refusal.Refuses(oldName, newName)) return refusal.Reason;
  return TRenameOutcome::None;
}
