#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NameRepair.h"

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
      {"852 read as 437, letters at the start of words", u"µumava - ⁿeka.jpg",
       u"Šumava - Řeka.jpg"},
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
  };
  for (const std::u16string& name : names) EXPECT_EQ(Narrow(RepairAlone(name)), Narrow(name));
  // Together, as one directory, too: none of them proves a garble.
  EXPECT_EQ(RepairAll(names), names);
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
  // Bytes that read as no language stay unrecognised.
  EXPECT_EQ(RepairAll({u"\uFFFD\uFFFD\uFFFD"}, {"\xB0\xB1\xB2"})[0], u"\uFFFD\uFFFD\uFFFD");
}

TEST(NameRepair, TheDirectoryDecidesWhatOneNameCannot) {
  // "èaj" could be real text ("è" is a letter of French), but beside names
  // that 1250 read as 1252 garbled it is "čaj".
  const std::vector<std::u16string> garbled = {u"èaj.txt", u"Pøíliš.txt", u"Dvoøák.txt", u"kùò.txt",
                                               u"plain.txt"};
  EXPECT_EQ(RepairAlone(garbled[0]), garbled[0]);
  const std::vector<std::u16string> repaired = RepairAll(garbled);
  EXPECT_EQ(Narrow(repaired[0]), Narrow(u"čaj.txt"));
  EXPECT_EQ(Narrow(repaired[1]), Narrow(u"Příliš.txt"));
  EXPECT_EQ(repaired[4], u"plain.txt");

  // One proven garble is not enough to touch a real name beside it.
  EXPECT_EQ(RepairAll({u"Crème.txt", u"Pøíliš.txt"})[0], u"Crème.txt");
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
