#include "engine/NameRepair.h"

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
  kNever,    // what real text never holds: controls, box drawing
  kSign,     // symbols, most punctuation, other digits: beside a word, not inside
  kInner,    // what words hold inside them: dashes, spaces, apostrophes, "·"
  kNumeric,  // mathematics and currencies: beside numbers, never touching a word
  kDigit,    // other digits, "²", "½": beside numbers and units, not longer words
  kPrefix,   // "µ": before a unit, never after a letter
  kUnknown,  // none of the code pages' characters
};

#include "engine/NameRepairTables.inc"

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
  Unzip852,  // 852 written by Debian's unzip as ISO-8859-1, read back
  Unzip866,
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
  std::array<TPath, 34> paths{};
  std::size_t n = 0;
  for (TCodePage misread : kMisread) {
    for (TCodePage source : kCentral) paths[n++] = {misread, source};
    for (TCodePage source : kRussian) paths[n++] = {misread, source};
  }
  paths[n++] = {Cp1250, Utf8};
  paths[n++] = {Cp1252, Utf8};
  for (TCodePage source : kCentral) paths[n++] = {kNone, source};
  for (TCodePage source : kRussian) paths[n++] = {kNone, source};
  paths[n++] = {kNone, Unzip852};
  paths[n++] = {kNone, Unzip866};
  return paths;
}();
constexpr std::size_t kPathCount = kPaths.size();

// The code pages that the paths read names in: kMisread, and 1250 for UTF-8.
constexpr TCodePage kMisreadPages[] = {Cp437, Cp850, Cp1252, Latin1, Cp1250};
constexpr std::uint8_t PageBit(TCodePage cp) { return static_cast<std::uint8_t>(1u << cp); }

constexpr int kScoreUtf8 = 1 << 20;        // a UTF-8 reading beats every other
constexpr std::size_t kCentralModels = 3;  // kLetterModels: cs, sk, pl, then ru,
constexpr std::size_t kTargetModels = 4;   // then the languages only judged
constexpr std::size_t kShortest = 3;       // letters and signs a word needs to be judged

bool IsRussian(TCodePage source) {
  return source == Cp866 || source == Cp1251 || source == Koi8R || source == Unzip866;
}

// The models of the languages that a source code page serves.
std::pair<std::size_t, std::size_t> ModelsOf(TCodePage source) {
  return IsRussian(source) ? std::pair{kCentralModels, kTargetModels}
                           : std::pair{std::size_t{0}, kCentralModels};
}

bool IsLetter(std::uint8_t kind) { return kind >= kLatin && kind <= kCyrillic; }
bool IsSign(std::uint8_t kind) { return kind >= kSign && kind <= kPrefix; }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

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

// Whether a letter is small, as opposed to a capital; false for a sign.
bool IsSmallLetter(char16_t unit, const TTables& t) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z';
  const std::uint16_t found = t.Find(unit);
  return found != 0 && IsLetter(kCharInfos[found - 1].Kind) && kCharInfos[found - 1].Lower == unit;
}

bool IsCapital(char16_t unit, const TTables& t) {
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z';
  const std::uint16_t found = t.Find(unit);
  return found != 0 && IsLetter(kCharInfos[found - 1].Kind) && kCharInfos[found - 1].Lower != unit;
}

void Classify(std::u16string_view text, std::vector<std::uint8_t>& kinds, const TTables& t) {
  kinds.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) kinds[i] = KindOf(text[i], t);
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

