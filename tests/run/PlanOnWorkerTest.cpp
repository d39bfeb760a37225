#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Renamer.h"
#include "engine/RunJournal.h"
#include "engine/RunReport.h"
#include "engine/TreeWalk.h"
#include "tests/run/RunFixture.h"

namespace {

// Hands each file of a plan to a worker thread, which renames it while the
// walk goes on, into the directories below and to the next ones. The walk's
// thread waits for the worker only where the run's order asks for it: before
// a directory's plan is recorded in the journal, before the walk lets go of
// a plan, and before a directory itself is renamed, after all below it.
class TFilesOnAWorker final : public TRunStep {
 public:
  explicit TFilesOnAWorker(TRunStep& step) : FStep(step), FWorker([this] { Work(); }) {}
  ~TFilesOnAWorker() override {
    {
      const std::lock_guard lock(FMutex);
      FClosing = true;
    }
    FChanged.notify_all();
    FWorker.join();
  }

  bool Begin() override { return FStep.Begin(); }
  void Enter(TDirectoryPlan& plan) override {
    Drain();
    FStep.Enter(plan);
  }
  void Act(TDirectoryPlan& plan, std::size_t index) override {
    if (plan.Entries[index].Listed.IsDirectory) {
      Drain();
      FStep.Act(plan, index);
      return;
    }
    {
      const std::lock_guard lock(FMutex);
      FQueue.emplace_back(&plan, index);
    }
    FChanged.notify_all();
  }
  void Unreadable(TDirectoryPlan& plan, std::size_t index) override {
    Drain();
    FStep.Unreadable(plan, index);
  }
  void Leave(TDirectoryPlan& plan) override {
    Drain();
    FStep.Leave(plan);
  }
  void ActOnChosen(TChosenDirectory& chosen) override {
    Drain();
    FStep.ActOnChosen(chosen);
  }
  void End() override {
    Drain();
    FStep.End();
  }

  int ActedOnTheWorker = 0;

 private:
  void Work() {
    std::unique_lock lock(FMutex);
    for (;;) {
      FChanged.wait(lock, [&] { return FClosing || !FQueue.empty(); });
      if (FQueue.empty()) return;
      const auto [plan, index] = FQueue.front();
      lock.unlock();
      if (std::this_thread::get_id() != FWalkThread) ++ActedOnTheWorker;
      FStep.Act(*plan, index);
      lock.lock();
      FQueue.pop_front();
      FChanged.notify_all();
    }
  }
  void Drain() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FQueue.empty(); });
  }

  TRunStep& FStep;
  const std::thread::id FWalkThread = std::this_thread::get_id();
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<std::pair<TDirectoryPlan*, std::size_t>> FQueue;
  bool FClosing = false;
  std::thread FWorker;
};

// Names to transform, garbled ones, a change of letter case alone, and a
// name a rename would take from another entry, over a few levels.
void MakeTree(const TTempTree& tree) {
  for (const std::string dir : {"Dovolená", "Dovolená/Москва", "Dovolená/Москва/Léto",
                                "Dovolená/Москва/Léto/Zima", "Dovolená/Plán"}) {
    tree.MakeDir(dir);
    for (const std::string file : {"Žluťoučký kůň.txt", "Plain.TXT", "č.txt", "c.txt",
                                   "\x9f\xa0\xa3.txt" /* "čáú" in code page 852 */})
      tree.MakeFile(dir + "/" + file, dir + file);
  }
}

}  // namespace

class PlanOnAWorker : public RunFixture {};

// A plan holds all the renamer needs: acted on by another thread while the
// walk goes on, it renames, logs and journals exactly what the run does.
TEST_F(PlanOnAWorker, RenamesLogsAndJournalsAsTheRunDoes) {
  TTempTree twin;
  MakeTree(Tree);
  MakeTree(twin);
  TRenameOptions options = Options("Dovolená");
  options.ToLowerCase = true;
  Engine.RunRename(options);
  ASSERT_GT(Engine.FileCount(), 8);

  TRenameOptions twinOptions = options;
  twinOptions.Path = U16(twin.At("Dovolená"));
  const std::vector<std::string> before = twin.Snapshot("", false);
  TRunReport report;
  TRunJournal journal;
  TRenamer renamer(report, journal);
  TFilesOnAWorker step(renamer);
  report.Restart(nullptr);
  TTreeWalk walk(twinOptions, report);
  ASSERT_TRUE(walk.Exact());
  ASSERT_TRUE(step.Begin());
  walk.Walk(step);
  walk.OfferChosen(step);
  step.End();

  // Every file but "c.txt" in each of the five directories.
  EXPECT_EQ(step.ActedOnTheWorker, 20);
  EXPECT_EQ(twin.Snapshot("", false), Tree.Snapshot("", false));
  EXPECT_EQ(report.FileCount(), Engine.FileCount());
  EXPECT_EQ(report.AdrCount(), Engine.AdrCount());
  // The same rows, each under its own tree.
  auto rows = LogRows(report.Log());
  for (auto& row : rows) row.first.replace(0, twin.Path().size(), Tree.Path());
  EXPECT_EQ(rows, LogRows(Engine.Log()));

  Engine.UndoLastRun();
  EXPECT_EQ(Engine.FileCount(), report.FileCount());
  EXPECT_EQ(Engine.AdrCount(), report.AdrCount());
  EXPECT_EQ(twin.Snapshot("", false), before);
}
