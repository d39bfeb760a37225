#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The roots a key path is resolved against. The program keeps its settings
// for the current user only.
enum class TRegRootKey { CurrentUser };

// The type of a stored value, numbered as the registry numbers them so that
// the raw write and the exported file carry the same figure. Values of types
// not listed here keep their number as it is.
enum class TRegValueType : std::uint32_t {
  None = 0,
  String = 1,
  ExpandString = 2,
  Binary = 3,
  DWord = 4,
  MultiString = 7,
  QWord = 11,
};

// The data of a value as the typed reads below take it: a string (String or
// ExpandString, up to its first NUL) and an integer (a DWord); nothing for
// data of another type. Also for values read from a settings file.
std::optional<std::u16string> DecodeRegString(TRegValueType type,
                                              std::span<const std::uint8_t> data);
std::optional<std::int32_t> DecodeRegInteger(TRegValueType type,
                                             std::span<const std::uint8_t> data);

// The per-user registry: one key open at a time, its values read and written
// by name. Names of keys and values are compared without regard to letter
// case. Nothing here reports an error other than by its result: a key that
// cannot be opened, a missing value and a value of another type than asked
// for all look the same to the caller, who then falls back to a default.
// Changes made through a key opened for writing are stored at the latest
// when the key is closed; the destructor closes it too.
class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  void SetRootKey(TRegRootKey root);

  // The key path is taken relative to the root; leading and trailing "\"
  // are ignored, so "\Software\Pelvan\Valtrin\" names the same key as
  // "Software\Pelvan\Valtrin". Opening closes any key open before.
  bool OpenKeyReadOnly(std::u16string_view key);
  bool OpenKey(std::u16string_view key, bool canCreate);
  // False when changes made through the key could not be stored; the stored
  // values are then those from before the key was opened.
  bool CloseKey();

  bool ValueExists(std::u16string_view name) const;
  // The type of the value, or nothing when it does not exist.
  std::optional<TRegValueType> GetDataType(std::u16string_view name) const;
  // The size in bytes of the value's data, or -1 when it does not exist.
  std::int64_t GetDataSize(std::u16string_view name) const;
  // Copies the value's data, whatever its type, into buffer; returns the
  // number of bytes copied (0 when the value does not exist).
  std::size_t ReadRawData(std::u16string_view name, std::span<std::uint8_t> buffer) const;

  // A string (String or ExpandString, up to its first NUL), a Boolean (a
  // DWord that is not 0) and an integer (a DWord); nothing when the value is
  // missing or holds another type.
  std::optional<std::u16string> ReadString(std::u16string_view name) const;
  std::optional<bool> ReadBool(std::u16string_view name) const;
  std::optional<std::int32_t> ReadInteger(std::u16string_view name) const;

  // Writes need a key opened with OpenKey; they return false otherwise.
  bool WriteString(std::u16string_view name, std::u16string_view value);
  bool WriteBool(std::u16string_view name, bool value);
  bool WriteInteger(std::u16string_view name, std::int32_t value);
  // Stores data as it is under the given type, as RegSetValueExW does.
  bool WriteRawData(std::u16string_view name, TRegValueType type,
                    std::span<const std::uint8_t> data);

 private:
  // The value's type and data as stored; false when it does not exist. The
  // typed reads and writes above are made of this and WriteRawData, once for
  // every system (Registry.cpp); these two and the keys are the system's own.
  bool ReadValue(std::u16string_view name, TRegValueType& type,
                 std::vector<std::uint8_t>& data) const;

  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
