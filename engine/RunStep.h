#pragma once

#include <cstddef>

#include "engine/DirectoryPlan.h"

// What a run does with the plans its walk (TreeWalk.h) hands it: the renamer
// moves the entries (Renamer.h), the previewer foretells how the moves would
// come out (Previewer.h). The walk does not know which it feeds.
class TRunStep {
 public:
  virtual ~TRunStep() = default;

  // Before the walk; false where the run is not to go on.
  virtual bool Begin() = 0;
  // The walk has entered the directory of `plan`: nothing in it has been
  // acted on yet.
  virtual void Enter(TDirectoryPlan& plan) = 0;
  // Entry `index` of `plan`, which has a new name: a file as the walk comes
  // to it, a sub-directory after everything below it.
  virtual void Act(TDirectoryPlan& plan, std::size_t index) = 0;
  // The sub-directory `index` of `plan` could not be opened or read, so
  // nothing in it is acted on.
  virtual void Unreadable(TDirectoryPlan& plan, std::size_t index) = 0;
  // The walk is done with `plan`: every entry of it to act on has been
  // handed over, or the run stopped. Whatever acts on the plan apart from
  // the walk must be done with it on return: the directory is closed next
  // and renamed in its parent, and the plan then goes.
  virtual void Leave(TDirectoryPlan& /*plan*/) {}
  // The chosen directory itself, last of all.
  virtual void ActOnChosen(TChosenDirectory& chosen) = 0;
  // After the run, stopped or not.
  virtual void End() = 0;
};
