/*
 * Checks that the rename log gives back each row's text, length and kind by index, both for rows
 * appended as whole texts and for rows stored under a directory.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RenameLog.h"

TEST(RenameLog, KeepsEveryRowUntilCleared) {
  TRenameLog log;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::u16string text =
        u"/fotky/" + std::u16string(i % 300, u'ž') + u"/" + char16_t(u'a' + i % 26);
    if (i % 5000 == 1) text.assign(70000, char16_t(u'A' + i % 26));  // larger than a block
    if (i % 7000 == 2) text.clear();
    texts.push_back(text);
  }
  // All rows go in before the first is read, so an append that disturbs earlier text is caught,
  // including around the 70000-unit and empty rows.
  for (std::size_t i = 0; i < texts.size(); ++i) log.Append(texts[i], static_cast<TLogKind>(i % 3));

  ASSERT_EQ(log.Count(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(log.Text(i), texts[i]) << i;
    ASSERT_EQ(log.TextLength(i), texts[i].size()) << i;
    ASSERT_EQ(log.Kind(i), static_cast<TLogKind>(i % 3)) << i;
  }

  log.Clear();
  EXPECT_EQ(log.Count(), 0u);
  log.Append(u"/x", lkDirRenamed);
  EXPECT_EQ(log.Text(0), u"/x");
}

TEST(RenameLog, RowsInDirectoriesShowTheWholePath) {
  TRenameLog log;
  // Directory names carry their own trailing slash; a row's text is its parents' names and its own
  // joined as they stand.
  const TRenameLog::TDirId top = log.AddDirectory(TRenameLog::kNoDir, u"/home/jana/");
  const TRenameLog::TDirId photos = log.AddDirectory(top, u"Fotky/");
  const TRenameLog::TDirId music = log.AddDirectory(top, u"Hudba/");
  log.Append(photos, u"kůň.jpg", lkFileRenamed);
  log.Append(music, u"píseň.mp3", lkFailed);
  log.Append(top, u"Fotky", lkDirRenamed);
  log.Append(TRenameLog::kNoDir, u"/home/jana", lkDirRenamed);

  ASSERT_EQ(log.Count(), 4u);
  EXPECT_EQ(log.Text(0), u"/home/jana/Fotky/kůň.jpg");
  EXPECT_EQ(log.Text(1), u"/home/jana/Hudba/píseň.mp3");
  EXPECT_EQ(log.Text(2), u"/home/jana/Fotky");
  EXPECT_EQ(log.Text(3), u"/home/jana");
  EXPECT_EQ(log.Kind(1), lkFailed);
  // Counts the whole path, 11 + 6 + 7 = 24 units, not just the 7 of "kůň.jpg".
  EXPECT_EQ(log.TextLength(0), log.Text(0).size());
}
