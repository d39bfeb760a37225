// Valtrin: renames the files and directories of a tree so that their names
// lose diacritical marks and, at the user's choice, other troublesome
// characters. Everything is set in the window; a directory given as the one
// argument (a file manager's "Open with") is the one shown in it.

#include <QApplication>

#include "ui/qt/QtApplicationSetup.h"
#include "ui/qt/TerminationRequest.h"
#include "ui/qt/ValtrinWindow.h"

int main(int argc, char* argv[]) {
  CatchTerminationRequests();
  QApplication application(argc, argv);
  SetUpApplication(application);
  TValtrinWindow fValtrin;
  fValtrin.ProgramArguments(QCoreApplication::arguments().mid(1));
  OnTerminationRequest(&fValtrin, [&fValtrin] { fValtrin.SessionEnding(); });
  fValtrin.show();
  return QApplication::exec();
}
