#include "NameRepair.h"

#include <algorithm>
#include <array>

namespace {

struct TCharInfo {
  char16_t Unit;
  char16_t Lower;
  std::uint8_t Kind;
  std::uint32_t Languages;
};

struct TLetterModel {
  int Language;             // bit in TCharInfo::Languages
  const char16_t* Letters;  // the letters outside ASCII, numbered after a-z
  const char* Scale;        // how common each pair is, '0'-'9'
};

enum TKind : std::uint8_t {
  kPlain,  // ASCII but a letter
  kLatin,  // letters
  kGreek,
  kCyrillic,
  kControl,  // signs
  kHard,     // never touches a letter in real text
  kAfter,    // may follow a word: "m²", "Firma™", "»"
  kBefore,   // may precede one: "«", "№"
  kBetween,  // may join two: "München–Berlin"
  kMicro,    // "µ", before a unit, never before a vowel
  kUnknown,  // none of the code pages' characters
};

#include "NameRepairTables.inc"

enum TCodePage : std::uint8_t {
  Cp437,
  Cp850,
  Cp1252,
  Latin1,
  Cp852,
  Cp1250,
  Latin2,
  Cp866,
  Cp1251,
  Koi8R,
  kCodePages,
  Utf8 = kCodePages,
  kNone,  // bytes that were never read as text
};

// One way a name gets garbled: its bytes, written in Source, read as Misread.
struct TPath {
  TCodePage Misread;
  TCodePage Source;
};

constexpr TCodePage kMisread[] = {Cp437, Cp850, Cp1252, Latin1};
constexpr TCodePage kCentral[] = {Cp852, Cp1250, Latin2};
constexpr TCodePage kRussian[] = {Cp866, Cp1251, Koi8R};

// In the order that settles a tie: the more common way first.
constexpr auto kPaths = [] {
  std::array<TPath, 32> paths{};
  std::size_t n = 0;
  for (TCodePage misread : kMisread) {
    for (TCodePage source : kCentral) paths[n++] = {misread, source};
    for (TCodePage source : kRussian) paths[n++] = {misread, source};
  }
  paths[n++] = {Cp1250, Utf8};
  paths[n++] = {Cp1252, Utf8};
  for (TCodePage source : kCentral) paths[n++] = {kNone, source};
  for (TCodePage source : kRussian) paths[n++] = {kNone, source};
  return paths;
}();
constexpr std::size_t kPathCount = kPaths.size();

// The code pages that the paths read names in: kMisread, and 1250 for UTF-8.
constexpr TCodePage kMisreadPages[] = {Cp437, Cp850, Cp1252, Latin1, Cp1250};
constexpr std::uint8_t PageBit(TCodePage cp) { return static_cast<std::uint8_t>(1u << cp); }

constexpr int kStrong = 3;                 // evidence enough to repair a name on its own
constexpr int kScoreUtf8 = 1 << 20;        // a UTF-8 reading beats every other
constexpr std::size_t kCentralModels = 3;  // kLetterModels: cs, sk, pl, then ru

bool IsLetter(std::uint8_t kind) { return kind >= kLatin && kind <= kCyrillic; }
// Whether a character next to a sign makes it part of a word.
bool Glues(std::uint8_t kind) { return kind != kPlain && kind != kUnknown; }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsVowel(char16_t c) {
  switch (c | 0x20) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
      return true;
    default:
      return false;
  }
}

// The data of the generated tables, spread out once for lookups by
// character.
struct TTables {
  // Characters are found through pages of 256: 0 is "none", n is
  // kCharInfos[n - 1].
  std::array<std::uint16_t, 256> PageOf{};
  std::vector<std::array<std::uint16_t, 256>> Pages;
  // Per character of kCharInfos: its byte in each code page, 0 for none.
  std::vector<std::array<std::uint8_t, kCodePages>> Bytes;
  // Per character of kCharInfos: the code pages that misread text
  // (kMisreadPages) in which it has a byte, one bit each.
  std::vector<std::uint8_t> Misreads;
  // Per model and character of kCharInfos: its number in the model, 0 for a
  // sign (the edge of a word), -1 for a letter outside the model's alphabet.
  std::vector<std::vector<std::int8_t>> ModelIndex;

