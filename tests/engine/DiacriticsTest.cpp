/*
 * Checks RemoveDiacritics with chosen names, with each single UTF-16 unit, and with an output
 * buffer used twice. The first and second tests use the form that returns a string, the third the
 * form that writes into the caller's.
 */
#include <gtest/gtest.h>

#include "engine/Diacritics.h"

namespace {

struct Case {
  const char* why;
  std::u16string in, out;
};

TEST(RemoveDiacritics, FollowsItsRulesInOrder) {
  const Case cases[] = {
      {"ASCII stays", u"Hello, World! 0-9 _~.txt", u"Hello, World! 0-9 _~.txt"},
      {"ASCII stays, NUL included", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
      {"listed letters", u"Žluťoučký kůň úpěl ďábelské ódy", u"Zlutoucky kun upel dabelske ody"},
      {"listed non-letters", u"Æ\u00A0–„x“ ＡＢ１", u"A -\"x\" AB1"},
      {"decomposed name", u"c\u030Cesky\u0301", u"cesky"},
      {"marks the list maps to accents are dropped too", u"e\u0300a\u0302n\u0303_\u0332", u"ean_"},
      {"letters the list misses", u"ȘșȚț ệ Ầ ḱ", u"SsTt e A k"},
      {"no counterpart", u"Жж中€;", u"????;"},
      {"Greek question mark is no letter", u"\u037E", u"?"},
      {"surrogate pair is one character", u"a\U0001F600b\U0001F600\U0001F600", u"a?b??"},
      {"lone surrogates", {0xD83D, u'a', 0xDE00, 0xD83D}, u"?a??"},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveDiacritics(c.in), c.out) << c.why;
}

TEST(RemoveDiacritics, EveryCodeUnitBecomesAtMostOneAsciiUnit) {
  // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the loop.
  // Lone surrogates are among the inputs.
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string out = RemoveDiacritics(std::u16string(1, static_cast<char16_t>(unit)));
    ASSERT_LE(out.size(), 1u) << std::hex << unit;
    // Empty output is allowed, as for a combining mark that is dropped.
    if (!out.empty()) {
      ASSERT_LT(out[0], 0x80) << std::hex << unit;
    }
  }
}

TEST(RemoveDiacritics, ReusesTheCallersBuffer) {
  std::u16string out = u"left over from the last name, and longer";
  RemoveDiacritics(u"Čaj", out);
  EXPECT_EQ(out, u"Caj");
  // Empty input must still clear the buffer, or "Caj" would remain.
  RemoveDiacritics(u"", out);
  EXPECT_EQ(out, u"");
}

}  // namespace
