/*
 * The test fills one log with 20000 texts of very different lengths, then checks that each row
 * reads back with its text and kind, that row 0 has not moved in memory, and that a cleared log
 * numbers its rows from 0 again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenameLog.h"

TEST(RenameLog, KeepsEveryRowAtItsPlaceUntilCleared) {
  TRenameLog log;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 20000; ++i) {
    std::u16string text =
        u"/fotky/" + std::u16string(i % 300, u'ž') + u"/" + char16_t(u'a' + i % 26);
    // Rows 1, 5001, 10001 and 15001 get 70000 characters; rows 2, 7002 and 14002 are empty.
    if (i % 5000 == 1) text.assign(70000, char16_t(u'A' + i % 26));  // larger than a block
    if (i % 7000 == 2) text.clear();
    texts.push_back(text);
  }
  log.Append(texts[0], lkFileRenamed);
  const char16_t* first = log.Text(0).data();
  for (std::size_t i = 1; i < texts.size(); ++i) log.Append(texts[i], static_cast<TLogKind>(i % 3));

  ASSERT_EQ(log.Count(), texts.size());
  EXPECT_EQ(log.Text(0).data(), first);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(log.Text(i), texts[i]) << i;
    ASSERT_EQ(log.Kind(i), i == 0 ? lkFileRenamed : static_cast<TLogKind>(i % 3)) << i;
  }
  const TLogEntry entry = log.Entry(1);
  EXPECT_EQ(entry.Text, texts[1]);
  EXPECT_EQ(entry.Kind, lkFileRenamed);

  log.Clear();
  EXPECT_EQ(log.Count(), 0u);
  log.Append(u"/x", lkDirRenamed);
  EXPECT_EQ(log.Text(0), u"/x");
}
