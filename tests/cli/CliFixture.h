#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RenameEngine.h"
#include "tests/cli/CliProcess.h"
#include "tests/run/TempTree.h"
#include "tests/support/StateSandbox.h"
#include "text/TextHelpers.h"
#include "ui/window/LogList.h"

// A tree of Czech names for valtrin-cli, with the journal of its runs in a
// state directory of the test's own, which the program inherits.
class CliFixture : public ::testing::Test {
 protected:
  // "Fotky": files and a sub-directory with diacritics, and "žába.txt"
  // beside a "zaba.txt", whose name it would take.
  void MakePhotos() const {
    Tree.MakeDir("Fotky");
    Tree.MakeDir("Fotky/Léto 2024");
    Tree.MakeFile("Fotky/Dovolená u moře.JPG", "moře");
    Tree.MakeFile("Fotky/žába.txt", "žába");
    Tree.MakeFile("Fotky/zaba.txt", "zaba");
    Tree.MakeFile("Fotky/Léto 2024/Pláž_a_slunce.jpg", "pláž");
    Tree.MakeFile("Fotky/Léto 2024/čtení.TXT", "čtení");
  }

  // The rows of the window's preview (its log as the list shows it) of the
  // run with `options`, in UTF-8.
  static std::vector<std::string> WindowRows(const TRenameOptions& options) {
    TRenameEngine engine;
    engine.RunPreview(options);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < engine.Log().Count(); ++i)
      rows.push_back(Utf16ToUtf8(LogRowText(engine.Log(), i)));
    return rows;
  }

  TRenameOptions OptionsFor(const std::string& relative) const {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Path = U16(Tree.At(relative));
    return options;
  }

  TTempTree State;
  const TStateSandbox StateSandbox{State.Path()};
  TTempTree Tree;
};
