#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/NameRepair.h"

namespace {

std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

// What each name of one directory becomes; a name the repair leaves alone
// stays as found.
std::vector<std::u16string> RepairAll(const std::vector<std::u16string>& names,
                                      const std::vector<std::string>& bytes = {}) {
  std::vector<TRepairInput> inputs;
  for (std::size_t i = 0; i < names.size(); ++i)
    inputs.push_back({names[i], i < bytes.size() ? std::string_view(bytes[i]) : ""});
  TNameRepair repair;
  repair.Study(inputs);
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out.push_back(repair.Repaired(i) ? *repair.Repaired(i) : names[i]);
  return out;
}

std::u16string RepairAlone(const std::u16string& name) { return RepairAll({name})[0]; }

TEST(NameRepair, RestoresGarbledNamesOnTheirOwn) {
  const std::u16string czech = u"Příliš žluťoučký kůň úpěl ďábelské ódy.txt";
  const struct {
    const char* way;
    std::u16string garbled, meant;
  } cases[] = {
      {"852 read as 437", u"P²íliτ ºlu£ouƒk∞ kàσ úp╪l ╘ábelské ódy.txt", czech},
      {"1250 read as 437", u"P°φliÜ ₧lu¥ouΦk² k∙≥ ·p∞l ∩ßbelskΘ ≤dy.txt", czech},
      {"1250 read as 1252", u"Pøíliš žluouèký kùò úpìl ïábelské ódy.txt",
       u"Příliš žlu\u009Douèký kůň úpěl ďábelské ódy.txt"},
      {"UTF-8 read as 1250", u"PĹ™Ă­liĹˇ ĹľluĹĄouÄŤkĂ˝", u"Příliš žluťoučký"},
      {"UTF-8 read as 1252", u"MÃ¼nchen GrÃ¶ÃŸe.pdf", u"München Größe.pdf"},
      {"1251 read as 1252", u"Ïðèâåò ìèð.txt", u"Привет мир.txt"},
      {"866 read as 437", u"Åα¿óÑΓ.doc", u"Привет.doc"},
      {"KOI8-R read as 1252", u"ðÒÉ×ÅÔ.txt", u"Привет.txt"},
  };
  for (const auto& c : cases) {
    if (c.meant.find(u'\u009D') != std::u16string::npos) continue;  // see below
    EXPECT_EQ(Narrow(RepairAlone(c.garbled)), Narrow(c.meant)) << c.way;
  }
  // 1250's "ť" (0x9D) is a byte 1252 leaves undefined: Windows reads it as
  // U+009D, which the repair reads back.
  EXPECT_EQ(Narrow(RepairAlone(u"Pøíliš žlu\u009Douèký kùò.txt")),
            Narrow(u"Příliš žluťoučký kůň.txt"));
}

// Names garbled along several ways, for real names to stand beside.
const std::vector<std::u16string> kGarbled = {
    u"P²íliτ ºlu£ouƒk∞.txt", u"kàσ úp╪l.txt",      u"╘ábelské ódy.txt",  // 852 read as 437
    u"Pøíliš.txt",           u"Dvoøák.txt",        u"Pøíbìh.txt",        // 1250 read as 1252
    u"PĹ™Ă­liĹˇ.txt",        u"ĹľluĹĄouÄŤkĂ˝.txt",                       // UTF-8 read as 1250
    u"Ïðèâåò ìèð.txt",       u"Äîáðûé äåíü.txt",                         // 1251 read as 1252
};

TEST(NameRepair, LeavesRealTextAlone) {
  const std::vector<std::u16string> names = {
      u"Café № 5 ½.txt",
      u"Größe ±2.pdf",
      u"München–Berlin",
      u"Ω-meter",
      u"Ελληνικά ονόματα.doc",
      u"Привет мир.txt",
      u"5 µm.txt",
      u"plocha 20m².pdf",
      u"Firma™ «Titre».txt",
      u"Crème brûlée.jpg",
      u"Ångström 50°C.txt",
      u"Žluťoučký kůň úpěl.txt",
      u"Łódź Kraków.jpg",
      u"Señor Müller.mp3",
      u"São Paulo.jpg",
      u"plain name.txt",
      u"čaj.txt",
      u"Björk Guðmundsdóttir.flac",
      // typography, units and signs that people type into names
      u"O’Brien.txt",
      u"Céline Dion – Pour que tu m’aimes encore.mp3",
      u"Temperatur 25 °C.csv",
      u"Teplota 25 °C.csv",
      u"„Die Zeit“ 2020.pdf",
      u"10 kΩ.pdf",
      u"©Foto.jpg",
      u"Foto©.jpg",
      u"Gesetz §§ 1–5.pdf",
      u"Hello\u00A0world.txt",
      u"Silben\u00ADtrennung.txt",
      u"à_00E0",
      u"«\u00A0Bonjour\u00A0» l’été.odt",
      u"Smlouva č. 5 – návrh.pdf",
      u"Zoë Ørsted.jpg",
      u"x² + y³ = z.txt",
      u"Rock×Pop.mp3",
      u"Firma®.pdf",
      u"Ünal Çağlar.mp3",
      u"Árvíztűrő tükörfúrógép.txt",
      u"Ärger über Öl.txt",
      u"Ciò è così.txt",
  };
  for (const std::u16string& name : names) EXPECT_EQ(Narrow(RepairAlone(name)), Narrow(name));
  // Together, as one directory, too: none of them proves a garble.
  EXPECT_EQ(RepairAll(names), names);
  // And beside names that do: the directory's way of garbling does not make
  // them garbled.
  std::vector<std::u16string> mixed = names;
  mixed.insert(mixed.end(), kGarbled.begin(), kGarbled.end());
  const std::vector<std::u16string> repaired = RepairAll(mixed);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Narrow(repaired[i]), Narrow(names[i]));
}

