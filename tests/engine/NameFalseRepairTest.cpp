// Real names must never be taken for garbled ones. Words of the dictionaries
// of nineteen languages (those the repair's letter statistics were not made
// from) are set into the kinds of names people give files: music, photos
// and documents, with their languages' quotes, apostrophes and elisions,
// dashes, units, legal and currency signs, no-break spaces, soft hyphens,
// emoji, CJK and IPA, and into plain names of two words whose letters may
// look like a garble of Czech or Polish. Each name must end as the
// transformation alone makes it, alone, in a directory of such names, and in
// a directory beside names that are garbled, which in turn must be restored
// exactly or left alone.
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/NativeName.h"
#include "tests/engine/RepairCorpus.h"

namespace {

constexpr std::size_t kPerLanguage = 1500;
constexpr std::size_t kDirectory = 20;

const std::vector<std::string> kLanguages = {
    "cs_CZ", "sk_SK", "pl_PL", "ru_RU", "de_DE", "fr",    "es_ES", "it_IT", "pt_PT", "sv_SE",
    "da_DK", "hu_HU", "hr_HR", "sl_SI", "ro_RO", "tr_TR", "nl",    "ca",    "el_GR"};

// The capital of a small letter of ASCII, Latin-1, Greek or Russian; any
// other character as it is, which makes names no less real.
char16_t CapitalOf(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
      (c >= 0x430 && c <= 0x44F) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2))
    return static_cast<char16_t>(c - 0x20);
  return c;
}

std::u16string Capital(std::u16string word) {
  if (!word.empty()) word[0] = CapitalOf(word[0]);
  return word;
}

std::u16string Upper(std::u16string word) {
  for (char16_t& c : word) c = CapitalOf(c);
  return word;
}