  TTables() {
    constexpr std::size_t count = std::size(kCharInfos);
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t unit = kCharInfos[i].Unit;
      std::uint16_t& page = PageOf[unit >> 8];
      if (page == 0) {
        Pages.emplace_back();
        Pages.back().fill(0);
        page = static_cast<std::uint16_t>(Pages.size());
      }
      Pages[page - 1][unit & 0xFF] = static_cast<std::uint16_t>(i + 1);
    }
    Bytes.assign(count, {});
    for (std::size_t cp = 0; cp < kCodePages; ++cp)
      for (std::size_t b = 0; b < 128; ++b)
        Bytes[Find(kHighHalves[cp][b]) - 1][cp] = static_cast<std::uint8_t>(0x80 + b);
    Misreads.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
      for (TCodePage cp : kMisreadPages)
        if (Bytes[i][cp] != 0) Misreads[i] |= PageBit(cp);
    for (const TLetterModel& model : kLetterModels) {
      std::vector<std::int8_t>& index = ModelIndex.emplace_back(count, 0);
      const std::u16string_view letters = model.Letters;
      for (std::size_t i = 0; i < count; ++i) {
        if (!IsLetter(kCharInfos[i].Kind)) continue;
        const std::size_t at = letters.find(kCharInfos[i].Lower);
        index[i] = at == std::u16string_view::npos ? -1 : static_cast<std::int8_t>(27 + at);
      }
    }
  }

  // 0 for a character the tables do not know, else its index + 1.
  std::uint16_t Find(char16_t unit) const {
    const std::uint16_t page = PageOf[unit >> 8];
    return page == 0 ? 0 : Pages[page - 1][unit & 0xFF];
  }
};

const TTables& Tables() {
  static const TTables tables;
  return tables;
}

std::uint8_t KindOf(char16_t unit, const TTables& t) {
  if (unit < 0x80) return IsAsciiLetter(unit) ? kLatin : kPlain;
  const std::uint16_t found = t.Find(unit);
  return found == 0 ? std::uint8_t{kUnknown} : kCharInfos[found - 1].Kind;
}

bool IsSmallLetter(char16_t unit, const TTables& t) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z';
  const std::uint16_t found = t.Find(unit);
  return found != 0 && IsLetter(kCharInfos[found - 1].Kind) && kCharInfos[found - 1].Lower == unit;
}

// How strongly the character at `i` says that `text` is no real text: 0, or
// kStrong for a sign touching a word where real text never has one, or a
// letter touching a letter of another script.
int Oddness(std::u16string_view text, const std::uint8_t* kinds, std::size_t i) {
  const std::uint8_t left = i > 0 ? kinds[i - 1] : std::uint8_t{kPlain};
  const std::uint8_t right = i + 1 < text.size() ? kinds[i + 1] : std::uint8_t{kPlain};
  switch (kinds[i]) {
    case kControl:
      return kStrong;
    case kLatin:
    case kGreek:
    case kCyrillic:
      return (IsLetter(left) && left != kinds[i]) || (IsLetter(right) && right != kinds[i])
                 ? kStrong
                 : 0;
    case kHard:
      return Glues(left) || Glues(right) ? kStrong : 0;
    case kAfter:
      return Glues(right) ? kStrong : 0;
    case kBefore:
      return Glues(left) ? kStrong : 0;
    case kMicro:
      return Glues(left) || (Glues(right) && IsVowel(text[i + 1])) ? kStrong : 0;
    default:
      return 0;
  }
}

// The languages whose alphabet holds every letter of `text` outside ASCII;
// all of them for a text with none.
std::uint32_t LanguagesOf(std::u16string_view text, const TTables& t) {
  std::uint32_t languages = ~std::uint32_t{0};
  for (char16_t unit : text) {
    if (unit < 0x80) continue;
    const std::uint16_t found = t.Find(unit);
    if (found != 0 && IsLetter(kCharInfos[found - 1].Kind))
      languages &= kCharInfos[found - 1].Languages;
  }
  return languages;
}

// How well `text` reads as words of the model's language: the mean scale of
// its letter pairs that hold a letter outside ASCII, times 1000; -1 when it
// holds a letter outside the alphabet or a pair its words never have.
int ModelScore(std::u16string_view text, std::size_t model, const TTables& t) {
  const TLetterModel& m = kLetterModels[model];
  const std::vector<std::int8_t>& index = t.ModelIndex[model];
  const int size = 27 + static_cast<int>(std::char_traits<char16_t>::length(m.Letters));
  int sum = 0, pairs = 0, before = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    int here = 0;
    if (i < text.size()) {
      const char16_t unit = text[i];
      if (unit < 0x80) {
        here = IsAsciiLetter(unit) ? 1 + ((unit | 0x20) - u'a') : 0;
      } else {
        const std::uint16_t found = t.Find(unit);
        here = found == 0 ? -1 : index[found - 1];
        if (here < 0) return -1;
      }
    }
    if (before > 26 || here > 26) {
      const int scale = m.Scale[before * size + here] - '0';
      if (scale == 0) return -1;
      sum += scale;
      ++pairs;
    }
    before = here;
  }
  return pairs == 0 ? -1 : sum * 1000 / pairs;
}

