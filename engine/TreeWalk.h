#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "engine/DirectoryPlan.h"
#include "engine/NameFilter.h"
#include "engine/NameTransform.h"
#include "engine/RunReport.h"
#include "engine/RunStep.h"
#include "options/RenameOptions.h"
#include "platform/Directory.h"

// The walk of a run: lists each directory of the chosen tree, decodes and
// repairs its names together, makes the new names and checks them, and
// hands the directory's plan to a step (RunStep.h), then the entries to act
// on in order: every file as it comes, every sub-directory after its own
// contents, the chosen directory itself last of all.
//
// The walk keeps its levels on the heap rather than on the call stack, so
// that no depth of a tree can exhaust the stack; every entry is reached
// relative to its open directory, so neither the depth of a tree nor names
// that are not valid UTF-8 stop a run.
class TTreeWalk {
 public:
  // Opens the chosen directory and its parent, when the path is exact
  // (IsExactPath), and holds them: everything else is reached from them,
  // never by a path again. Whoever may change a directory on the path (swap
  // it for a link, move it) cannot then make the run act anywhere else.
  TTreeWalk(const TRenameOptions& options, TRunReport& report);

  // Whether the chosen path names exactly one directory; a walk of one that
  // does not must not go on: an approximation could be a sibling.
  bool Exact() const { return FExact; }
  // Everything below the chosen directory. A stop (TRunReport) ends it after
  // the entry at hand; the directories being walked then keep their names.
  void Walk(TRunStep& step);
  // The chosen directory itself, under the same rules as any sub-directory,
  // unless the run stopped.
  void OfferChosen(TRunStep& step);

 private:
  // One directory of the walk from the chosen one down to where it is.
  struct TLevel {
    TDirectoryPlan Plan;
    // The entry offered next; the one before it is the sub-directory being
    // walked, when there is a level below.
    std::size_t Next = 0;
  };

  bool Descend(TDirectory child, TRunStep& step);
  void Ascend(TRunStep& step);
  bool Reenter(const TDirectory* child);
  // The name the transformation gives the entry `name` (as the log shows
  // it), starting from `meant` (the name, or what a garbled one was meant
  // to be); none where the name stays as it is.
  std::optional<TNewName> NewNameOf(std::u16string_view name, std::u16string_view meant,
                                    bool isDirectory);

  const TRenameOptions FOptions;
  TRunReport& FReport;
  TNameTransformer FTransformer;
  // Which entries the walk offers and which sub-directories it enters.
  const TNameFilter FFilter;
  bool FExact = false;
  TDirectory FChosen;
  // The chosen directory's parent, held from the start of the run until the
  // chosen directory is offered, and who the chosen entry was in it then
  // (when that could be told).
  TDirectory FChosenParent;
  TEntryInfo FChosenEntry;
  bool FChosenKnown = false;
  // A deque: a plan's Up stays where it is while levels come and go below.
  std::deque<TLevel> FLevels;
};
