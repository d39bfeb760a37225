#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RenameEngine.h"
#include "ui/window/LogList.h"

// Previews a run with `options`, then makes it. The preview must leave the
// tree as it was (`snapshot()` tells its state before and after) and
// foretell the run row for row: the same entries in the same order with the
// same outcome, as "old path → new name", a failure followed by
// " (reason)", a directory that cannot be read as "path (reason)". Shared
// by the tests on Linux and on Windows.
template <typename TSnapshot>
void PreviewThenRun(TRenameEngine& engine, const TRenameOptions& options, TSnapshot snapshot) {
  using TRows = std::vector<std::pair<std::u16string, TLogKind>>;
  const auto before = snapshot();
  engine.RunPreview(options);
  EXPECT_FALSE(engine.Stopped());
  TRows foretold;
  for (std::size_t i = 0; i < engine.Log().Count(); ++i) {
    const std::u16string text = LogRowText(engine.Log(), i);
    const TLogKind kind = engine.Log().Kind(i);
    std::size_t pathEnd = text.rfind(u" \u2192 ");
    if (pathEnd == std::u16string::npos) pathEnd = text.rfind(u" (");
    EXPECT_NE(pathEnd, std::u16string::npos) << i;
    EXPECT_EQ(kind == lkFailed, text.ends_with(u')')) << i;
    foretold.emplace_back(text.substr(0, pathEnd), kind);
  }
  const int files = engine.FileCount(), dirs = engine.AdrCount();
  EXPECT_EQ(snapshot(), before) << "the preview changed the tree";

  engine.RunRename(options);
  TRows done;
  for (std::size_t i = 0; i < engine.Log().Count(); ++i)
    done.emplace_back(engine.Log().Text(i), engine.Log().Kind(i));
  EXPECT_EQ(foretold, done);
  EXPECT_EQ(files, engine.FileCount());
  EXPECT_EQ(dirs, engine.AdrCount());
}
