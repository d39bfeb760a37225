/*
 * Tests how a name, a directory flag and a set of options become an eligibility flag and a new
 * name. Tables of cases go through TransformName, and a last test compares it with a model that
 * takes the steps one at a time. The transformer carries state between calls: BuildTable installs
 * the letter table that UseTable switches on, and TransformName sets the replacement character
 * that ReplChar and ReplaceNonAlphaNum then work with. Tests that depend on this state make those
 * calls first.
 */
#include <cctype>

#include <gtest/gtest.h>

#include "engine/Diacritics.h"
#include "engine/NameTransform.h"
#include "options/DefaultTable.h"

namespace {

using TSetup = void (*)(TRenameOptions&);

struct Case {
  std::u16string name;
  TSetup setup;
  std::u16string out;
};

// Cuts each UTF-16 unit down to one char, so "ů" (U+016F) comes out as the byte 0x6F, "o". This
// serves failure messages only; the checks themselves compare the UTF-16 strings.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TRenameOptions With(TSetup setup) {
  TRenameOptions options = TRenameOptions::Defaults();
  setup(options);
  return options;
}

// Tests that build their options through With lean on these values: the "*.*" mask makes their
// names eligible, and ReplaceChar 0 gives "_".
TEST(NameTransform, Defaults) {
  const TRenameOptions options = TRenameOptions::Defaults();
  EXPECT_EQ(options.Masks, u"*.*");
  EXPECT_EQ(options.Table, DefaultTable());
  EXPECT_EQ(options.ReplaceChar, 0);
  EXPECT_FALSE(options.SubDir || options.RenameDir || options.ReplaceSpace || options.NonAlphaNum ||
               options.RemoveUnderline || options.ReplaceUnderline || options.RemoveSpace ||
               options.ToUpperCase || options.ToLowerCase || options.UseTable);
}

TEST(NameTransform, CharacterOptionsAndTheirPairs) {
  const Case cases[] = {
      {u"Žluťoučký kůň.txt", [](TRenameOptions&) {}, u"Zlutoucky kun.txt"},
      {u"plain.txt", [](TRenameOptions&) {}, u"plain.txt"},
      {u"Žluťoučký kůň.txt", [](TRenameOptions& o) { o.ReplaceSpace = true; },
       u"Zlutoucky_kun.txt"},
      {u"Žluťoučký kůň.txt", [](TRenameOptions& o) { o.ReplaceSpace = true, o.ReplaceChar = 1; },
       u"Zlutoucky-kun.txt"},
      // the base loses its punctuation, the extension keeps everything
      {u"a b-c.d.txt", [](TRenameOptions& o) { o.NonAlphaNum = true; }, u"a_b_c_d.txt"},
      {u"report (1).PDF", [](TRenameOptions& o) { o.NonAlphaNum = true; }, u"report__1_.PDF"},
      {u".profile", [](TRenameOptions& o) { o.NonAlphaNum = true; }, u".profile"},
      {u"a.b c!", [](TRenameOptions& o) { o.NonAlphaNum = true; }, u"a.b c!"},
      {u"中文 Ж.txt", [](TRenameOptions& o) { o.NonAlphaNum = true; }, u"____.txt"},
      // the options act on the replacement character, not on "_" as such
      {u"a-b_c", [](TRenameOptions& o) { o.ReplaceUnderline = true, o.ReplaceChar = 1; }, u"a b_c"},
      {u"a_b-c", [](TRenameOptions& o) { o.RemoveUnderline = true; }, u"ab-c"},
      {u"a_b-c", [](TRenameOptions& o) { o.RemoveUnderline = true, o.ReplaceChar = 1; }, u"a_bc"},
      {u"a b c.txt", [](TRenameOptions& o) { o.RemoveSpace = true; }, u"abc.txt"},
      // spaces become the replacement character, which is then removed
      {u"a b_c.txt", [](TRenameOptions& o) { o.ReplaceSpace = o.RemoveUnderline = true; },
       u"abc.txt"},
      {u"a (b).c", [](TRenameOptions& o) { o.NonAlphaNum = o.RemoveUnderline = true; }, u"ab.c"},
      {u"a (b).c", [](TRenameOptions& o) { o.NonAlphaNum = o.ReplaceUnderline = true; },
       u"a  b .c"},
      // a disabled partner has no effect
      {u"a b_c.txt", [](TRenameOptions& o) { o.ReplaceSpace = o.RemoveSpace = true; },
       u"a_b_c.txt"},
      {u"a b_c.txt", [](TRenameOptions& o) { o.ReplaceUnderline = o.RemoveUnderline = true; },
       u"a b c.txt"},
      {u"a b_c.txt",
       [](TRenameOptions& o) {
         // Each replacement switches the other off, and also the removal of the character it
         // replaces, so with all four set nothing acts and the name keeps both its space and its
         // underscore.
         o.ReplaceSpace = o.ReplaceUnderline = o.RemoveSpace = o.RemoveUnderline = true;
       },
       u"a b_c.txt"},
      // letter case touches ASCII letters only; lower case wins over upper
      {u"Čaj s mlékem.Txt", [](TRenameOptions& o) { o.ToUpperCase = true; }, u"CAJ S MLEKEM.TXT"},
      {u"ČAJ_1.TXT", [](TRenameOptions& o) { o.ToLowerCase = true; }, u"caj_1.txt"},
      {u"Čaj.Txt", [](TRenameOptions& o) { o.ToUpperCase = o.ToLowerCase = true; }, u"caj.txt"},
      {u"Můj Soubor (2).Txt",
       [](TRenameOptions& o) { o.NonAlphaNum = o.ToUpperCase = true, o.ReplaceChar = 1; },
       u"MUJ-SOUBOR--2-.TXT"},
  };
  TNameTransformer transformer;
  for (const Case& c : cases) {
    const TTransformResult result = transformer.TransformName(c.name, false, With(c.setup));
    EXPECT_TRUE(result.Eligible) << Narrow(c.out);
    EXPECT_EQ(result.NewName, c.out) << Narrow(c.out);
  }
}

