/*
 * Moves TRenameOptions to and from the registry key, and reads the same values out of an exported
 * file. Both loaders first find their key, then pass a reader to the ReadSettings template, so the
 * registry and a file share one set of names and defaults. TFileKeyReader gives a parsed file key
 * the calls that template needs. kSwitches drives loading and saving alike, so a switch listed
 * there is covered in both directions.
 */
#include "settings/Settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/RegFile.h"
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

// The key as a settings file names it.
constexpr std::u16string_view kFileKey = u"HKEY_CURRENT_USER\\Software\\Pelvan\\Valtrin";

// A key of a settings file, read as the registry's key is.
class TFileKeyReader {
 public:
  explicit TFileKeyReader(const TRegFileKey& key) : FKey(key) {}
  bool ValueExists(std::u16string_view name) const { return FKey.FindValue(name) != nullptr; }
  std::optional<std::u16string> ReadString(std::u16string_view name) const {
    const TRegFileValue* value = FKey.FindValue(name);
    return value ? DecodeRegString(value->Type, value->Data) : std::nullopt;
  }
  std::optional<std::int32_t> ReadInteger(std::u16string_view name) const {
    const TRegFileValue* value = FKey.FindValue(name);
    return value ? DecodeRegInteger(value->Type, value->Data) : std::nullopt;
  }
  std::optional<bool> ReadBool(std::u16string_view name) const {
    const auto n = ReadInteger(name);
    // Any number but 0 counts as true, so 2 reads as true; nullopt is passed on, leaving the
    // default to the caller.
    return n ? std::optional<bool>(*n != 0) : std::nullopt;
  }
  bool ReadMultiString(std::u16string_view name, std::vector<std::u16string>& lines) const {
    const TRegFileValue* value = FKey.FindValue(name);
    // A missing value ends the test before decoding, so lines keeps what it held.
    return value && DecodeRegMultiString(value->Type, value->Data, lines);
  }

 private:
  // Held by reference, so the parsed key must outlive the reader.
  const TRegFileKey& FKey;
};

// Every value of an open key into options, the registry's or a file's.
template <typename TReader>
void ReadSettings(const TReader& registry, TRenameOptions& options) {
  // value_or overwrites whatever options held before, so apart from the table nothing of an
  // earlier state mixes with the loaded one.
  options.Path = registry.ReadString(u"Path").value_or(u"");
  options.Masks = registry.ReadString(u"Masks").value_or(u"");
  for (const auto& [name, field] : kSwitches)
    options.*field = registry.ReadBool(name).value_or(false);
  options.ReplaceChar = registry.ReadInteger(u"ReplaceChar").value_or(0);
  options.UseTable = registry.ReadBool(u"UseTable").value_or(false);
  if (registry.ValueExists(u"Table")) registry.ReadMultiString(u"Table", options.Table);
}

}  // namespace

bool LoadSettings(TRenameOptions& options) {
  TRegistryHelper registry;
  registry.SetRootKey(TRegRootKey::CurrentUser);
  if (!registry.OpenKeyReadOnly(kKey)) return false;
  ReadSettings(registry, options);
  registry.CloseKey();
  return true;
}

bool LoadSettingsFile(std::string_view bytes, TRenameOptions& options) {
  // Kept in a named variable because the key and the reader built on it are used until
  // ReadSettings returns.
  const TRegFile file = ParseRegFile(bytes);
  const TRegFileKey* key = file.FindKey(kFileKey);
  if (key == nullptr) return false;
  ReadSettings(TFileKeyReader(*key), options);
  return true;
}

void SaveSettings(const TRenameOptions& options) {
  TRegistryHelper registry;
  registry.SetRootKey(TRegRootKey::CurrentUser);
  if (!registry.OpenKey(kKey, true)) return;
  // One write that fails does not keep the later ones from being tried.
  registry.WriteString(u"Path", options.Path);
  registry.WriteString(u"Masks", options.Masks);
  for (const auto& [name, field] : kSwitches) registry.WriteBool(name, options.*field);
  registry.WriteInteger(u"ReplaceChar", options.ReplaceChar);
  // Stored even while UseTable is false, so the table is still there when it is turned on again.
  registry.WriteMultiString(u"Table", options.Table);
  registry.WriteBool(u"UseTable", options.UseTable);
  registry.CloseKey();
}