// Whether `text` can be what a name was meant to be: no sign where real
// text has none, and words of a language the source code page serves. Its
// score, or -1.
int ReadingScore(std::u16string_view text, TCodePage source, std::vector<std::uint8_t>& kinds,
                 const TTables& t) {
  kinds.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) kinds[i] = KindOf(text[i], t);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kinds[i] == kUnknown || Oddness(text, kinds.data(), i) != 0) return -1;
    // A capital after a small letter: "witraŁownik" is "witrażownik" read
    // along another way.
    if (i > 0 && text[i] >= 0x80 && IsLetter(kinds[i]) && IsSmallLetter(text[i - 1], t) &&
        !IsSmallLetter(text[i], t))
      return -1;
  }
  if (source == Utf8) return LanguagesOf(text, t) != 0 ? kScoreUtf8 : -1;
  const bool russian = source == Cp866 || source == Cp1251 || source == Koi8R;
  const std::size_t first = russian ? kCentralModels : 0;
  const std::size_t last = russian ? std::size(kLetterModels) : kCentralModels;
  int best = -1;
  for (std::size_t m = first; m < last; ++m) best = std::max(best, ModelScore(text, m, t));
  return best;
}

// The bytes of `name` in code page `cp`; false when a character has none.
bool Encode(std::u16string_view name, TCodePage cp, std::string& bytes, const TTables& t) {
  bytes.resize(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i];
    if (unit < 0x80) {
      bytes[i] = static_cast<char>(unit);
      continue;
    }
    const std::uint16_t found = t.Find(unit);
    const std::uint8_t byte = found == 0 ? 0 : t.Bytes[found - 1][cp];
    if (byte == 0) return false;
    bytes[i] = static_cast<char>(byte);
  }
  return true;
}

void Decode(std::string_view bytes, TCodePage cp, std::u16string& text) {
  text.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[i] = byte < 0x80 ? byte : kHighHalves[cp][byte - 0x80];
  }
}

// Strict UTF-8, as text of the Basic Multilingual Plane; false for anything
// else, and for bytes without a sequence of two or more.
bool DecodeUtf8(std::string_view bytes, std::u16string& text) {
  text.clear();
  bool sequence = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      text.push_back(b0);
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp, min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3, cp = b0 & 0x0F, min = 0x800;
    } else {
      return false;
    }
    if (bytes.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    text.push_back(static_cast<char16_t>(cp));
    sequence = true;
    i += len;
  }
  return sequence;
}

// Reads one name along one path: false when the path cannot have made it.
bool Read(const TRepairInput& name, const TPath& path, std::string& bytes, std::u16string& text,
          const TTables& t) {
  if (path.Misread == kNone) {
    if (name.Bytes.empty()) return false;
    Decode(name.Bytes, path.Source, text);
    return true;
  }
  if (!name.Bytes.empty() || !Encode(name.Text, path.Misread, bytes, t)) return false;
  if (path.Source == Utf8) return DecodeUtf8(bytes, text);
  Decode(bytes, path.Source, text);
  return text != name.Text;
}

// How strongly a name says it was garbled along `path` into what it is:
// bytes that are not UTF-8, and UTF-8 read in a code page, are proof; else
// the characters that the path changed, and whether the name mixes letters
// that no language has together.
int Evidence(const TRepairInput& name, const TPath& path, std::u16string_view reading,
             std::vector<std::uint8_t>& kinds, const TTables& t) {
  if (path.Misread == kNone || path.Source == Utf8) return kStrong;
  const std::u16string_view text = name.Text;
  kinds.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) kinds[i] = KindOf(text[i], t);
  int evidence = LanguagesOf(text, t) == 0 ? kStrong : 0;
  for (std::size_t i = 0; i < text.size() && evidence < kStrong; ++i)
    if (text[i] != reading[i]) evidence += Oddness(text, kinds.data(), i);
  return evidence;
}

// What a name that was read as text offers the repair.
enum class TLook {
  Unread,  // no path can have read it so: it stays as it is
  Plain,   // a path can have, but nothing in it says so; only its directory can
  Odd,     // it holds something a garble leaves and real text never has
};

