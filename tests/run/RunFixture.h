#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RenameEngine.h"
#include "tests/run/TempTree.h"
#include "tests/support/StateSandbox.h"

// An observer of a run or an undo that does `AtFifthTick` at its fifth
// tick, as the user or another copy of the program would while it waits,
// and answers `GoOn` to whether to go on without undo, noting why it was
// asked.
class TWaitingObserver : public TRunObserver {
 public:
  void LogCleared() override {}
  void LogAppended(std::size_t) override {}
  void Tick() override {
    if (++FTicks == 5 && AtFifthTick) AtFifthTick();
  }
  bool GoOnWithoutUndo(TStateFault why) override {
    Asked.push_back(why);
    return GoOn;
  }

  std::function<void()> AtFifthTick;
  bool GoOn = false;
  std::vector<TStateFault> Asked;

 private:
  int FTicks = 0;
};

// A run over a temporary tree, with the settings of the benchmark: the
// default table, masks "*.*", sub-directories walked and renamed. The
// journal of the run is kept in a state directory of the test's own.
class RunFixture : public ::testing::Test {
 protected:
  std::string JournalPath() const { return State.At("Pelvan/Valtrin/last-run.journal"); }

  TRenameOptions Options(const std::string& relative) const {
    TRenameOptions options = TRenameOptions::Defaults();
    options.Path = U16(Tree.At(relative));
    options.SubDir = true;
    options.RenameDir = true;
    options.UseTable = true;
    return options;
  }

  // The run, after a preview of it: the preview must leave the tree around
  // the chosen directory as it was and foretell the run row for row, the
  // same entries in the same order with the same outcome, a failure with
  // its reason.
  void PreviewThenRun(const TRenameOptions& options);

  // The records that begin a journal of one rename in Tree/d, `oldName` →
  // `newName`, planned now for the entry that bears `at` now; the records
  // that follow are the caller's.
  void StartJournalOfOne(TRecordWriter& out, const std::string& oldName, const std::string& newName,
                         const std::string& at) const;

  // Runs `command` under strace, killed on entering its `k`-th call of the
  // kind `call`, as a frozen program is killed or a stick pulled. False when
  // it ended whole before that.
  static bool KilledOnEntering(const std::string& command, const std::string& call, int k);

  TTempTree State;
  const TStateSandbox StateSandbox{State.Path()};
  TTempTree Tree;
  TRenameEngine Engine;
};
