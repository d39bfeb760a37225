#include "ui/qt/QtApplicationSetup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool SetUpApplication(QApplication& application) {
  QApplication::setApplicationName(QStringLiteral("Valtrin"));
  // Wayland compositors find the icon and the name through the desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(VALTRIN_APP_ID));
  // The program carries its icon in every size it was drawn out in; on
  // Windows the executable's icon resource serves.
  QIcon icon;
  for (const QFileInfo& size : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
    icon.addFile(size.filePath());
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
#ifndef Q_OS_WIN
  // The window's controls sit where the caption of a Windows group box
  // leaves room; Fusion puts the caption above the frame, on top of them.
  QApplication::setStyle(QStringLiteral("Windows"));
#endif
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_cs"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}
