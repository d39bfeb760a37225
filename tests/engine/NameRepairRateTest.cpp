// Measures the repair of garbled names on the words of Debian's hunspell
// dictionaries: names of two words, with and without an extension, garbled
// along every way the repair knows, must end as their clean originals do;
// clean names of eight languages must stay as they are. The words are those
// the letter statistics of the repair were not made from (every other word
// of each dictionary). Garbling goes through the system's iconv, and for
// zips through Python's zipfile and Debian's own unzip, not through the
// repair's own tables.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/NativeName.h"
#include "tests/engine/RepairCorpus.h"

namespace {

constexpr std::size_t kNames = 3000;    // per language and way
constexpr std::size_t kDirectory = 20;  // names that share a history

std::vector<std::u16string> Names(const std::string& dictionary) {
  static const std::u16string extensions[] = {u"", u".txt", u".jpg", u".pdf", u".mp3", u".docx"};
  const std::vector<std::u16string> words = UnseenWords(dictionary);
  std::mt19937 random(15);
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < kNames; ++i)
    names.push_back(words[pick(random)] + u" " + words[pick(random)] + extensions[i % 6]);
  return names;
}

double Rate(const std::vector<std::u16string>& clean, const std::vector<TFound>& found,
            std::size_t directory) {
  const std::vector<std::u16string> repaired = Repair(found, directory);
  std::size_t right = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) right += Final(repaired[i]) == Final(clean[i]);
  return static_cast<double>(right) / static_cast<double>(clean.size());
}

const std::vector<std::string> kMeasured = {"cs_CZ", "sk_SK", "pl_PL", "ru_RU"};

// Where a code page read as another makes of a name text that real names
// hold as well (signs beside words, letters of another language, a no-break
// space for 852's "á" read as 1252), the name proves nothing, and only a
// directory that proves the way repairs it; a word that reads as well as
// words of another language as it is ("Krakonoç", Turkish as much as
// Czech) or a no-break space between two words stays, as real names hold
// the same. Those ways fall short of 99 %: these floors, a point below what
// they gave when measured, keep them from falling further; every other way
// must reach 99 %.
const std::map<std::string, int> kFloors = {
    {"cs_CZ CP852 CP437", 97},       {"cs_CZ CP852 CP850", 97},
    {"cs_CZ CP852 CP1252", 92},      {"cs_CZ CP852 ISO-8859-1", 93},
    {"cs_CZ CP1250 CP850", 97},      {"cs_CZ CP1250 CP1252", 97},
    {"cs_CZ CP1250 ISO-8859-1", 97}, {"cs_CZ ISO-8859-2 CP850", 97},
    {"cs_CZ ISO-8859-2 CP1252", 97}, {"cs_CZ ISO-8859-2 ISO-8859-1", 97},
    {"sk_SK CP852 CP1252", 90},      {"sk_SK CP852 ISO-8859-1", 92},
    {"sk_SK CP1250 CP437", 97},      {"sk_SK CP1250 CP850", 96},
    {"sk_SK ISO-8859-2 CP437", 97},  {"sk_SK ISO-8859-2 CP850", 97},
    {"sk_SK ISO-8859-2 CP1252", 97}, {"sk_SK ISO-8859-2 ISO-8859-1", 97},
    {"pl_PL CP852 CP437", 96},       {"pl_PL CP852 CP850", 95},
    {"pl_PL CP852 CP1252", 97},      {"pl_PL CP852 ISO-8859-1", 97},
};

TEST(NameRepairRate, GarbledWordsEndAsTheirOriginals) {
  if (!HaveDictionaries(kMeasured)) GTEST_SKIP() << "hunspell dictionaries missing";
  const std::vector<std::string> centralSources = {"CP852", "CP1250", "ISO-8859-2"};
  const std::vector<std::string> russianSources = {"CP866", "CP1251", "KOI8-R"};
  const char* misreads[] = {"CP437", "CP850", "CP1252", "ISO-8859-1"};
  for (const std::string& dictionary : kMeasured) {
    const bool russian = dictionary == "ru_RU";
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
      for (const std::u16string& name : clean) found.push_back(Garble(name, source, misread));
      const double alone = Rate(clean, found, 1), together = Rate(clean, found, kDirectory);
      std::printf("%-6s %-10s read as %-10s  alone %6.2f %%  in directories %6.2f %%\n",
                  dictionary.c_str(), source.c_str(), misread.empty() ? "bytes" : misread.c_str(),
                  100 * alone, 100 * together);
      const auto floor = kFloors.find(dictionary + " " + source + " " + misread);
      EXPECT_GE(100 * together, floor == kFloors.end() ? 99 : floor->second)
          << dictionary << " " << source << " " << misread;
    }
  }
}

