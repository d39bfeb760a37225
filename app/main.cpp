// Valtrin: renames the files and directories of a tree so that their names
// lose diacritical marks and, at the user's choice, other troublesome
// characters. No command line: everything is set in the window.

#include <QApplication>

#include "ApplicationSetup.h"
#include "ValtrinWindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  SetUpApplication(application);
  TValtrinWindow fValtrin;
  fValtrin.show();
  return QApplication::exec();
}