// Calls `word(begin, end)` for each run of letters of `text`.
template <typename F>
bool AnyWord(std::u16string_view text, const std::vector<std::uint8_t>& kinds, F word) {
  for (std::size_t i = 0; i < text.size();) {
    if (!IsLetter(kinds[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsLetter(kinds[end])) ++end;
    if (word(i, end)) return true;
    i = end;
  }
  return false;
}

// How many letters stand next to `i` in one direction.
std::size_t LettersAlong(const std::vector<std::uint8_t>& kinds, std::size_t i, int step) {
  std::size_t n = 0;
  for (std::size_t k = i + step; k < kinds.size() && IsLetter(kinds[k]); k += step) ++n;
  return n;
}

// Whether `text` holds what real text of any language never does: a
// control or box drawing; a sign inside a word, with letters on both sides
// ("P²íliš", "Pý¡liç", where "m²", "©Foto", "25°C" and "„Die" are real); a
// sign of mathematics or currency touching a word ("malý" as "mal∞"), or a
// digit such as "²" a word longer than a unit ("mal²", where "m²" is real); a
// word whose letters no one alphabet holds together ("Pøíliš"); or a word
// with small letters of two scripts past its first letter ("liτ", where
// "µm" and "kΩ" are real). What words hold inside them is never evidence
// ("O’Brien", "Hello world" with a no-break space, a soft hyphen).
bool ShowsGarble(std::u16string_view text, const std::vector<std::uint8_t>& kinds,
                 const TTables& t) {
  // Whether a letter stands next to `i` in one direction, past signs and
  // what words hold inside them, but not past a space.
  auto letterAlong = [&](std::size_t i, int step) {
    for (std::size_t k = i + step; k < text.size(); k += step) {
      if (IsLetter(kinds[k])) return true;
      if (!IsSign(kinds[k]) || text[k] == u'\u00A0') return false;
    }
    return false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kinds[i] == kNever) return true;
    if (IsSign(kinds[i]) && kinds[i] != kInner && letterAlong(i, -1) && letterAlong(i, 1))
      return true;
    if (kinds[i] == kPrefix && LettersAlong(kinds, i, -1) > 0) return true;
    if (kinds[i] == kNumeric && (LettersAlong(kinds, i, -1) > 0 || LettersAlong(kinds, i, 1) > 0))
      return true;
    if (kinds[i] == kDigit &&
        (LettersAlong(kinds, i, -1) >= kShortest || LettersAlong(kinds, i, 1) >= kShortest))
      return true;
  }
  return AnyWord(text, kinds, [&](std::size_t begin, std::size_t end) {
    const std::u16string_view word = text.substr(begin, end - begin);
    if (LanguagesOf(word, t) == 0) return true;
    unsigned smallScripts = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
      if (IsSmallLetter(text[i], t)) smallScripts |= 1u << kinds[i];
    return (smallScripts & (smallScripts - 1)) != 0;
  });
}

// A pair of letters that a language's words have four times at least.
constexpr int kCommon = 2;
// How much better, in the mean scale of its letter pairs times 1000, a
// directory's way must read a name than the name reads as it is in any
// language: two steps of the scale, pairs sixteen times as common.
constexpr int kFarLikelier = 2000;

// How well `text` reads as words of the model's language: the mean scale of
// its letter pairs that hold a letter outside ASCII, times 1000; -1 when it
// holds a letter outside the alphabet or a pair whose scale is below
// `least` (1: a pair its words never have).
int ModelScore(std::u16string_view text, std::size_t model, const TTables& t, int least = 1) {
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
      if (scale < least) return -1;
      sum += scale;
      ++pairs;
    }
    before = here;
  }
  return pairs == 0 ? -1 : sum * 1000 / pairs;
}

// Whether each word of `text` that holds a letter outside ASCII is written
// in small letters, in capitals, or with a capital first: "OĺBrien" is
// "O’Brien" and "ŠFoto" "©Foto" read along another way.
bool InWordCase(std::u16string_view text, const std::vector<std::uint8_t>& kinds,
                const TTables& t) {
  return !AnyWord(text, kinds, [&](std::size_t begin, std::size_t end) {
    bool outside = false;
    for (std::size_t i = begin; i < end; ++i) outside |= text[i] >= 0x80;
    if (!outside) return false;
    std::size_t capitals = 0, small = 0;
    for (std::size_t i = begin; i < end; ++i) {
      if (IsCapital(text[i], t)) {
        if (small > 0) return true;
        ++capitals;
      } else if (IsSmallLetter(text[i], t)) {
        if (capitals > 1) return true;
        ++small;
      }
    }
    return false;
  });
}

// How well `text` reads as words of a language as it is: the best score of
// the languages whose words have each of its letter pairs more than a few
// times (what a dictionary holds once or twice is as often a foreign name
// as a word); -1 for none.
int WordsScore(std::u16string_view text, const TTables& t) {
  const std::uint32_t languages = LanguagesOf(text, t);
  int best = -1;
  for (std::size_t m = 0; m < std::size(kLetterModels); ++m)
    if ((languages >> kLetterModels[m].Language & 1) != 0)
      best = std::max(best, ModelScore(text, m, t, kCommon));
  return best;
}

