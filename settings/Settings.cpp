#include "settings/Settings.h"

#include <array>
#include <string_view>
#include <utility>

#include "settings/RegistryHelper.h"

namespace {

constexpr std::u16string_view kKey = u"\\Software\\Pelvan\\Valtrin\\";

// The check boxes and case buttons, in the order in which they are read and
// written; the other values have places of their own around them.
constexpr std::array<std::pair<std::u16string_view, bool TRenameOptions::*>, 9> kSwitches{{
    {u"SubDir", &TRenameOptions::SubDir},
    {u"RenameDir", &TRenameOptions::RenameDir},
    {u"ReplaceSpace", &TRenameOptions::ReplaceSpace},
    {u"RemoveSpace", &TRenameOptions::RemoveSpace},
    {u"ReplaceUnderline", &TRenameOptions::ReplaceUnderline},
    {u"RemoveUnderline", &TRenameOptions::RemoveUnderline},
    {u"ToUpperCase", &TRenameOptions::ToUpperCase},
    {u"ToLowerCase", &TRenameOptions::ToLowerCase},
    {u"NonAlphaNum", &TRenameOptions::NonAlphaNum},
}};

}  // namespace

bool LoadSettings(TRenameOptions& options) {
  TRegistryHelper registry;
  registry.SetRootKey(TRegRootKey::CurrentUser);
  if (!registry.OpenKeyReadOnly(kKey)) return false;
  options.Path = registry.ReadString(u"Path").value_or(u"");
  options.Masks = registry.ReadString(u"Masks").value_or(u"");
  for (const auto& [name, field] : kSwitches)
    options.*field = registry.ReadBool(name).value_or(false);
  options.ReplaceChar = registry.ReadInteger(u"ReplaceChar").value_or(0);
  options.UseTable = registry.ReadBool(u"UseTable").value_or(false);
  if (registry.ValueExists(u"Table")) registry.ReadMultiString(u"Table", options.Table);
  registry.CloseKey();
  return true;
}

void SaveSettings(const TRenameOptions& options) {
  TRegistryHelper registry;
  registry.SetRootKey(TRegRootKey::CurrentUser);
  if (!registry.OpenKey(kKey, true)) return;
  registry.WriteString(u"Path", options.Path);
  registry.WriteString(u"Masks", options.Masks);
  for (const auto& [name, field] : kSwitches) registry.WriteBool(name, options.*field);
  registry.WriteInteger(u"ReplaceChar", options.ReplaceChar);
  registry.WriteMultiString(u"Table", options.Table);
  registry.WriteBool(u"UseTable", options.UseTable);
  registry.CloseKey();
}