TEST(NameTransform, TableComesBeforeDiacritics) {
  TNameTransformer transformer;
  transformer.BuildTable(DefaultTable());
  const auto useTable = [](TRenameOptions& o) { o.UseTable = true; };
  EXPECT_EQ(transformer.TransformName(u"Щука в реке.mp3", false, With(useTable)).NewName,
            u"Scuka v reke.mp3");
  // The table is still built, but UseTable is off, so the four Cyrillic letters reach the
  // diacritics step unchanged and each becomes "?".
  EXPECT_EQ(transformer.TransformName(u"Щука.mp3", false, With([](TRenameOptions&) {})).NewName,
            u"????.mp3");

  // A row for a letter with a diacritical mark sees the letter before its
  // mark is removed.
  transformer.BuildTable({u"č=ch"});
  EXPECT_EQ(transformer.TransformName(u"čaj.txt", false, With(useTable)).NewName, u"chaj.txt");
}

TEST(NameTransform, Eligibility) {
  struct Eligibility {
    std::u16string name, masks;
    bool isDirectory, renameDir, eligible;
  };
  // The expected values fit a plain text search: "*", the upper-cased extension and ";" are looked
  // up in the masks with a ";" added at the end. "x.bmp" gives "*.BMP;", which ends "*.JPG,
  // *.BMP;", while "a.tar.gz" gives "*.GZ;", which "*.TAR.GZ;" does not hold. A name without an
  // extension looks for "*;". An extension mask of "*.*" takes any file.
  const Eligibility cases[] = {
      {u"a.jpg", u"*.JPG;*.BMP", false, false, true},
      {u"b.BMP", u"*.JPG;*.BMP", false, false, true},
      {u"c.jpeg", u"*.JPG;*.BMP", false, false, false},
      {u"d", u"*.JPG;*.BMP", false, false, false},
      {u"x.jpg", u"*.JPG, *.BMP", false, false, false},  // "*.JPG;" is not in the text
      {u"x.bmp", u"*.JPG, *.BMP", false, false, true},
      {u"d", u"*", false, false, true},
      {u"d.txt", u"*", false, false, false},
      {u"d.txt", u"*.JPG;*.*", false, false, true},
      {u"a.txt", u"", false, false, false},
      {u"d", u"", false, false, false},
      {u"DSC01.jpg", u"IMG*.JPG", false, false, true},  // only the extension is compared
      {u".profile", u"*.PROFILE", false, false, true},
      {u"a.tar.gz", u"*.TAR.GZ", false, false, false},
      {u"a.čz", u"*.ČZ", false, false, false},  // only a-z are upper-cased
      {u"a.čz", u"*.čZ", false, false, true},
      {u"Fotky", u"*.*", true, false, false},  // directories: RenameDir alone decides
      {u"Fotky", u"", true, true, true},
      {u"Fotky.2024", u"*.JPG", true, true, true},
  };
  TNameTransformer transformer;
  for (const Eligibility& c : cases) {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Masks = c.masks;
    options.RenameDir = c.renameDir;
    EXPECT_EQ(transformer.TransformName(c.name, c.isDirectory, options).Eligible, c.eligible)
        << Narrow(c.name) << " " << Narrow(c.masks);
  }
}

TEST(NameTransform, ExtensionStart) {
  // The result is the index of the last dot, or the length if there is none: 3 is the second dot
  // in "a.b.c" but the end of "abc".
  const std::pair<std::u16string, std::size_t> cases[] = {
      {u"a.b.c", 3}, {u".profile", 0}, {u"abc", 3}, {u"a.", 1}, {u"", 0}};
  for (const auto& [name, start] : cases) EXPECT_EQ(ExtensionStart(name), start) << Narrow(name);
}

TEST(NameTransform, DirectoriesAreTransformedLikeFiles) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.RenameDir = options.NonAlphaNum = true;
  TNameTransformer transformer;
  const TTransformResult result = transformer.TransformName(u"Složka (1).old", true, options);
  EXPECT_TRUE(result.Eligible);
  EXPECT_EQ(result.NewName, u"Slozka__1_.old");
}

