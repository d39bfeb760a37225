#pragma once

#include <string>

#include <gtest/gtest.h>

#include "RenameEngine.h"
#include "TempTree.h"

// A run over a temporary tree, with the settings of the benchmark: the
// default table, masks "*.*", sub-directories walked and renamed.
class RunFixture : public ::testing::Test {
 protected:
  TRenameOptions Options(const std::string& relative) const {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Path = U16(Tree.At(relative));
    options.SubDir = true;
    options.RenameDir = true;
    options.UseTable = true;
    return options;
  }

  TTempTree Tree;
  TRenameEngine Engine;
};
