/*
 * Checks the conversion of file names from UTF-8 bytes to UTF-16 and back, with each undecodable
 * byte becoming its own U+FFFD.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/NativeName.h"

TEST(NativeName, DecodesUtf8AndMarksEveryBadByte) {
  struct Case {
    std::string Bytes;
    std::u16string Text;
  };
  const Case cases[] = {
      {"plain.txt", u"plain.txt"},
      {"Žluťoučký kůň", u"Žluťoučký kůň"},
      {"\xF0\x9F\x93\xB7.jpg", u"\U0001F4F7.jpg"},        // outside the BMP: a pair
      {"caf\xE9.txt", u"caf\uFFFD.txt"},                  // Latin-1
      {"\xC3", u"\uFFFD"},                                // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"a\x80"
       "b",
       u"a\uFFFDb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeName(c.Bytes), c.Text) << c.Bytes;
    // A replaced byte is lost: "\xC3" decodes to U+FFFD, which encodes as EF BF BD, so only names
    // without the mark can round-trip.
    if (c.Text.find(u'\uFFFD') == std::u16string::npos) {
      EXPECT_EQ(EncodeName(c.Text), c.Bytes);
    }
  }
  EXPECT_EQ(EncodeName(std::u16string{u'a', char16_t(0xD800), u'b'}),
            "a\xEF\xBF\xBD"
            "b");  // a lone surrogate
}