TEST(NameTransform, ReplacementCharacterFollowsEachEntry) {
  TNameTransformer transformer;
  TRenameOptions options = TRenameOptions::Defaults();
  options.ReplaceChar = 1;
  options.Masks = u"*.JPG";
  // set even for an entry that is then left alone
  EXPECT_FALSE(transformer.TransformName(u"a.txt", false, options).Eligible);
  EXPECT_EQ(transformer.ReplChar(), u'-');
  // "_" counts as non-alphanumeric too, so it turns into "-" like the space before it; the space
  // after the dot belongs to the extension and stays.
  EXPECT_EQ(transformer.ReplaceNonAlphaNum(u"a b_c.d e"), u"a-b-c.d e");
  options.ReplaceChar = 0;
  // Changing the options alone does nothing to the transformer; it takes another TransformName
  // call to bring "_" back.
  transformer.TransformName(u"a.txt", false, options);
  EXPECT_EQ(transformer.ReplChar(), u'_');
  EXPECT_EQ(transformer.ReplaceNonAlphaNum(u"a b-c.d e"), u"a_b_c.d e");
}

// The character options as a list of separate steps, each over the whole
// name, in their order: what the single pass of the transformation must
// equal for every combination of options. `transformer` has just
// transformed a name under `o`, which set the replacement character its
// ReplaceNonAlphaNum uses.
std::u16string StepByStep(const TNameTransformer& transformer, std::u16string s,
                          const TRenameOptions& o) {
  // Worked out from the options rather than read from ReplChar(), so that a wrong character in the
  // transformer shows up as a mismatch.
  const char16_t repl = o.ReplaceChar != 0 ? u'-' : u'_';
  const auto replace = [&s](char16_t from, char16_t to) {
    for (char16_t& unit : s)
      if (unit == from) unit = to;
  };
  const auto remove = [&s](char16_t unit) { std::erase(s, unit); };
  // Must come first: the later steps then see plain letters, and std::toupper and std::tolower,
  // which are defined only for unsigned char values and EOF, get units in that range for the names
  // used here.
  s = RemoveDiacritics(s);
  if (o.ReplaceSpace && !o.ReplaceUnderline) replace(u' ', repl);
  if (o.NonAlphaNum) s = transformer.ReplaceNonAlphaNum(s);
  // Runs after the two steps that produce the replacement character, so it also turns their output
  // into spaces: "a (b).c" becomes "a__b_.c" and then "a  b .c". The removals below likewise act
  // on characters made by earlier steps.
  if (o.ReplaceUnderline && !o.ReplaceSpace) replace(repl, u' ');
  if (o.RemoveUnderline && !o.ReplaceUnderline) remove(repl);
  if (o.RemoveSpace && !o.ReplaceSpace) remove(u' ');
  if (o.ToUpperCase)
    for (char16_t& unit : s) unit = static_cast<char16_t>(std::toupper(unit));
  // Lower case wins when both are set because it runs last.
  if (o.ToLowerCase)
    for (char16_t& unit : s) unit = static_cast<char16_t>(std::tolower(unit));
  return s;
}

TEST(NameTransform, EveryOptionCombinationEqualsStepByStep) {
  // The names cover the splits between base and extension: ".skryty soubor" is all extension, "bez
  // pripony_A-z" has none, and the second name ends in the extension ". ", whose space NonAlphaNum
  // keeps but RemoveSpace deletes.
  const std::u16string names[] = {u"Můj_soubor - kopie (2).tar.Gz", u" _-.a b_c-d. ",
                                  u".skryty soubor", u"bez pripony_A-z", u"ÁÉ ÍÓ.Ú Ý"};
  TNameTransformer transformer;
  // Nine switches give 512 combinations, each run on five names. The number in a failure message
  // can be read back as bits: 136 is 128 + 8, RemoveUnderline with "-" as the replacement.
  // UseTable stays off, as the model has no table step.
  for (unsigned bits = 0; bits < (1u << 9); ++bits) {
    TRenameOptions o = TRenameOptions::Defaults();
    o.ReplaceSpace = bits & 1;
    o.NonAlphaNum = bits & 2;
    o.ReplaceUnderline = bits & 4;
    o.RemoveUnderline = bits & 8;
    o.RemoveSpace = bits & 16;
    o.ToUpperCase = bits & 32;
    o.ToLowerCase = bits & 64;
    o.ReplaceChar = (bits & 128) ? 1 : 0;
    o.RenameDir = bits & 256;
    for (const std::u16string& name : names) {
      // RenameDir doubles as the directory flag, so every entry is eligible: a directory because
      // RenameDir is set, a file because of the default mask.
      const TTransformResult result = transformer.TransformName(name, o.RenameDir, o);
      ASSERT_TRUE(result.Eligible);
      ASSERT_EQ(result.NewName, StepByStep(transformer, name, o))
          << "options " << bits << " " << Narrow(name);
    }
  }
}

}  // namespace