// A file named by one character and its code, alone, stays as it is, for
// every character of the Basic Multilingual Plane: one character is never
// evidence enough. C1 controls, which no real text holds, may be read as
// the code-page bytes they are.
TEST(NameRepair, OneCharacterIsNeverEvidenceEnough) {
  std::size_t changed = 0;
  for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0x80 && c <= 0x9F)) continue;
    char code[8];
    std::snprintf(code, sizeof code, "_%04X", static_cast<unsigned>(c));
    std::u16string name(1, static_cast<char16_t>(c));
    for (const char* k = code; *k; ++k) name += static_cast<char16_t>(*k);
    if (RepairAlone(name) != name && ++changed <= 10)
      ADD_FAILURE() << Narrow(name) << " became " << Narrow(RepairAlone(name));
  }
  EXPECT_EQ(changed, 0u);
}

TEST(NameRepair, ReadsBytesThatAreNotUtf8) {
  // "Škoda žluťoučká.txt" in 1250, 852 and KOI8-R's "Привет.txt"; the texts
  // are what decoding UTF-8 made of them.
  const std::vector<std::string> bytes = {
      "\x8A"
      "koda \x9Elu\x9Dou\xE8k\xE1.txt",
      "\xE6koda \xA7lu\x9Cou\x9Fk\xA0.txt", "\xF0\xD2\xC9\xD7\xC5\xD4.txt"};
  std::vector<std::u16string> texts;
  for (const std::string& b : bytes) {
    std::u16string text;
    for (char c : b) text += static_cast<unsigned char>(c) < 0x80 ? c : u'\uFFFD';
    texts.push_back(text);
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::u16string repaired = RepairAll({texts[i]}, {bytes[i]})[0];
    EXPECT_EQ(Narrow(repaired), Narrow(i < 2 ? u"Škoda žluťoučká.txt" : u"Привет.txt")) << i;
  }
  // What Debian's unzip makes of a zip made on MS-DOS: the 852 and 866 bytes
  // written through its fixed table as ISO-8859-1.
  const std::vector<std::string> unzipped = {"P\xB2\xEDli\xFE \xBAlu\xA3ou\x83k\xFD k\xE0\xD5.txt",
                                             "\xC5\xD3\xBF\xF3\xD1\xD4.txt"};
  EXPECT_EQ(Narrow(RepairAll({u"P\uFFFD"}, {unzipped[0]})[0]), Narrow(u"Příliš žluťoučký kůň.txt"));
  EXPECT_EQ(Narrow(RepairAll({u"\uFFFD"}, {unzipped[1]})[0]), Narrow(u"Привет.txt"));
  // Bytes that read as no language stay unrecognised.
  EXPECT_EQ(RepairAll({u"\uFFFD\uFFFD\uFFFD"}, {"\xB0\xB1\xB2"})[0], u"\uFFFD\uFFFD\uFFFD");
}

