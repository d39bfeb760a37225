#include "ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool SetUpApplication(QApplication& application) {
  QApplication::setApplicationName(QStringLiteral("Valtrin"));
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
