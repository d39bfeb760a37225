// Measures the repair of garbled names on the words of Debian's hunspell
// dictionaries: names of two words, with and without an extension, garbled
// along every way the repair knows, must end as their clean originals do;
// clean names of eight languages must stay as they are. The words are those
// the letter statistics of the repair were not made from (every other word
// of each dictionary). Garbling goes through the system's iconv, not
// through the repair's own tables.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NameRepair.h"
#include "NameTransform.h"
#include "NativeName.h"

namespace {

constexpr std::size_t kNames = 3000;    // per language and way
constexpr std::size_t kDirectory = 20;  // names that share a history
constexpr const char* kDictionaries = "/usr/share/hunspell/";

// Bytes 0x80-0xFF of a code page as iconv reads them; a byte it leaves
// undefined reads as U+0080-U+009F, as Windows reads it.
std::array<char16_t, 256> CodePage(const char* name) {
  std::array<char16_t, 256> table{};
  iconv_t cd = iconv_open("UTF-16LE", name);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b), out[4];
    char *pin = &in, *pout = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    table[b] = iconv(cd, &pin, &inLeft, &pout, &outLeft) == 0 && outLeft == 2
                   ? static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                           static_cast<unsigned char>(out[1]) << 8)
                   : static_cast<char16_t>(b);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return table;
}

// The text of `bytes` in a code page.
std::u16string Read(const std::string& bytes, const std::array<char16_t, 256>& cp) {
  std::u16string out;
  for (char c : bytes) out.push_back(cp[static_cast<unsigned char>(c)]);
  return out;
}

// The bytes of `text` in a code page; false when a character has none.
bool Write(const std::u16string& text, const std::array<char16_t, 256>& cp, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    const auto at = std::find(cp.begin(), cp.end(), c);
    if (at == cp.end()) return false;
    out.push_back(static_cast<char>(at - cp.begin()));
  }
  return true;
}

std::string ToUtf8(const std::string& bytes, const std::string& encoding) {
  if (encoding == "UTF-8") return bytes;
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  std::string out(bytes.size() * 4, '\0');
  char* pin = const_cast<char*>(bytes.data());
  char* pout = out.data();
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  iconv(cd, &pin, &inLeft, &pout, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool IsWordLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && (c < 0x2000 || c >= 0x2C00));
}

// The words of a dictionary that the repair's letter statistics left out.
std::vector<std::u16string> Words(const std::string& dictionary) {
  std::ifstream aff(kDictionaries + dictionary + ".aff");
  std::string line, encoding = "UTF-8";
  while (std::getline(aff, line))
    if (line.rfind("SET ", 0) == 0) {
      encoding = line.substr(4);
      encoding.erase(encoding.find_last_not_of(" \r") + 1);
      if (encoding.rfind("ISO8859", 0) == 0) encoding.insert(3, "-");
      break;
    }
  std::ifstream dic(kDictionaries + dictionary + ".dic");
  std::vector<std::u16string> words;
  std::getline(dic, line);
  while (std::getline(dic, line)) {
    std::u16string word = DecodeName(ToUtf8(line.substr(0, line.find('/')), encoding));
    while (!word.empty() && (word.back() == u'\r' || word.back() == u' ')) word.pop_back();
    if (!word.empty() && std::all_of(word.begin(), word.end(), IsWordLetter)) words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<std::u16string> unseen;
  for (std::size_t i = 1; i < words.size(); i += 2) unseen.push_back(words[i]);
  return unseen;
}

std::vector<std::u16string> Names(const std::string& dictionary) {
  static const std::u16string extensions[] = {u"", u".txt", u".jpg", u".pdf", u".mp3", u".docx"};
  const std::vector<std::u16string> words = Words(dictionary);
  std::mt19937 random(15);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < kNames; ++i)
    names.push_back(words[pick(random)] + u" " + words[pick(random)] + extensions[i % 6]);
  return names;
}

// What a run makes of a name with the default settings and the table on.
std::u16string Final(std::u16string_view name) {
  static TNameTransformer transformer = [] {
    TNameTransformer t;
    t.BuildTable(DefaultTable());
    return t;
  }();
  TRenameOptions options = TRenameOptions::Defaults();
  options.UseTable = true;
  return transformer.TransformName(name, false, options).NewName;
}

// A name as a directory holds it: text, or on Linux bytes that are not UTF-8.
struct TFound {
  std::u16string Text;
  std::string Bytes;
};