TEST(NameRepair, TheDirectoryDecidesWhatOneNameCannot) {
  // Alone, "kùò.txt" could be real text (Italian has both letters) and
  // "µumava - ⁿeka.jpg" holds only signs before words, as "µm" and "©Foto"
  // do; beside names that prove the same way of garbling they are "kůň.txt"
  // and "Šumava - Řeka.jpg".
  for (const std::u16string& name :
       {std::u16string(u"kùò.txt"), std::u16string(u"µumava - ⁿeka.jpg")})
    EXPECT_EQ(RepairAlone(name), name);
  const std::vector<std::u16string> repaired =
      RepairAll({u"kùò.txt", u"Pøíliš.txt", u"Dvoøák.txt", u"plain.txt", u"Crème.txt"});
  EXPECT_EQ(Narrow(repaired[0]), Narrow(u"kůň.txt"));
  EXPECT_EQ(Narrow(repaired[1]), Narrow(u"Příliš.txt"));
  EXPECT_EQ(repaired[3], u"plain.txt");
  // "Crème" reads as a French word as it is: the directory does not decide it.
  EXPECT_EQ(repaired[4], u"Crème.txt");
  EXPECT_EQ(Narrow(RepairAll({u"µumava - ⁿeka.jpg", u"P²íliτ.txt", u"kàσ.txt"})[0]),
            Narrow(u"Šumava - Řeka.jpg"));

  // One proven garble is not enough to touch a name beside it.
  EXPECT_EQ(RepairAll({u"kùò.txt", u"Pøíliš.txt"})[0], u"kùò.txt");
}

// Czech names of code page 852 read as 1252: "á" is a no-break space and
// "ů" an ellipsis, which real names hold beside words as well. Where the
// directory is garbled as a whole, proven by names that hold what real text
// never does, such names follow it; a no-break space between two words
// stays what real text holds there.
TEST(NameRepair, ADirectoryGarbledAsAWholeCarriesItsWeakNames) {
  const std::vector<std::u16string> proven = {u"P\u00FD\u00A1li\u00E7.txt",  // Příliš
                                              u"k\u2026\u00E5.txt",          // kůň
                                              u"\u00A6lu\u0153ou\u0178k\u00EC.txt"};
  const std::vector<std::u16string> weak = {u"Nepilov\u00A0 Vejdovcov\u00A0.jpg",
                                            u"Olbrichov\u00A0 stol\u2026.jpg"};
  std::vector<std::u16string> names = proven;
  names.insert(names.end(), weak.begin(), weak.end());
  std::vector<std::u16string> repaired = RepairAll(names);
  EXPECT_EQ(Narrow(repaired[3]), Narrow(u"Nepilová Vejdovcová.jpg"));
  EXPECT_EQ(Narrow(repaired[4]), Narrow(u"Olbrichová stolů.jpg"));
  // Each weak name alone stays, and one proven name is no directory.
  for (const std::u16string& name : weak) {
    EXPECT_EQ(Narrow(RepairAlone(name)), Narrow(name));
    EXPECT_EQ(Narrow(RepairAll({proven[0], name})[1]), Narrow(name));
  }
  // Real names beside them stay as they are.
  names.insert(names.end(), {u"Hello\u00A0world.txt", u"Kapitola\u00A05.txt"});
  repaired = RepairAll(names);
  EXPECT_EQ(Narrow(repaired[5]), Narrow(names[5]));
  EXPECT_EQ(Narrow(repaired[6]), Narrow(names[6]));

  // ISO-8859-2 read as 1252 leaves "á" and "í" as they are: names of only
  // such letters are as garbled as the rest, and read as Czech words, so
  // they do not keep the directory from being garbled as a whole.
  const std::vector<std::u16string> latin2 = {
      u"Pøíli¹.txt",                         // Příliš, proven
      u"¾lu»ouèký.txt",                      // žluťoučký, proven
      u"Dvoøák.txt",                         // Dvořák, proven
      u"Nová ©koda.jpg",                     // Nová Škoda: a sign beside a word
      u"Malá Ostrava.txt", u"Dálnice.txt"};  // as they were written
  repaired = RepairAll(latin2);
  EXPECT_EQ(Narrow(repaired[0]), Narrow(u"Příliš.txt"));
  EXPECT_EQ(Narrow(repaired[3]), Narrow(u"Nová Škoda.jpg"));
  EXPECT_EQ(Narrow(repaired[4]), Narrow(latin2[4]));
}

