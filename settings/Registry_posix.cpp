// The registry of a system that has none: one file per user in the registry
// editor's export format (RegFile.h), read when a key is opened and replaced
// in one step when a key opened for writing is closed.

#include "settings/RegFile.h"
#include "settings/RegFileStore.h"
#include "settings/Registry.h"

namespace {

// The key path as the file names it, with its root; nothing for a path the
// file cannot carry.
std::optional<std::u16string> FullKeyPath(TRegRootKey root, std::u16string_view key) {
  while (!key.empty() && key.front() == u'\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == u'\\') key.remove_suffix(1);
  std::u16string path;
  switch (root) {
    case TRegRootKey::CurrentUser:
      path = u"HKEY_CURRENT_USER";
      break;
  }
  if (!key.empty()) {
    path += u'\\';
    path += key;
  }
  if (!IsPlainRegText(path)) return std::nullopt;
  return path;
}

// The file as it stands; an empty one when there is none yet, nothing when it
// is there but cannot be read, so that it is never replaced unread.
std::optional<TRegFile> LoadRegFile(const std::string& location) {
  std::string bytes;
  switch (ReadRegFileBytes(location, bytes)) {
    case TRegFileRead::Read:
      return ParseRegFile(bytes);
    case TRegFileRead::Missing:
      return TRegFile{};
    case TRegFileRead::Failed:
      break;
  }
  return std::nullopt;
}

}  // namespace

struct TRegistry::TImpl {
  TRegRootKey Root = TRegRootKey::CurrentUser;
  bool IsOpen = false;
  bool Writable = false;
  bool Created = false;  // the key is new and is stored even without values
  std::string Location;
  TRegFileKey Key;      // the open key's values as they stand, our writes included
  TRegFileKey Changes;  // our writes alone, applied to the file as it is when closing

  const TRegFileValue* Find(std::u16string_view name) const {
    return IsOpen ? Key.FindValue(name) : nullptr;
  }

  bool OpenKey(std::u16string_view key, bool writable, bool canCreate) {
    const auto path = FullKeyPath(Root, key);
    const auto location = RegFileLocation();
    if (!path || !location) return false;
    const auto file = LoadRegFile(*location);
    if (!file) return false;
    if (const TRegFileKey* existing = file->FindKey(*path)) {
      Key = *existing;
    } else if (writable && canCreate) {
      Key = TRegFileKey{*path, {}};
      Created = true;
    } else {
      return false;
    }
    Changes = TRegFileKey{Key.Path, {}};
    Location = *location;
    IsOpen = true;
    Writable = writable;
    return true;
  }

  bool HasChanges() const { return Writable && (Created || !Changes.Values.empty()); }

  // Another start of the program may have replaced the file since the key
  // was opened; only our own writes go over what it holds now.
  bool Store() const {
    auto file = LoadRegFile(Location);
    if (!file) return false;
    TRegFileKey& key = file->AddKey(Changes.Path);
    for (const auto& value : Changes.Values) key.SetValue(value);
    const std::string text = FormatRegFile(*file);
    // What could not be read back is not written.
    if (text.size() > kRegFileMaxBytes) return false;
    return ReplaceRegFileBytes(Location, text);
  }

  bool Write(std::u16string_view name, TRegValueType type, std::span<const std::uint8_t> data) {
    if (!IsOpen || !Writable || !IsPlainRegText(name)) return false;
    const TRegFileValue value{std::u16string(name), type, {data.begin(), data.end()}};
    Key.SetValue(value);
    Changes.SetValue(value);
    return true;
  }
};

TRegistry::TRegistry() : FImpl(std::make_unique<TImpl>()) {}

TRegistry::~TRegistry() {
  // Storing needs memory; a destructor that ran out of it must still not throw.
  try {
    CloseKey();
  } catch (...) {
  }
}

void TRegistry::SetRootKey(TRegRootKey root) { FImpl->Root = root; }

bool TRegistry::OpenKeyReadOnly(std::u16string_view key) {
  CloseKey();
  return FImpl->OpenKey(key, false, false);
}

bool TRegistry::OpenKey(std::u16string_view key, bool canCreate) {
  CloseKey();
  return FImpl->OpenKey(key, true, canCreate);
}

bool TRegistry::CloseKey() {
  const bool stored = !FImpl->HasChanges() || FImpl->Store();
  const TRegRootKey root = FImpl->Root;
  *FImpl = TImpl{};
  FImpl->Root = root;
  return stored;
}

std::optional<TRegValueType> TRegistry::GetDataType(std::u16string_view name) const {
  const TRegFileValue* value = FImpl->Find(name);
  if (value == nullptr) return std::nullopt;
  return value->Type;
}

std::int64_t TRegistry::GetDataSize(std::u16string_view name) const {
  const TRegFileValue* value = FImpl->Find(name);
  return value == nullptr ? -1 : static_cast<std::int64_t>(value->Data.size());
}

bool TRegistry::ReadValue(std::u16string_view name, TRegValueType& type,
                          std::vector<std::uint8_t>& data) const {
  const TRegFileValue* value = FImpl->Find(name);
  if (value == nullptr) return false;
  type = value->Type;
  data = value->Data;
  return true;
}

bool TRegistry::WriteRawData(std::u16string_view name, TRegValueType type,
                             std::span<const std::uint8_t> data) {
  return FImpl->Write(name, type, data);
}