// A path can have read a name into `text` only if each character outside
// ASCII has a byte in the code page it misreads in, and, where that is 1250,
// which misreads only UTF-8, if those bytes fall in UTF-8's pattern of lead
// and continuation bytes. Clean names of most languages fail that within a
// few characters (a Cyrillic letter at once; Czech at the first ř, ů or ť,
// which only 1250 holds, as bytes that UTF-8 cannot have there), so a run
// over clean names pays next to nothing for the repair. Each character is
// looked up once, and only those outside ASCII are judged.
TLook Look(std::u16string_view text, std::vector<std::uint8_t>& kinds, const TTables& t) {
  std::size_t first = 0;
  while (first < text.size() && text[first] < 0x80) ++first;
  if (first == text.size()) return TLook::Unread;  // ASCII reads as itself
  kinds.resize(text.size());
  std::uint8_t pages = 0;
  for (TCodePage cp : kMisreadPages) pages |= PageBit(cp);
  int pending = 0;  // the continuation bytes that UTF-8 read as 1250 still needs
  std::uint32_t languages = ~std::uint32_t{0};
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t unit = text[k];
    if (unit < 0x80) {
      kinds[k] = IsAsciiLetter(unit) ? kLatin : kPlain;
      if (pending > 0) pages &= ~PageBit(Cp1250);
      continue;
    }
    const std::uint16_t found = t.Find(unit);
    if (found == 0) return TLook::Unread;
    const TCharInfo& info = kCharInfos[found - 1];
    kinds[k] = info.Kind;
    if (IsLetter(info.Kind)) languages &= info.Languages;
    pages &= t.Misreads[found - 1];
    if ((pages & PageBit(Cp1250)) != 0) {
      const std::uint8_t byte = t.Bytes[found - 1][Cp1250];
      const bool continuation = byte < 0xC0;
      if (continuation == (pending == 0) || (!continuation && (byte < 0xC2 || byte > 0xEF)))
        pages &= ~PageBit(Cp1250);
      else
        pending = continuation ? pending - 1 : byte < 0xE0 ? 1 : 2;
    }
    if (pages == 0) return TLook::Unread;
  }
  if (pending > 0) pages &= ~PageBit(Cp1250);
  if (pages == 0) return TLook::Unread;
  if (languages == 0) return TLook::Odd;
  for (std::size_t k = first; k < text.size(); ++k)
    if (text[k] >= 0x80 && Oddness(text, kinds.data(), k) != 0) return TLook::Odd;
  return TLook::Plain;
}

}  // namespace

struct TNameRepair::TFinding {
  std::size_t Name;
  std::size_t Path;
  int Score;
  std::u16string Text;
};

void TNameRepair::Study(const std::vector<TRepairInput>& names) {
  const TTables& t = Tables();
  FSlot.assign(names.size(), -1);
  FFound.clear();

  std::vector<TFinding> findings;
  std::vector<std::size_t> weak;  // names that only the directory can repair
  std::array<int, kPathCount> votes{};
  std::vector<std::uint8_t> kinds;
  std::string bytes;
  std::u16string reading;
  for (std::size_t n = 0; n < names.size(); ++n) {
    const TRepairInput& name = names[n];
    if (name.Bytes.empty()) {
      const TLook look = Look(name.Text, kinds, t);
      if (look == TLook::Plain) weak.push_back(n);
      if (look != TLook::Odd) continue;
    }
    bool found = false;
    for (std::size_t p = 0; p < kPathCount; ++p) {
      const TPath& path = kPaths[p];
      if (!Read(name, path, bytes, reading, t)) continue;
      const int score = ReadingScore(reading, path.Source, kinds, t);
      if (score < 0 || Evidence(name, path, reading, kinds, t) < kStrong) continue;
      findings.push_back({n, p, score, reading});
      ++votes[p];
      found = true;
    }
    if (!found && name.Bytes.empty()) weak.push_back(n);
  }

  // Of a name's readings, the one along the way most names of the directory
  // were garbled wins; then the one that reads best.
  for (std::size_t i = 0; i < findings.size();) {
    std::size_t best = i, end = i;
    for (; end < findings.size() && findings[end].Name == findings[i].Name; ++end) {
      const TFinding& a = findings[end];
      const TFinding& b = findings[best];
      if (votes[a.Path] > votes[b.Path] || (votes[a.Path] == votes[b.Path] && a.Score > b.Score))
        best = end;
    }
    FSlot[findings[i].Name] = static_cast<std::int32_t>(FFound.size());
    FFound.push_back(std::move(findings[best].Text));
    i = end;
  }

  // A name without strong evidence of its own is repaired only along the way
  // that most names of the directory prove, two at least. Ways that tie
  // (437 and 850 read many characters alike) are tried in turn.
  const int most = *std::max_element(votes.begin(), votes.end());
  if (most < 2) return;
  for (std::size_t n : weak) {
    for (std::size_t p = 0; p < kPathCount; ++p) {
      if (votes[p] != most || !Read(names[n], kPaths[p], bytes, reading, t) ||
          ReadingScore(reading, kPaths[p].Source, kinds, t) < 0)
        continue;
      FSlot[n] = static_cast<std::int32_t>(FFound.size());
      FFound.push_back(reading);
      break;
    }
  }
}

const std::u16string* TNameRepair::Repaired(std::size_t i) const {
  return i < FSlot.size() && FSlot[i] >= 0 ? &FFound[static_cast<std::size_t>(FSlot[i])] : nullptr;
}
