#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/window/LogList.h"

namespace {

// Every row's text followed by CR LF, the last one too; the kinds are not
// copied; an empty log gives an empty text.
TEST(LogList, ClipboardTextHasEveryRowWithCrLf) {
  const struct {
    std::vector<std::u16string> Texts;
    std::u16string Expected;
  } cases[] = {
      {{}, u""},
      {{u"C:\\Fotky\\a.jpg"}, u"C:\\Fotky\\a.jpg\r\n"},
      // Czech, Cyrillic and a character outside the BMP (a surrogate pair).
      {{u"/home/jana/Dovolená Šumava", u"/home/jana/Фото/Žluťoučký kůň.JPG",
        u"/home/jana/\U0001F600 smajlík.txt"},
       u"/home/jana/Dovolená Šumava\r\n/home/jana/Фото/Žluťoučký kůň.JPG\r\n"
       u"/home/jana/\U0001F600 smajlík.txt\r\n"},
      {{u"", u"b"}, u"\r\nb\r\n"},
  };
  const TLogKind kinds[] = {lkDirRenamed, lkFileRenamed, lkFailed};
  for (const auto& c : cases) {
    TRenameLog log;
    for (std::size_t i = 0; i < c.Texts.size(); ++i) log.Append(c.Texts[i], kinds[i % 3]);
    EXPECT_EQ(LogClipboardText(log), c.Expected) << c.Texts.size() << " rows";
  }
}

TEST(LogList, EachKindHasItsPicture) {
  EXPECT_EQ(ImageIndex(lkDirRenamed), 0);
  EXPECT_EQ(ImageIndex(lkFileRenamed), 1);
  EXPECT_EQ(ImageIndex(lkFailed), 2);
}

}  // namespace