// The repaired texts of `found`, studied in directories of `size` names.
std::vector<std::u16string> Repair(const std::vector<TFound>& found, std::size_t size) {
  std::vector<std::u16string> out;
  TNameRepair repair;
  for (std::size_t start = 0; start < found.size(); start += size) {
    std::vector<TRepairInput> inputs;
    for (std::size_t i = start; i < std::min(found.size(), start + size); ++i)
      inputs.push_back({found[i].Text, found[i].Bytes});
    repair.Study(inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::u16string* repaired = repair.Repaired(i);
      out.push_back(repaired ? *repaired : found[start + i].Text);
    }
  }
  return out;
}

struct TWay {
  const char* Source;   // iconv name, or "UTF-8"
  const char* Misread;  // iconv name, or nullptr for bytes left as they are
};

double Rate(const std::vector<std::u16string>& clean, const std::vector<TFound>& found,
            std::size_t directory) {
  const std::vector<std::u16string> repaired = Repair(found, directory);
  std::size_t right = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) right += Final(repaired[i]) == Final(clean[i]);
  return static_cast<double>(right) / static_cast<double>(clean.size());
}

bool HaveDictionaries() {
  for (const char* d : {"cs_CZ", "sk_SK", "pl_PL", "ru_RU", "de_DE", "fr", "es_ES", "el_GR"})
    if (!std::ifstream(std::string(kDictionaries) + d + ".dic")) return false;
  return true;
}

TEST(NameRepairRate, GarbledWordsEndAsTheirOriginals) {
  if (!HaveDictionaries()) GTEST_SKIP() << "hunspell dictionaries missing (scripts/packages.txt)";
  const std::vector<std::string> centralSources = {"CP852", "CP1250", "ISO-8859-2"};
  const std::vector<std::string> russianSources = {"CP866", "CP1251", "KOI8-R"};
  const char* misreads[] = {"CP437", "CP850", "CP1252", "ISO-8859-1"};
  for (const auto& [dictionary, russian] :
       {std::pair{"cs_CZ", false}, {"sk_SK", false}, {"pl_PL", false}, {"ru_RU", true}}) {
    const std::vector<std::u16string> clean = Names(dictionary);
    std::vector<std::pair<std::string, std::string>> ways;
    for (const std::string& source : russian ? russianSources : centralSources) {
      for (const char* misread : misreads) ways.push_back({source, misread});
      ways.push_back({source, ""});
    }
    ways.push_back({"UTF-8", "CP1250"});
    ways.push_back({"UTF-8", "CP1252"});
    for (const auto& [source, misread] : ways) {
      std::vector<TFound> found;
      for (const std::u16string& name : clean) {
        std::string bytes;
        if (source == "UTF-8") {
          bytes = EncodeName(name);
        } else {
          ASSERT_TRUE(Write(name, CodePage(source.c_str()), bytes)) << source;
        }
        if (!misread.empty()) {
          found.push_back({Read(bytes, CodePage(misread.c_str())), {}});
        } else if (EncodeName(DecodeName(bytes)) == bytes) {
          found.push_back({DecodeName(bytes), {}});  // happens to be UTF-8
        } else {
          found.push_back({DecodeName(bytes), bytes});
        }
      }
      const double alone = Rate(clean, found, 1), together = Rate(clean, found, kDirectory);
      std::printf("%-6s %-10s read as %-10s  alone %6.2f %%  in directories %6.2f %%\n", dictionary,
                  source.c_str(), misread.empty() ? "bytes" : misread.c_str(), 100 * alone,
                  100 * together);
      EXPECT_GE(together, 0.99) << dictionary << " " << source << " " << misread;
    }
  }
}

TEST(NameRepairRate, CleanWordsStayAsTheyAre) {
  if (!HaveDictionaries()) GTEST_SKIP() << "hunspell dictionaries missing (scripts/packages.txt)";
  for (const char* dictionary :
       {"cs_CZ", "sk_SK", "pl_PL", "ru_RU", "de_DE", "fr", "es_ES", "el_GR"}) {
    const std::vector<std::u16string> clean = Names(dictionary);
    std::vector<TFound> found;
    for (const std::u16string& name : clean) found.push_back({name, {}});
    for (std::size_t directory : {std::size_t{1}, kDirectory}) {
      const std::vector<std::u16string> repaired = Repair(found, directory);
      std::size_t changed = 0;
      for (std::size_t i = 0; i < clean.size(); ++i) {
        if (repaired[i] == clean[i]) continue;
        if (++changed <= 3)
          ADD_FAILURE() << dictionary << ": " << EncodeName(clean[i]) << " became "
                        << EncodeName(repaired[i]);
      }
      std::printf("%-6s clean, %s: %zu of %zu changed\n", dictionary,
                  directory == 1 ? "alone" : "in directories", changed, clean.size());
    }
  }
}

}  // namespace