// Names of one language, drawn reproducibly from its words.
std::vector<std::u16string> RealNames(const std::string& dictionary) {
  const std::vector<std::u16string> words = UnseenWords(dictionary);
  std::mt19937 random(21);
  auto w = [&] { return words[random() % words.size()]; };
  auto W = [&] { return Capital(w()); };
  auto n = [&] { return DecodeName(std::to_string(1 + random() % 99)); };
  auto year = [&] { return DecodeName(std::to_string(1950 + random() % 76)); };
  auto shy = [&] {
    std::u16string word = w();
    if (word.size() > 3) word.insert(word.size() / 2, u"\u00AD");
    return word;
  };
  const std::vector<std::function<std::u16string()>> templates = {
      // music
      [&] { return W() + u" " + W() + u" – " + w() + u" " + w() + u".mp3"; },
      [&] { return n() + u" " + W() + u" — " + w() + u" (" + year() + u").flac"; },
      [&] { return W() + u" ft. " + W() + u" – " + W() + u"….mp3"; },
      // documents
      [&] { return W() + u" č. " + n() + u" – " + w() + u".pdf"; },
      [&] { return W() + u" № " + n() + u" " + w() + u".docx"; },
      [&] { return W() + u" §§ " + n() + u"–" + n() + u" " + w() + u".pdf"; },
      [&] { return u"§ " + n() + u" " + W() + u" ¶ " + n() + u".odt"; },
      [&] { return u"©" + W() + u" " + year() + u".jpg"; },
      [&] { return W() + u"® " + W() + u"™ " + w() + u".pdf"; },
      // quotes
      [&] { return u"„" + W() + u" " + w() + u"“ " + year() + u".pdf"; },
      [&] { return u"“" + W() + u" " + w() + u"” " + w() + u".txt"; },
      [&] { return u"«\u00A0" + W() + u"\u00A0» " + w() + u".odt"; },
      [&] { return u"«" + W() + u" " + w() + u"» " + w() + u".odt"; },
      [&] { return u"»" + W() + u"« " + w() + u".txt"; },
      [&] { return u"‘" + w() + u"’ " + w() + u".txt"; },
      [&] { return u"‚" + W() + u"‘ " + w() + u".txt"; },
      // apostrophes and elisions
      [&] { return u"l’" + w() + u" " + w() + u".txt"; },
      [&] { return W() + u" d’" + W() + u".mp3"; },
      [&] { return W() + u"’s " + w() + u".jpg"; },
      [&] { return u"O’" + W() + u" " + w() + u".txt"; },
      [&] { return W() + u" m’" + w() + u" " + w() + u".mp3"; },
      [&] { return W() + u"'" + w() + u".txt"; },
      // units and signs
      [&] { return W() + u" " + n() + u" °C.csv"; },
      [&] { return W() + u" " + n() + u"°" + n() + u"′.txt"; },
      [&] { return W() + u" " + n() + u" kΩ.pdf"; },
      [&] { return W() + u" " + n() + u" µm " + w() + u".pdf"; },
      [&] { return W() + u" " + n() + u"m² " + w() + u".pdf"; },
      [&] { return n() + u" m³ " + w() + u".xlsx"; },
      [&] { return n() + u"×" + n() + u" " + w() + u".jpg"; },
      [&] { return W() + u" ±" + n() + u" %.txt"; },
      [&] { return u"½ " + w() + u" " + w() + u".txt"; },
      [&] { return W() + u" " + n() + u" € " + w() + u".pdf"; },
      [&] { return u"£" + n() + u" " + w() + u".pdf"; },
      [&] { return W() + u" x² + y³.txt"; },
      [&] { return W() + u" Ω-" + w() + u".txt"; },
      // dashes, ellipses, spaces
      [&] { return W() + u"–" + W() + u".pdf"; },
      [&] { return W() + u"… " + w() + u".txt"; },
      [&] { return W() + u" · " + W() + u".mp3"; },
      [&] { return W() + u"\u00A0" + w() + u".txt"; },
      [&] { return W() + u" " + shy() + u".txt"; },
      // other scripts beside the words
      [&] { return W() + u" 🎵.mp3"; },
      [&] { return u"東京 " + W() + u".jpg"; },
      [&] { return w() + u" [ˈwɜːd] " + w() + u".mp3"; },
      // photos and plain names
      [&] { return W() + u" " + w() + u" (" + n() + u").jpg"; },
      [&] { return year() + u"-0" + n().substr(0, 1) + u" " + W() + u"_" + w() + u".jpg"; },
      [&] { return Upper(w()) + u" " + Upper(w()) + u".PDF"; },
      [&] { return w() + u" " + w(); },
  };
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < kPerLanguage; ++i) names.push_back(templates[i % templates.size()]());
  return names;
}

// Plain names of two words of one language, as the garbled names beside
// them are made, one in five with a no-break space between the words: where
// the language's letters look like a garble of Czech or Polish ("æ", "å",
// "ç" are 852's "Š", "ň", "š" read as 1252, and its "á" a no-break space),
// only the statistics of its words tell the name from a garbled one.
std::vector<std::u16string> PlainNames(const std::string& dictionary) {
  static const std::u16string extensions[] = {u"", u".txt", u".jpg", u".pdf", u".mp3", u".docx"};
  const std::vector<std::u16string> words = UnseenWords(dictionary);
  std::mt19937 random(42);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < kPerLanguage; ++i) {
    const std::u16string first = words[random() % words.size()];
    names.push_back((i % 2 ? Capital(first) : first) + (i % 5 == 0 ? u"\u00A0" : u" ") +
                    words[random() % words.size()] + extensions[i % 6]);
  }
  return names;
}

