// valtrin-run-driver [--upper] [--row ROW]... DIR
// valtrin-run-driver --undo
//
// One rename run over DIR with sub-directories walked and renamed, as the
// window starts it, or the undo of the last run, in a process of its own:
// the tests stop it at chosen steps and look at what it left. --row
// replaces the default table by the rows given.

#include <cstring>
#include <string>

#include "engine/RenameEngine.h"
#include "platform/NativeName.h"

int main(int argc, char** argv) {
  TRenameOptions options = TRenameOptions::Defaults();
  options.SubDir = options.RenameDir = options.UseTable = true;
  bool rows = false;
  TRenameEngine engine;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--undo") == 0) {
      engine.UndoLastRun();
      return 0;
    } else if (std::strcmp(argv[i], "--upper") == 0) {
      options.ToUpperCase = true;
    } else if (std::strcmp(argv[i], "--row") == 0 && i + 1 < argc) {
      if (!rows) options.Table.clear();
      rows = true;
      options.Table.push_back(DecodeName(argv[++i]));
    } else {
      options.Path = DecodeName(argv[i]);
    }
  }
  if (options.Path.empty()) return 2;
  engine.RunRename(options);
  return 0;
}