// Whether `text` can be what a name was meant to be, in a language that
// the source code page serves: no evidence of a garble, words written in
// small letters, capitals or with a capital first, and letter pairs that
// the language's words have. Its score, or -1.
int ReadingScore(std::u16string_view text, TCodePage source, std::vector<std::uint8_t>& kinds,
                 const TTables& t) {
  Classify(text, kinds, t);
  for (std::uint8_t kind : kinds)
    if (kind == kUnknown) return -1;
  if (ShowsGarble(text, kinds, t)) return -1;
  if (!InWordCase(text, kinds, t)) return -1;
  // A letter outside ASCII within a word of two letters at least: bytes
  // that read as a lone letter among signs are no proof of any language.
  const bool word = AnyWord(text, kinds, [&](std::size_t begin, std::size_t end) {
    if (end - begin < 2) return false;
    for (std::size_t i = begin; i < end; ++i)
      if (text[i] >= 0x80) return true;
    return false;
  });
  if (!word) return -1;
  if (source == Utf8) return LanguagesOf(text, t) != 0 ? kScoreUtf8 : -1;
  const auto [first, last] = ModelsOf(source);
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

// Whether a way reads a name as words of its language: what the way makes
// of it, or the name itself where the way leaves it as it is (ISO-8859-2's
// "á" read as 1252 is "á").
bool ReadsAsWordsAlong(const TRepairInput& name, const TPath& path, std::string& bytes,
                       std::u16string& reading, std::vector<std::uint8_t>& kinds,
                       const TTables& t) {
  if (!Read(name, path, bytes, reading, t)) {
    if (path.Misread == kNone || path.Source == Utf8 || !Encode(name.Text, path.Misread, bytes, t))
      return false;
    reading = name.Text;
  }
  return ReadingScore(reading, path.Source, kinds, t) >= 0;
}

// A path can have read a name into `text` only if each character outside
// ASCII has a byte in the code page it misreads in, and, where that is 1250,
// which misreads only UTF-8, if those bytes fall in UTF-8's pattern of lead
// and continuation bytes. Clean names of most languages fail that within a
// few characters (a Cyrillic letter at once; Czech at the first ř, ů or ť,
// which only 1250 holds, as bytes that UTF-8 cannot have there), so a run
// over clean names pays next to nothing for the repair. Each character is
// looked up once, and only those outside ASCII are judged.
// `kinds` gets the kind of each character.
bool CanBeMisread(std::u16string_view text, std::vector<std::uint8_t>& kinds, const TTables& t) {
  std::size_t first = 0;
  while (first < text.size() && text[first] < 0x80) ++first;
  if (first == text.size()) return false;  // ASCII reads as itself
  kinds.resize(text.size());
  std::uint8_t pages = 0;
  for (TCodePage cp : kMisreadPages) pages |= PageBit(cp);
  int pending = 0;  // the continuation bytes that UTF-8 read as 1250 still needs
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char16_t unit = text[k];
    if (unit < 0x80) {
      kinds[k] = IsAsciiLetter(unit) ? kLatin : kPlain;
      if (pending > 0) pages &= ~PageBit(Cp1250);
      continue;
    }
    const std::uint16_t found = t.Find(unit);
    if (found == 0) return false;
    kinds[k] = kCharInfos[found - 1].Kind;
    pages &= t.Misreads[found - 1];
    if ((pages & PageBit(Cp1250)) != 0) {
      const std::uint8_t byte = t.Bytes[found - 1][Cp1250];
      const bool continuation = byte < 0xC0;
      if (continuation == (pending == 0) || (!continuation && (byte < 0xC2 || byte > 0xEF)))
        pages &= ~PageBit(Cp1250);
      else
        pending = continuation ? pending - 1 : byte < 0xE0 ? 1 : 2;
    }
    if (pages == 0) return false;
  }
  if (pending > 0) pages &= ~PageBit(Cp1250);
  return pages != 0;
}