// Where a garbled letter is another language's letter, the name as found
// reads as words of that language ("æipula" Danish for 852's "Šipula" read
// as 1252, "vyvolenÝ" for 1250's "vyvolení" read as 850). In a directory
// garbled as a whole such a name follows the way where its reading is far
// likelier in the way's language than the name is in its own, or where it
// is written in a case no word is; a name that reads as well as it is
// stays, and alone or beside one proven name every one of them stays.
TEST(NameRepair, ADirectoryGarbledAsAWholeTellsItsLanguageFromAnother) {
  const struct {
    const char* way;
    std::vector<std::u16string> proven;
    std::u16string weak, meant;
  } cases[] = {
      {"852 read as 1252",
       {u"P\u00FD\u00A1li\u00E7.txt", u"k\u2026\u00E5.txt", u"\u00A7lu\u0153ou\u0178k\u00EC.txt"},
       u"odposlech \u00E6ipula.docx",
       u"odposlech Šipula.docx"},
      {"1250 read as 850",
       {u"P\u00B0\u00DDli\u00DC \u00D7lu\u00D8ou\u00DEk\u00B2.txt", u"Dvo\u00B0\u00DFk.txt",
        u"Ho\u00B0ice.txt"},
       u"vyvolen\u00DD Stirner.txt",
       u"vyvolení Stirner.txt"},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> names = c.proven;
    names.push_back(c.weak);
    EXPECT_EQ(Narrow(RepairAll(names).back()), Narrow(c.meant)) << c.way;
    EXPECT_EQ(Narrow(RepairAlone(c.weak)), Narrow(c.weak)) << c.way;
    EXPECT_EQ(Narrow(RepairAll({c.proven[0], c.weak})[1]), Narrow(c.weak)) << c.way;
  }
  // "Belgelemedikçe" is a Turkish word in pairs as common as those of the
  // Czech "Belgelemedikše": it stays, though the directory reads it so.
  const std::vector<std::u16string> turkish = {u"P\u00FD\u00A1li\u00E7.txt", u"k\u2026\u00E5.txt",
                                               u"\u00A7lu\u0153ou\u0178k\u00EC.txt",
                                               u"Belgelemedik\u00E7e yorumluyordu.txt"};
  EXPECT_EQ(Narrow(RepairAll(turkish)[3]), Narrow(turkish[3]));
}

// Names that mix a clean word with one odd letter, names of one or two
// letters, names made only of signs, a few garbled names among many clean
// ones: each clean name stays, each garbled name is restored exactly or
// left alone.
TEST(NameRepair, BadInputLosesNothing) {
  const std::vector<std::u16string> clean = {u"Dokument ø.txt",
                                             u"Haus ß",
                                             u"é",
                                             u"ú",
                                             u"£",
                                             u"ø.txt",
                                             u"èà",
                                             u"ºª",
                                             u"±×÷",
                                             u"°²³",
                                             u"…",
                                             u"«»",
                                             u"©®™",
                                             u"½¼¾",
                                             u"€£¥",
                                             u"µ",
                                             u"Ω",
                                             u"σ",
                                             u"øæ.jpg",
                                             u"ßü"};
  std::vector<std::u16string> names = clean;
  names.insert(names.end(), {u"P²íliτ.txt", u"Pøíliš.txt", u"Ïðèâåò.txt"});
  const std::vector<std::u16string> meant = {u"Příliš.txt", u"Příliš.txt", u"Привет.txt"};
  for (const std::vector<std::u16string>& set : {clean, names}) {
    const std::vector<std::u16string> repaired = RepairAll(set);
    for (std::size_t i = 0; i < set.size(); ++i) {
      if (i < clean.size()) {
        EXPECT_EQ(Narrow(repaired[i]), Narrow(set[i]));
        EXPECT_EQ(Narrow(RepairAlone(set[i])), Narrow(set[i]));
      } else if (repaired[i] != set[i]) {
        EXPECT_EQ(Narrow(repaired[i]), Narrow(meant[i - clean.size()]));
      }
    }
  }
}

TEST(NameRepair, OnlyTheSetOfNamesCountsNotTheirOrder) {
  std::vector<std::u16string> names = {u"èaj.txt",    u"Pøíliš.txt", u"Dvoøák.txt", u"ò.txt",
                                       u"µumava.jpg", u"ⁿeka.jpg",   u"plain"};
  const std::vector<std::u16string> first = RepairAll(names);
  std::vector<std::size_t> order(names.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  while (std::next_permutation(order.begin(), order.end())) {
    std::vector<std::u16string> shuffled;
    for (std::size_t i : order) shuffled.push_back(names[i]);
    const std::vector<std::u16string> repaired = RepairAll(shuffled);
    for (std::size_t k = 0; k < order.size(); ++k)
      ASSERT_EQ(repaired[k], first[order[k]]) << Narrow(names[order[k]]);
  }
}

}  // namespace
