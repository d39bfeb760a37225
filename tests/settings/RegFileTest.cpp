/*
 * Checks both directions between .reg text and a TRegFile, which holds keys with typed values kept
 * as raw bytes. The parsing tests build text, mostly with Key, run it through ParseRegFile and
 * compare names, types and data. The formatting tests fill a TRegFile by hand and compare what
 * FormatRegFile gives with expected text that Utf16File has encoded. One test joins the two halves
 * and expects a formatted file to parse back to an equal one. The tests share no state, so they
 * can run in any order.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/RegFile.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/Utf16Bytes.h"

namespace {

// The newline added at the end closes the last value line, so callers leave it off. A caller whose
// text ends in "\r" gets a CRLF line ending that way.
std::string Key(std::string_view values) {
  return "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Test]\n" +
         std::string(values) + "\n";
}

// The one value of the one key the text holds, or nothing.
std::optional<TRegFileValue> OnlyValue(const std::string& text) {
  const TRegFile file = ParseRegFile(text);
  // Checking both counts makes a stray second key or value fail the test, where looking at the
  // first value alone would miss it.
  if (file.Keys.size() != 1 || file.Keys[0].Values.size() != 1) return std::nullopt;
  return file.Keys[0].Values[0];
}

struct TValueCase {
  const char* Line;
  TRegFileValue Expected;
};

// GoogleTest finds this overload by argument lookup and prints the .reg line when a case fails;
// without it the struct would be shown as a dump of its bytes.
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Line; }

class RegFileValueTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(RegFileValueTest, LineGivesValue) {
  const auto value = OnlyValue(Key(GetParam().Line));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, GetParam().Expected);
}

// Data is compared as stored bytes, so numbers appear low byte first: dword:0000FFfe gives fe ff
// 00 00. A backslash escapes only a quote or another backslash; in "a\b" it stays as a character.
// Hex data may end in a comma and may write a byte with one digit, so "1,ab," is 01 ab. The number
// in hex(n) picks the type, and a plain hex: is binary. The last case joins three lines, with
// spaces, a tab and a final carriage return between the digits, into ten bytes.
INSTANTIATE_TEST_SUITE_P(
    Spellings, RegFileValueTest,
    ::testing::Values(
        TValueCase{R"("Path"="C:\\Fotky \"2024\"")",
                   {u"Path", TRegValueType::String, StringData(u"C:\\Fotky \"2024\"")}},
        TValueCase{R"("P"="a\b")", {u"P", TRegValueType::String, StringData(u"a\\b")}},
        TValueCase{"\"Jméno\"=\"Příliš žluťoučký\"",
                   {u"Jméno", TRegValueType::String, StringData(u"Příliš žluťoučký")}},
        TValueCase{R"(@="default")", {u"", TRegValueType::String, StringData(u"default")}},
        TValueCase{R"("N" = dword:0000FFfe)", {u"N", TRegValueType::DWord, {0xfe, 0xff, 0, 0}}},
        TValueCase{R"("N"=DWORD:7)", {u"N", TRegValueType::DWord, {7, 0, 0, 0}}},
        TValueCase{R"("B"=hex:)", {u"B", TRegValueType::Binary, {}}},
        TValueCase{R"("B"=hex(3):1,ab,)", {u"B", TRegValueType::Binary, {0x01, 0xab}}},
        TValueCase{R"("Q"=hex(b):01,00,00,00,00,00,00,00)",
                   {u"Q", TRegValueType::QWord, {1, 0, 0, 0, 0, 0, 0, 0}}},
        TValueCase{R"("S"=hex(1):61,00,0a,00,62,00,00,00)",
                   {u"S", TRegValueType::String, StringData(u"a\nb")}},
        TValueCase{"\"T\"=hex(7):41,00,00,00,\\\n  42,00,\\\n\t00,00,00,00\r",
                   {u"T", TRegValueType::MultiString, {0x41, 0, 0, 0, 0x42, 0, 0, 0, 0, 0}}}));

// A value that does not parse is passed over as a whole; the lines around it
// still count.
class RegFileBadValueTest : public ::testing::TestWithParam<const char*> {};

// The good values on either side show that the parser finds its place again after the bad line:
// "Before" must survive it and "After" must not be swallowed by it.
TEST_P(RegFileBadValueTest, ValueIsPassedOver) {
  const TRegFile file =
      ParseRegFile(Key(std::string("\"Before\"=dword:1\n") + GetParam() + "\n\"After\"=\"x\""));
  ASSERT_EQ(file.Keys.size(), 1u);
  std::vector<std::u16string> names;
  for (const auto& value : file.Keys[0].Values) names.push_back(value.Name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Before", u"After"}));
}

// Limits worth knowing: a dword takes at most eight digits and a hex byte at most two, and an
// empty place between commas is an error although a trailing comma is not. In the case with a
// continuation the fault sits on the second line, and both lines must go together, without the
// second being taken for a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Mangled, RegFileBadValueTest,
    ::testing::Values(R"("P"="unterminated)", R"("P"="a"b")", R"("P=x)", R"(P="x")", R"("P")",
                      R"("P"=dword:123456789)", R"("P"=dword:)", R"("P"=dword:12x)",
                      R"("P"=hex:4g)", R"("P"=hex:123)", R"("P"=hex:01,,02)", R"("P"=hex(zz):01)",
                      R"("P"=hex(7:01)", R"("P"=-)", R"("P"=str:"x")", "\"Tab\tName\"=\"x\"",
                      "\"P\"=hex(7):41,00,\\\n  4z,00", "garbage \xff\xfe\x01 line"));

// The text ends right after the backslash and the newline added by Key, so the promised next line
// never comes. The bytes read up to there must not be stored as a shortened value.
TEST(RegFileTest, TruncatedContinuationDropsOnlyThatValue) {
  const TRegFile file = ParseRegFile(Key("\"A\"=dword:1\n\"T\"=hex(7):41,00,\\"));
  ASSERT_EQ(file.Keys.size(), 1u);
  ASSERT_EQ(file.Keys[0].Values.size(), 1u);
  EXPECT_EQ(file.Keys[0].Values[0].Name, u"A");
}

// The second header differs only in case, so it reopens the first key. The first spelling of the
// path and of the name stays, as does the value's place, while the data becomes "two". The text
// has no version line, and the keys are read all the same.
TEST(RegFileTest, KeysAndNamesMatchWithoutCaseAndTheLastDataWins) {
  const TRegFile file = ParseRegFile(
      "[HKEY_CURRENT_USER\\Software\\Test]\n\"Path\"=\"one\"\n\"Other\"=dword:1\n"
      "[hkey_current_user\\software\\TEST]\n\"PATH\"=\"two\"\n");
  ASSERT_EQ(file.Keys.size(), 1u);
  const TRegFileKey& key = file.Keys[0];
  EXPECT_EQ(key.Path, u"HKEY_CURRENT_USER\\Software\\Test");
  ASSERT_EQ(key.Values.size(), 2u);
  EXPECT_EQ(key.Values[0], (TRegFileValue{u"Path", TRegValueType::String, StringData(u"two")}));
  EXPECT_NE(file.FindKey(u"HKEY_Current_User\\SOFTWARE\\test"), nullptr);
  EXPECT_NE(key.FindValue(u"other"), nullptr);
}

// "Loose" comes before any header, and the header above "UnderMangledKey" lacks its closing
// bracket and so opens no key. Neither value has a key to belong to.
TEST(RegFileTest, ValuesOutsideAKnownKeyAreIgnored) {
  const TRegFile file = ParseRegFile(
      "Windows Registry Editor Version 5.00\n\"Loose\"=\"x\"\n"
      "[HKEY_CURRENT_USER\\Software\\Test\n\"UnderMangledKey\"=\"x\"\n"
      "[HKEY_CURRENT_USER\\Software\\Test]\n\"Kept\"=\"x\"\n");
  ASSERT_EQ(file.Keys.size(), 1u);
  ASSERT_EQ(file.Keys[0].Values.size(), 1u);
  EXPECT_EQ(file.Keys[0].Values[0].Name, u"Kept");
}

TEST(RegFileTest, ReadsUtf16WithByteOrderMarkAndUtf8WithOrWithout) {
  const std::string text = Key("\"Ž\"=\"ř\"\r");
  const TRegFileValue expected{u"Ž", TRegValueType::String, StringData(u"ř")};
  // An odd byte at the end of UTF-16 is dropped.
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, Utf16File(text) + "x"}) {
    const auto value = OnlyValue(bytes);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, expected);
  }
}

TEST(RegFileTest, UndecodableTextBecomesReplacementCharacters) {
  // A stray UTF-8 byte and, in UTF-16, a lone surrogate: both are read as
  // U+FFFD, so what is read can always be written back.
  EXPECT_EQ(OnlyValue(Key("\"P\"=\"a\xff\""))->Data, StringData(u"a\uFFFD"));
  // The length is given because the text is full of NUL bytes, which would end a plain C string.
  // It is 2 bytes of byte order mark and 11 units of 2 bytes, 24 in all. The unit D800 stands
  // right before the closing quote, which must still be seen as the end of the string.
  const std::string utf16("\xFF\xFE[\0a\0]\0\n\0\"\0P\0\"\0=\0\"\0\x00\xD8\"\0", 24);
  EXPECT_EQ(OnlyValue(utf16)->Data, StringData(u"\uFFFD"));
}

TEST(RegFileTest, BinaryJunkGivesNoKeys) {
  std::string junk;
  // 37 is odd, so every 256 steps run through all byte values once, brackets and line breaks
  // included. A newline (0x0a) is followed by 0x0a + 0x25 = 0x2f, a slash, so no line here starts
  // with a bracket.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) & 0xFF);
  EXPECT_TRUE(ParseRegFile(junk).Keys.empty());
  EXPECT_TRUE(ParseRegFile("").Keys.empty());
  EXPECT_TRUE(ParseRegFile(std::string("\0\0\0\0", 4)).Keys.empty());
}

// The short forms need data that fits them exactly. The four bytes fb ff ff ff become
// dword:fffffffb, but a DWord of one byte falls back to hex(4). A string is quoted only if it is
// plain text with its closing NUL; a line break, a missing NUL or an odd byte count sends it to
// hex(1), so that no byte is lost.
TEST(RegFileTest, FormatsEachTypeAsTheRegistryEditorExportsIt) {
  TRegFile file;
  TRegFileKey& key = file.AddKey(u"HKEY_CURRENT_USER\\Software\\Test");
  key.SetValue({u"Path", TRegValueType::String, StringData(u"C:\\Fotky \"Léto\"")});
  key.SetValue({u"Multi", TRegValueType::String, StringData(u"a\nb")});
  key.SetValue({u"", TRegValueType::String, StringData(u"")});
  key.SetValue({u"Flag", TRegValueType::DWord, {0xfb, 0xff, 0xff, 0xff}});
  key.SetValue({u"Short", TRegValueType::DWord, {1}});
  key.SetValue({u"NoNul", TRegValueType::String, {0x61, 0x00}});
  key.SetValue({u"Odd", TRegValueType::String, {0x61, 0x00, 0x00}});
  key.SetValue(
      {u"Table", TRegValueType::MultiString, {0x16, 0x04, 0x3d, 0x00, 0x00, 0x00, 0x00, 0x00}});
  key.SetValue({u"Empty", TRegValueType::Binary, {}});
  key.SetValue({u"Big", TRegValueType{0x2000b}, {0xab}});
  // A key without values still gets its header and the blank line after it. The reference held in
  // key is not used past this point, so it does not matter whether adding a key moves the earlier
  // ones.
  file.AddKey(u"HKEY_CURRENT_USER\\Software\\Empty");

  const std::string bytes = FormatRegFile(file);
  // These two checks spell out raw bytes, so the byte order mark, the low-byte-first units and the
  // CRLF line ends are proved without relying on Utf16File.
  EXPECT_TRUE(bytes.starts_with(std::string_view("\xFF\xFEW\0i\0n\0", 8)));
  EXPECT_NE(bytes.find(std::string_view("0\0\r\0\n\0\r\0\n\0[\0", 12)), std::string::npos);
  EXPECT_EQ(bytes, Utf16File("Windows Registry Editor Version 5.00\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\Test]\n"
                             "\"Path\"=\"C:\\\\Fotky \\\"Léto\\\"\"\n"
                             "\"Multi\"=hex(1):61,00,0a,00,62,00,00,00\n"
                             "@=\"\"\n"
                             "\"Flag\"=dword:fffffffb\n"
                             "\"Short\"=hex(4):01\n"
                             "\"NoNul\"=hex(1):61,00\n"
                             "\"Odd\"=hex(1):61,00,00\n"
                             "\"Table\"=hex(7):16,04,3d,00,00,00,00,00\n"
                             "\"Empty\"=hex:\n"
                             "\"Big\"=hex(2000b):ab\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\Software\\Empty]\n"
                             "\n"));
}

// As Wine's regedit exported these two values: the name counts in UTF-16
// units, so "Dlouhé…" wraps earlier than the bytes of its UTF-8 would say.
TEST(RegFileTest, LongDataWrapsAtTheEditorsWidth) {
  // No line passes 80 characters, its backslash included. "B"=hex: takes 8, and 23 bytes at 3 each
  // make 77, so a 24th would leave no room for the backslash. The long name's prefix is 31 units,
  // and 16 bytes bring it to 79. Continuation lines hold 2 spaces and 25 bytes, again 77.
  TRegFile file;
  TBytes data;
  for (int i = 0; i < 60; ++i) data.push_back(static_cast<std::uint8_t>(i));
  TRegFileKey& key = file.AddKey(u"K");
  key.SetValue({u"B", TRegValueType::Binary, data});
  key.SetValue({u"Dlouhé jméno hodnoty ЖЖЖ", TRegValueType::Binary, data});
  EXPECT_EQ(
      FormatRegFile(file),
      Utf16File(
          "Windows Registry Editor Version 5.00\n\n[K]\n"
          "\"B\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
          "  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\\n"
          "  30,31,32,33,34,35,36,37,38,39,3a,3b\n"
          "\"Dlouhé jméno hodnoty ЖЖЖ\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,\\\n"
          "  10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,\\\n"
          "  29,2a,2b,2c,2d,2e,2f,30,31,32,33,34,35,36,37,38,39,3a,3b\n"
          "\n"));
}

TEST(RegFileTest, WhatIsWrittenReadsBackTheSame) {
  TRegFile file;
  TBytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  TRegFileKey& key = file.AddKey(kSettingsKeyName);
  key.SetValue({u"Path", TRegValueType::String, StringData(u"\\\\server\\\"share\"\\Фото\r\n\t😀")});
  // A lone surrogate would turn into U+FFFD if it were written as text, so this value comes back
  // intact only in hex form.
  key.SetValue({u"Lone", TRegValueType::String, {0x00, 0xd8, 0x00, 0x00}});
  key.SetValue({u"Raw", TRegValueType::Binary, all});
  key.SetValue({u"Zero", TRegValueType::None, {}});
  key.SetValue({u"\"Quoted\\Name\"", TRegValueType::DWord, {1, 2, 3, 4}});
  // The path holds a closing bracket of its own, so the header has to end at the last bracket of
  // the line, not at the first.
  file.AddKey(u"HKEY_CURRENT_USER\\Software\\Jiný ]klíč[");

  EXPECT_EQ(ParseRegFile(FormatRegFile(file)), file);
}

// Line breaks, tabs, NULs and unpaired surrogates are refused, while quotes and backslashes pass
// because they can be escaped. The emoji passes as a proper surrogate pair. The text with a NUL
// needs its length of 3, or the view would stop after "a".
TEST(RegFileTest, PlainTextIsWhatTheQuotedFormCarries) {
  EXPECT_TRUE(IsPlainRegText(u"Příliš \"žluťoučký\" \\ kůň 😀"));
  for (std::u16string_view text : {std::u16string_view(u"a\nb"), std::u16string_view(u"a\rb"),
                                   std::u16string_view(u"a\tb"), std::u16string_view(u"a\0b", 3),
                                   std::u16string_view(u"\xD800"), std::u16string_view(u"\xDC00x")})
    EXPECT_FALSE(IsPlainRegText(text));
}

}  // namespace