// Whether a name that shows no garble of its own may be read as `reading`
// (of kinds `readingKinds`) because most names of its directory were
// garbled that way. Each character the way changes must become a letter
// within a word of three letters at least of the reading, as a unit such as
// "kΩ" is too short to judge; the reading must be words of the way's
// language in letter pairs its words have more than a few times, and where
// a letter changed, the name as it is words of no language ("kùò", not
// "Crème"); in a directory garbled as a whole (`whole`) it may also be words
// written in a case no word is written in ("vyvolenÝ", 1250's "í" read as
// 850) or words far less likely in their language than the reading is in
// the way's (`kFarLikelier`: "odposlech æipula" reads as Danish only in
// pairs its words hardly have, "odposlech Šipula" as Czech in common ones).
// What words hold inside them (852's "á" read as 1252 is a
// no-break space) may follow where it stands at a word's edge; between two
// words it is what real text holds there ("Hello world", "O’Brien") and
// follows only beside another change. Signs beside a word are real text as
// often as not ("Word…", "Firma®"): they are read as letters only where two
// thirds of the names that could be garbled prove the way
// (`overwhelming`), or the directory is garbled as a whole (`whole`).
bool MayFollowDirectory(std::u16string_view text, const std::vector<std::uint8_t>& kinds,
                        std::u16string_view reading, const std::vector<std::uint8_t>& readingKinds,
                        TCodePage source, bool overwhelming, bool whole, const TTables& t) {
  bool changed = false, letter = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == reading[i]) continue;
    if (!IsLetter(readingKinds[i])) return false;
    if (kinds[i] == kInner && LettersAlong(kinds, i, -1) > 0 && LettersAlong(kinds, i, 1) > 0)
      continue;
    if (!IsLetter(kinds[i]) && kinds[i] != kInner && !(IsSign(kinds[i]) && (overwhelming || whole)))
      return false;
    if (LettersAlong(readingKinds, i, -1) + LettersAlong(readingKinds, i, 1) + 1 < kShortest)
      return false;
    changed = true;
    letter |= IsLetter(kinds[i]);
  }
  if (!changed) return false;
  const auto [first, last] = ModelsOf(source);
  int score = -1;
  for (std::size_t m = first; m < last; ++m)
    score = std::max(score, ModelScore(reading, m, t, kCommon));
  if (score < 0) return false;
  if (!letter) return true;
  const int asFound = WordsScore(text, t);
  return asFound < 0 || (whole && (!InWordCase(text, kinds, t) || asFound + kFarLikelier <= score));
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
  std::vector<std::size_t> weak;           // names that only the directory can repair
  std::size_t candidates = 0, proven = 0;  // names that could be garbled, that are
  std::size_t foreign = 0;                 // names of text no way can have read
  std::array<int, kPathCount> votes{};
  std::vector<std::uint8_t> kinds, readingKinds;
  std::string bytes;
  std::u16string reading;
  for (std::size_t n = 0; n < names.size(); ++n) {
    const TRepairInput& name = names[n];
    // Bytes that are not UTF-8, and UTF-8 read in a code page, are proof of
    // a garble; a name read as text must show one of its own.
    bool proof = true;
    if (name.Bytes.empty()) {
      if (!CanBeMisread(name.Text, kinds, t)) {
        foreign += std::any_of(name.Text.begin(), name.Text.end(),
                               [](char16_t unit) { return unit >= 0x80; });
        continue;
      }
      proof = ShowsGarble(name.Text, kinds, t);
    }
    ++candidates;
    bool found = false;
    for (std::size_t p = 0; p < kPathCount; ++p) {
      const TPath& path = kPaths[p];
      if (!proof && path.Source != Utf8) continue;
      if (!Read(name, path, bytes, reading, t)) continue;
      const int score = ReadingScore(reading, path.Source, readingKinds, t);
      if (score < 0) continue;
      findings.push_back({n, p, score, reading});
      ++votes[p];
      found = true;
    }
    proven += found;
    if (!found && !proof) weak.push_back(n);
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
  // (437 and 850 read many characters alike) are tried in turn. Where that
  // way is proven by a third of the names that could be garbled, three at
  // least, reads every one of them as words (or leaves it as it was
  // written, in words), and no name of the directory holds text that no way
  // can have read, the directory is garbled as a whole: signs beside a word
  // follow the way as letters do, and so do names that read far better along
  // it than as they are.
  const int most = *std::max_element(votes.begin(), votes.end());
  if (most < 2) return;
  const bool overwhelming = 3 * proven >= 2 * candidates;
  for (std::size_t p = 0; p < kPathCount; ++p) {
    if (votes[p] != most) continue;
    bool whole = foreign == 0 && static_cast<std::size_t>(most) >= kShortest &&
                 3 * static_cast<std::size_t>(most) >= candidates;
    if (whole) {
      std::size_t read = static_cast<std::size_t>(most);
      for (std::size_t n : weak)
        read += ReadsAsWordsAlong(names[n], kPaths[p], bytes, reading, readingKinds, t);
      whole = read == candidates;
    }
    for (std::size_t n : weak) {
      if (FSlot[n] >= 0) continue;
      Classify(names[n].Text, kinds, t);
      if (!Read(names[n], kPaths[p], bytes, reading, t) ||
          ReadingScore(reading, kPaths[p].Source, readingKinds, t) < 0 ||
          !MayFollowDirectory(names[n].Text, kinds, reading, readingKinds, kPaths[p].Source,
                              overwhelming, whole, t))
        continue;
      FSlot[n] = static_cast<std::int32_t>(FFound.size());
      FFound.push_back(reading);
    }
  }
}

const std::u16string* TNameRepair::Repaired(std::size_t i) const {
  return i < FSlot.size() && FSlot[i] >= 0 ? &FFound[static_cast<std::size_t>(FSlot[i])] : nullptr;
}