// Garbled names to set beside real ones: Czech, Slovak, Polish and Russian
// words along each way the repair knows.
std::vector<std::vector<TFound>> GarbledSets(std::vector<std::vector<std::u16string>>& clean) {
  const struct {
    const char *dictionary, *source, *misread;
  } ways[] = {{"cs_CZ", "CP852", "CP437"},       {"cs_CZ", "CP852", "CP850"},
              {"cs_CZ", "CP852", "CP1252"},      {"cs_CZ", "CP852", "ISO-8859-1"},
              {"cs_CZ", "CP1250", "CP437"},      {"cs_CZ", "CP1250", "CP1252"},
              {"cs_CZ", "ISO-8859-2", "CP1252"}, {"cs_CZ", "UTF-8", "CP1250"},
              {"cs_CZ", "UTF-8", "CP1252"},      {"cs_CZ", "CP1250", ""},
              {"ru_RU", "CP866", "CP437"},       {"ru_RU", "CP1251", "CP1252"},
              {"ru_RU", "KOI8-R", "CP1252"},     {"ru_RU", "CP866", "ISO-8859-1"},
              {"ru_RU", "CP1251", ""},           {"pl_PL", "CP852", "CP437"},
              {"pl_PL", "CP852", "CP1252"},      {"pl_PL", "CP1250", "CP1252"},
              {"sk_SK", "CP1250", "CP850"},      {"sk_SK", "CP852", "CP1252"}};
  std::vector<std::vector<TFound>> sets;
  for (const auto& way : ways) {
    const std::vector<std::u16string> words = UnseenWords(way.dictionary);
    std::mt19937 random(static_cast<unsigned>(sets.size()));
    std::vector<std::u16string>& names = clean.emplace_back();
    std::vector<TFound>& found = sets.emplace_back();
    for (std::size_t i = 0; i < kDirectory / 2; ++i) {
      names.push_back(words[random() % words.size()] + u" " + words[random() % words.size()] +
                      u".txt");
      found.push_back(Garble(names.back(), way.source, way.misread));
    }
  }
  return sets;
}

TEST(NameFalseRepair, RealNamesOfNineteenLanguagesStayAsTheyAre) {
  if (!HaveDictionaries(kLanguages)) GTEST_SKIP() << "hunspell dictionaries missing";
  std::vector<std::vector<std::u16string>> garbledClean;
  const std::vector<std::vector<TFound>> garbled = GarbledSets(garbledClean);
  std::size_t tried = 0, damaged = 0, garbledWrong = 0;
  auto damage = [&](const std::string& where, const std::u16string& was,
                    const std::u16string& became) {
    if (++damaged <= 20)
      ADD_FAILURE() << where << ": " << EncodeName(was) << " became " << EncodeName(became);
  };
  for (const std::string& language : kLanguages) {
    for (const std::vector<std::u16string>& names : {RealNames(language), PlainNames(language)}) {
      std::vector<TFound> found;
      for (const std::u16string& name : names) found.push_back({name, {}});
      for (std::size_t size : {std::size_t{1}, kDirectory}) {
        const std::vector<std::u16string> repaired = Repair(found, size);
        for (std::size_t i = 0; i < names.size(); ++i, ++tried)
          if (Final(repaired[i]) != Final(names[i]))
            damage(language + (size == 1 ? " alone" : " in a directory"), names[i], repaired[i]);
      }
      // Half a directory of real names beside half of garbled ones, each set
      // of garbled names in turn.
      for (std::size_t start = 0; start + kDirectory / 2 <= names.size(); start += kDirectory / 2) {
        const std::size_t set = (start / (kDirectory / 2)) % garbled.size();
        std::vector<TFound> mixed(found.begin() + start, found.begin() + start + kDirectory / 2);
        mixed.insert(mixed.end(), garbled[set].begin(), garbled[set].end());
        std::vector<bool> changed;
        const std::vector<std::u16string> repaired = Repair(mixed, mixed.size(), &changed);
        for (std::size_t i = 0; i < kDirectory / 2; ++i, ++tried)
          if (Final(repaired[i]) != Final(names[start + i]))
            damage(language + " beside garbled names", names[start + i], repaired[i]);
        for (std::size_t i = 0; i < kDirectory / 2; ++i) {
          const std::size_t k = kDirectory / 2 + i;
          if (changed[k] && Final(repaired[k]) != Final(garbledClean[set][i]) &&
              ++garbledWrong <= 5)
            ADD_FAILURE() << "garbled " << EncodeName(garbledClean[set][i]) << " became "
                          << EncodeName(repaired[k]);
        }
      }
    }
  }
  std::printf("real names tried %zu, damaged %zu; garbled names beside them repaired wrong %zu\n",
              tried, damaged, garbledWrong);
  EXPECT_EQ(damaged, 0u);
}

}  // namespace