// Names of a code page put in a zip that says it was made on MS-DOS, without
// the UTF-8 flag, and extracted by Debian's unzip: what it wrote, per name.
// Empty when python3 or unzip is missing.
std::vector<std::string> ThroughUnzip(const std::vector<std::string>& names) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("valtrin-unzip-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "out");
  {
    std::ofstream hex(dir / "names.hex");
    for (const std::string& name : names) {
      for (unsigned char c : name) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex << two;
      }
      hex << '\n';
    }
  }
  const std::string command =
      "python3 '" VALTRIN_TEST_SOURCE_DIR "/make_dos_zip.py' '" + (dir / "names.zip").string() +
      "' < '" + (dir / "names.hex").string() + "' && unzip -q '" + (dir / "names.zip").string() +
      "' -d '" + (dir / "out").string() + "' 2>/dev/null";
  std::vector<std::string> out;
  if (std::system(command.c_str()) == 0) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      DIR* d = opendir((dir / "out" / std::to_string(i)).c_str());
      std::string written;
      while (dirent* e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") written = e->d_name;
      if (d) closedir(d);
      out.push_back(written);
    }
  }
  std::filesystem::remove_all(dir);
  return out;
}

// A zip made on the FAT side of Windows (MS-DOS host, names in 852 or 866)
// extracted by Debian's unzip: it writes each name as ISO-8859-1 bytes of
// its reading in its fixed OEM table. Box drawing collapses into "+", "-"
// and "¦", which the letters of these code pages never need, but a few
// letters are lost: 0x98 (852's "ś", 866's "Ш") is dropped and 852's "Ň"
// becomes "i". Names that lost a letter cannot be restored and are counted
// apart; every other one must be.
TEST(NameRepairRate, ZipsOfWindowsExtractedByUnzip) {
  if (!HaveDictionaries(kMeasured)) GTEST_SKIP() << "hunspell dictionaries missing";
  for (const auto& [dictionary, codePage] :
       {std::pair{"cs_CZ", "CP852"}, {"sk_SK", "CP852"}, {"pl_PL", "CP852"}, {"ru_RU", "CP866"}}) {
    const std::vector<std::u16string> clean = Names(dictionary);
    std::vector<std::string> bytes(clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i)
      ASSERT_TRUE(WriteBytes(clean[i], CodePage(codePage), bytes[i]));
    const std::vector<std::string> written = ThroughUnzip(bytes);
    if (written.empty()) GTEST_SKIP() << "python3 or unzip missing (scripts/packages.txt)";
    std::vector<std::u16string> kept;
    std::vector<TFound> found;
    for (std::size_t i = 0; i < clean.size(); ++i) {
      bool intact = written[i].size() == bytes[i].size();
      for (std::size_t k = 0; intact && k < bytes[i].size(); ++k)
        intact = (bytes[i][k] & 0x80) == (written[i][k] & 0x80);
      if (!intact) continue;
      kept.push_back(clean[i]);
      found.push_back(Found(written[i]));
    }
    const double alone = Rate(kept, found, 1), together = Rate(kept, found, kDirectory);
    std::printf(
        "%-6s %-6s through unzip: %zu of %zu names lost a letter; of the rest alone %6.2f %%  "
        "in directories %6.2f %%\n",
        dictionary, codePage, clean.size() - kept.size(), clean.size(), 100 * alone,
        100 * together);
    EXPECT_GE(together, 0.99) << dictionary;
  }
}

TEST(NameRepairRate, CleanWordsStayAsTheyAre) {
  const std::vector<std::string> dictionaries = {"cs_CZ", "sk_SK", "pl_PL", "ru_RU",
                                                 "de_DE", "fr",    "es_ES", "el_GR"};
  if (!HaveDictionaries(dictionaries)) GTEST_SKIP() << "hunspell dictionaries missing";
  for (const std::string& dictionary : dictionaries) {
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
      std::printf("%-6s clean, %s: %zu of %zu changed\n", dictionary.c_str(),
                  directory == 1 ? "alone" : "in directories", changed, clean.size());
    }
  }
}

}  // namespace
