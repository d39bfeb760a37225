#include <random>

#include <gtest/gtest.h>

#include "engine/ConversionTable.h"
#include "options/DefaultTable.h"

namespace {

TConversionTable Built(const std::vector<std::u16string>& lines) {
  TConversionTable table;
  table.Build(lines);
  return table;
}

std::u16string Applied(const TConversionTable& table, std::u16string_view text) {
  std::u16string out;
  table.Apply(text, out);
  return out;
}

// The rows applied as the table's users think of them: one after another,
// each replacing every occurrence in what the rows before it produced.
std::u16string RowByRow(const TConversionTable& table, std::u16string text) {
  for (const TConversion& row : table.Rows()) {
    std::u16string next;
    for (char16_t unit : text) {
      if (unit == row.Old)
        next += row.New;
      else
        next += unit;
    }
    text = std::move(next);
  }
  return text;
}

TEST(ConversionTable, ParsesLinesIntoRowsInOrder) {
  const TConversionTable table =
      Built({u"", u"no equals sign", u"ab=c", u"=", u"==x", u"Ъ=", u"x=y=z", u"č=ch"});
  const std::vector<std::pair<char16_t, std::u16string>> expected = {
      {u'a', u"c"}, {u'=', u""}, {u'=', u"=x"}, {u'Ъ', u""}, {u'x', u"y=z"}, {u'č', u"ch"}};
  ASSERT_EQ(table.Rows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.Rows()[i].Old, expected[i].first) << "row " << i;
    EXPECT_EQ(table.Rows()[i].New, expected[i].second) << "row " << i;
  }
}

TEST(ConversionTable, AppliesRowsInOrder) {
  struct Case {
    std::vector<std::u16string> lines;
    std::u16string in, out;
  };
  const Case cases[] = {
      {{}, u"anything = Ж", u"anything = Ж"},
      {{u"a=b", u"b=c"}, u"ab", u"cc"},  // a later row sees what an earlier made
      {{u"b=c", u"a=b"}, u"ab", u"bc"},
      {{u"a=x", u"a=y"}, u"aa", u"xx"},  // the first row of the same Old wins
      {{u"="}, u"a=b=c", u"abc"},
      {{u"==x"}, u"a=b", u"a=xb"},
      {{u"a=ab", u"b=c"}, u"ab", u"acc"},
      {{u"Ъ="}, u"ОбЪЕКТ", u"ОбЕКТ"},
      {{u"А=A"}, u"Аа", u"Aа"},  // letter case is significant
  };
  for (const Case& c : cases) EXPECT_EQ(Applied(Built(c.lines), c.in), c.out) << c.lines.size();
}

TEST(ConversionTable, DefaultTableTransliteratesRussian) {
  ASSERT_EQ(DefaultTable().size(), 66u);
  const TConversionTable table = Built(DefaultTable());
  EXPECT_EQ(Applied(table, u"Щука и ёжик, объём ЭЮЯ.txt"), u"Scuka i jozik, objom EJuJa.txt");
  EXPECT_EQ(Applied(table, u"Žluťoučký"), u"Žluťoučký");
}

TEST(ConversionTable, RebuildForgetsEarlierRows) {
  TConversionTable table = Built(DefaultTable());
  table.Build({u"a=b"});
  EXPECT_EQ(Applied(table, u"Жаba"), u"Жаbb");
  table.Build({});
  EXPECT_TRUE(table.Rows().empty());
  EXPECT_EQ(Applied(table, u"Жаba"), u"Жаba");
}

TEST(ConversionTable, SelfFeedingRowsStayBounded) {
  // Every row doubles each "a": row by row a single "a" would end as 2^40
  // characters. No file system takes such a name; the table must not try to
  // build it.
  const TConversionTable table = Built(std::vector<std::u16string>(40, u"a=aa"));
  EXPECT_EQ(Applied(table, u"bcd"), u"bcd");
  const std::u16string grown = Applied(table, u"a");
  EXPECT_GT(grown.size(), 255u);
  EXPECT_EQ(grown.find_first_not_of(u'a'), std::u16string::npos);
}

TEST(ConversionTable, OnePassEqualsRowByRowOnRandomTables) {
  // A small alphabet makes rows collide, chain and feed on each other; "="
  // at random places gives lines without a row, lines that begin with "="
  // and rows that produce "=".
  const std::u16string alphabet = u"ab=ЖжZ\xD83D";
  std::mt19937 random(20127);
  const auto pick = [&](std::size_t from, std::size_t to) {
    return std::uniform_int_distribution<std::size_t>(from, to)(random);
  };
  const auto text = [&](std::size_t maxLength) {
    std::u16string s(pick(0, maxLength), u' ');
    for (char16_t& unit : s) unit = alphabet[pick(0, alphabet.size() - 1)];
    return s;
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::u16string> lines(pick(0, 10));
    for (std::u16string& line : lines) line = text(4);
    const TConversionTable table = Built(lines);
    for (int n = 0; n < 5; ++n) {
      const std::u16string name = text(12);
      ASSERT_EQ(Applied(table, name), RowByRow(table, name)) << "round " << round;
    }
  }
}

}  // namespace
