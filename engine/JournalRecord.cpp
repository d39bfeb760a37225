/*
 * Packs journal records into bytes and reads them back, checking each one before its contents are
 * used. A record is a four-byte length, a kind byte, the fields and a CRC-32 over kind and fields,
 * with numbers in little-endian order on every machine. The writer needs Begin, then the fields,
 * then End, one record at a time. The reader needs Next before the fields, which must be read in
 * the order they were written, because they carry no tags. Next moves FRest past a whole record,
 * while the field methods consume only FRecord.
 */
#include "engine/JournalRecord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/PathDelimiter.h"

namespace {

// CRC-32 (that of zip and PNG) eight bytes a step: table k gives what a
// byte does to the checksum k bytes before its end. Undo reads the whole
// journal, and its checksums were a good part of the reading.
using TCrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr TCrcTables kCrcTables = [] {
  TCrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    tables[0][i] = crc;
  }
  // Each table carries the one before it a further zero byte on, which is what lets eight lookups
  // be combined with XOR.
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i)
      tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
  return tables;
}();

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
std::uint32_t Word(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint32_t Crc32(std::string_view bytes) {
  const TCrcTables& t = kCrcTables;
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  for (; left >= 8; left -= 8, p += 8) {
    // The checksum so far overlaps only the first four bytes. The first byte has seven more after
    // it in this step, hence table 7, and the last has none, hence table 0.
    const std::uint32_t low = crc ^ Word(p);
    const std::uint32_t high = Word(p + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^
          t[0][high >> 24];
  }
  for (; left > 0; --left, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Appends the lowest `bytes` bytes of the value, at most 8: 0x0102 in four bytes becomes 02 01 00
// 00.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  char buffer[8];
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(buffer, &value, sizeof buffer);
  else
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  out.append(buffer, static_cast<std::size_t>(bytes));
}

// A name's code units, each little-endian; a name of bytes is its bytes.
template <typename TChar>
void PutUnits(std::string& out, std::basic_string_view<TChar> units) {
  if constexpr (sizeof(TChar) == 1) {
    out.append(reinterpret_cast<const char*>(units.data()), units.size());
  } else {
    for (const TChar unit : units)
      PutLittleEndian(out, static_cast<std::make_unsigned_t<TChar>>(unit), sizeof(TChar));
  }
}

std::uint64_t GetLittleEndian(std::string_view in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(in[static_cast<std::size_t>(i)])} << (8 * i);
  return value;
}

template <typename TChar>
bool TakeUnits(std::string_view& from, std::uint32_t size, std::basic_string<TChar>& units) {
  // Dividing avoids an overflow that size * sizeof(TChar) could have. Seven bytes hold three
  // two-byte units, so a size of 4 is refused, and this happens before a damaged size can ask for
  // a huge string.
  if (from.size() / sizeof(TChar) < size) return false;
  if constexpr (sizeof(TChar) == 1) {
    units.assign(reinterpret_cast<const TChar*>(from.data()), size);
  } else {
    units.resize(size);
    for (std::uint32_t i = 0; i < size; ++i)
      units[i] = static_cast<TChar>(GetLittleEndian(from.substr(i * sizeof(TChar)), sizeof(TChar)));
  }
  from.remove_prefix(size * sizeof(TChar));
  return true;
}

// Whether an entry of a directory can bear the name: it leads nowhere else.
template <typename TChar>
bool IsEntryName(const std::basic_string<TChar>& name) {
  // Refuses the empty name, "." and "..", while "..." and ".a" pass.
  if (name.empty() || (name.size() <= 2 && name.find_first_not_of(TChar('.')) == name.npos))
    return false;
  return std::none_of(name.begin(), name.end(), [](TChar unit) {
    // Through the unsigned type first, so that a byte above 0x7F is not sign-extended into some
    // other code unit.
    const auto code = static_cast<std::make_unsigned_t<TChar>>(unit);
    return code == 0 || IsPathDelimiter(static_cast<char16_t>(code));
  });
}

// A record's length is its kind and contents; the length field and the
// checksum come on top.
constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kChecksumSize = 4;
// No record comes near this; a length beyond it is damage.
constexpr std::uint32_t kMaxRecord = 1u << 24;

}  // namespace

void TRecordWriter::Begin(TRecordKind kind) {
  FStart = FBytes.size();
  // Holds the place of the length, which is known only in End. FStart remembers one such place, so
  // records cannot be nested.
  PutLittleEndian(FBytes, 0, kLengthSize);
  U8(static_cast<std::uint8_t>(kind));
}

void TRecordWriter::U8(std::uint8_t value) { PutLittleEndian(FBytes, value, 1); }
void TRecordWriter::U32(std::uint32_t value) { PutLittleEndian(FBytes, value, 4); }
void TRecordWriter::U64(std::uint64_t value) { PutLittleEndian(FBytes, value, 8); }

void TRecordWriter::Name(TNativeNameView name) {
  // The count is in code units, not bytes; TakeUnits multiplies it by the unit's size.
  U32(static_cast<std::uint32_t>(name.size()));
  PutUnits(FBytes, name);
}

void TRecordWriter::Text(std::u16string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  PutUnits(FBytes, text);
}

void TRecordWriter::Id(const TEntryId& id) {
  U64(id.Volume);
  U64(id.Index);
  U64(id.Birth);
}

void TRecordWriter::End() {
  const std::size_t body = FStart + kLengthSize;
  // The kind byte counts, the length field does not: a record with a single U32 has length 5 and
  // takes 4 + 5 + 4 = 13 bytes.
  const std::size_t length = FBytes.size() - body;
  for (std::size_t i = 0; i < kLengthSize; ++i)
    FBytes[FStart + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  PutLittleEndian(FBytes, Crc32(std::string_view(FBytes).substr(body)), kChecksumSize);
}

bool TRecordReader::Next(TRecordKind& kind) {
  FRecord = {};
  if (FDamaged || FRest.size() < kLengthSize) return false;
  const std::uint64_t length = GetLittleEndian(FRest, kLengthSize);
  // With 13 bytes left and length 5, 9 bytes follow the length field and 9 are needed, so the
  // record is whole; with 12 left it is cut short. FRest does not move on a failure, so a repeated
  // call fails again.
  if (length == 0 || length > kMaxRecord || FRest.size() - kLengthSize < length + kChecksumSize)
    return false;
  const std::string_view body = FRest.substr(kLengthSize, length);
  if (GetLittleEndian(FRest.substr(kLengthSize + length), kChecksumSize) != Crc32(body))
    return false;
  FRest.remove_prefix(kLengthSize + length + kChecksumSize);
  // The length is at least 1 here, so the kind byte exists. It is passed on as read, whether or
  // not it is a known kind.
  kind = static_cast<TRecordKind>(body[0]);
  FRecord = body.substr(1);
  return true;
}

// Like U32 and U64, leaves the value and the rest of the record untouched when too few bytes
// remain.
bool TRecordReader::U8(std::uint8_t& value) {
  if (FRecord.empty()) return false;
  value = static_cast<std::uint8_t>(FRecord[0]);
  FRecord.remove_prefix(1);
  return true;
}

bool TRecordReader::U32(std::uint32_t& value) {
  if (FRecord.size() < 4) return false;
  value = static_cast<std::uint32_t>(GetLittleEndian(FRecord, 4));
  FRecord.remove_prefix(4);
  return true;
}

bool TRecordReader::U64(std::uint64_t& value) {
  if (FRecord.size() < 8) return false;
  value = GetLittleEndian(FRecord, 8);
  FRecord.remove_prefix(8);
  return true;
}

bool TRecordReader::Name(TNativeName& name) {
  std::uint32_t size;
  if (!U32(size) || !TakeUnits(FRecord, size, name)) return false;
  // The checksum matched, yet such a name could lead out of its directory, so Next then refuses to
  // go on to further records.
  FDamaged = !IsEntryName(name);
  return !FDamaged;
}

// Unlike Name, accepts any units, delimiters included.
bool TRecordReader::Text(std::u16string& text) {
  std::uint32_t size;
  return U32(size) && TakeUnits(FRecord, size, text);
}

// Reads the 24 bytes in the order TRecordWriter::Id wrote them; on failure the id may be partly
// filled.
bool TRecordReader::Id(TEntryId& id) { return U64(id.Volume) && U64(id.Index) && U64(id.Birth); }
