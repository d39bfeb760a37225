#include <gtest/gtest.h>

#include "engine/NameFilter.h"

namespace {

struct TGlobCase {
  std::u16string_view Glob, Name;
  bool Matches;
};

TEST(NameFilterTest, GlobsMatchWholeNamesAsTheMasksDo) {
  const TGlobCase cases[] = {
      {u"*.jpg", u"dovolená.JPG", true},  // A to Z in either case, as the masks
      {u"*.jpg", u"a.jpg.bak", false},    // the whole name, not a part of it
      {u"*.JPG", u"ÁČ.jpg", true},
      {u"Č*", u"č.txt", false},  // letters beyond A to Z keep their case
      {u"*", u"", true},
      {u"?", u"", false},
      {u"?", u"ž", true},
      {u"?", u"\U0001F600", true},  // one character, two UTF-16 units
      {u"??", u"\U0001F600", false},
      {u"a*b*c", u"aXbYbZc", true},  // a "*" takes longer runs when the rest fails
      {u"a*b*c", u"aXbYbZ", false},
      {u"*a*a*a*a*b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {u"[a-c]*", u"Beta", true},
      {u"[!a-c]*", u"beta", false},
      {u"[^a-c]*", u"delta", true},
      {u"[]]", u"]", true},  // "]" first in the brackets is itself
      {u"[*]", u"*", true},
      {u"[*]", u"x", false},
      {u"[abc", u"[abc", true},  // unclosed: the "[" is itself
      {u"[abc", u"a", false},
      {u"[á-ž]", u"č", true},
  };
  for (const auto& [glob, name, matches] : cases)
    EXPECT_EQ(GlobMatches(glob, name), matches)
        << std::string(glob.begin(), glob.end()) << " / " << std::string(name.begin(), name.end());
}

TEST(NameFilterTest, IncludeChoosesFilesExcludeFilesAndDirectoriesDepthBoth) {
  TNameFilterOptions options;
  options.Include = {u"*.jpg", u"*.png"};
  options.Exclude = {u"tmp*"};
  options.MaxDepth = 2;
  const TNameFilter filter(options);

  EXPECT_TRUE(filter.Offers(u"a.jpg", false, 1));
  EXPECT_TRUE(filter.Offers(u"a.png", false, 2));
  EXPECT_FALSE(filter.Offers(u"a.txt", false, 1));    // not included
  EXPECT_FALSE(filter.Offers(u"tmp.jpg", false, 1));  // excluded wins
  EXPECT_FALSE(filter.Offers(u"a.jpg", false, 3));    // too deep
  // A directory is not held to the file globs, only to the exclusions.
  EXPECT_TRUE(filter.Offers(u"Fotky", true, 1));
  EXPECT_FALSE(filter.Offers(u"tmpdir", true, 1));

  EXPECT_TRUE(filter.Walks(u"Fotky", 1));
  EXPECT_FALSE(filter.Walks(u"Fotky", 2));  // its entries would lie at depth 3
  EXPECT_FALSE(filter.Walks(u"tmpdir", 1));

  // Without options, everything passes at every depth.
  const TNameFilter none;
  EXPECT_TRUE(none.Offers(u"x", false, 1000000));
  EXPECT_TRUE(none.Walks(u"tmp", 1000000));
}

}  // namespace
