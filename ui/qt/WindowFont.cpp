#include "ui/qt/WindowFont.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// Debian's fonts-wine ships a free Tahoma that fontconfig does not list;
// it carries the Czech letters, so it is used when no real Tahoma is there.
// Only the regular face: its bold face comes out no heavier at 11 pixels,
// while the bold made from the regular one is plainly bold.
void RegisterWineTahoma() {
  const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")) && QFile::exists(file))
    QFontDatabase::addApplicationFont(file);
}

}  // namespace

QFont WindowFont() {
  static const bool registered = (RegisterWineTahoma(), true);
  (void)registered;
  QFont font;
  // Liberation Sans has Arial's widths, which are close to Tahoma's; other
  // sans-serif fonts of the same pixel size run wider.
  font.setFamilies(
      {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}
