#include "engine/TreeWalk.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/NameRepair.h"
#include "engine/NewNameCheck.h"
#include "platform/PathDelimiter.h"

namespace {

// Far more levels than real trees have, far fewer handles than a process
// may hold.
constexpr std::size_t kLevelsKeptOpen = 128;

// Where the chosen directory's own name begins in its path.
std::size_t NameStart(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(kPathDelimiters);
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

}  // namespace

// The chosen directory and its parent are opened by the path once, first of
// all. An empty path would become "/" and walk the whole file system; the
// window never starts a run without a path.
TTreeWalk::TTreeWalk(const TRenameOptions& options, TRunReport& report)
    : FOptions(options), FReport(report), FFilter(options.Filter) {
  const std::u16string& path = FOptions.Path;
  FExact = !path.empty() && IsExactPath(path);
  if (FExact) {
    FChosenParent.Open(std::u16string_view(path).substr(0, NameStart(path)));
    FChosenKnown = FChosenParent.Identify(EncodeName(path.substr(NameStart(path))), FChosenEntry);
    std::u16string walked = path;
    if (!IsPathDelimiter(walked.back())) walked += kPathDelimiter;
    FChosen.Open(walked);
  }
  // The table text cannot change while a run lasts, so one build serves
  // every directory of it.
  FTransformer.BuildTable(FOptions.Table);
}

// Every file as it comes, every sub-directory after its own contents.
void TTreeWalk::Walk(TRunStep& step) {
  if (!FChosen.IsOpen() || !Descend(std::move(FChosen), step)) return;
  while (!FLevels.empty()) {
    TLevel& level = FLevels.back();
    if (level.Next == level.Plan.Entries.size()) {
      Ascend(step);
      continue;
    }
    const std::size_t index = level.Next++;
    const TPlannedEntry& entry = level.Plan.Entries[index];
    if (!FReport.TickAndGoOn()) {
      // The directories being walked keep their names: their contents are
      // not all offered, and the log says how far the run came.
      for (; !FLevels.empty(); FLevels.pop_back()) step.Leave(FLevels.back().Plan);
      return;
    }
    if (!entry.Listed.IsDirectory) {
      if (entry.NewName) step.Act(level.Plan, index);
      continue;
    }
    if (!FOptions.SubDir || entry.Shown.front() == u'.') continue;
    if (!FFilter.Walks(entry.Shown, FLevels.size())) {
      if (entry.NewName) step.Act(level.Plan, index);
      continue;
    }
    TDirectory child;
    if (!entry.Listed.IsLink && child.OpenChild(level.Plan.Dir, entry.Listed.Name) &&
        Descend(std::move(child), step))
      continue;
    // A link is never entered. A directory that cannot be opened or read is
    // logged as failed, since nothing in it gets renamed, rather than passed
    // over in silence. Either is still offered for renaming itself.
    if (!entry.Listed.IsLink) step.Unreadable(level.Plan, index);
    if (entry.NewName) step.Act(level.Plan, index);
  }
}

bool TTreeWalk::Descend(TDirectory child, TRunStep& step) {
  TLevel below;
  TDirectoryPlan& plan = below.Plan;
  plan.Dir = std::move(child);
  std::vector<TDirEntry> listing;
  if (!plan.Dir.ReadListing(listing)) return false;
  if (FLevels.empty()) {
    plan.Path = FOptions.Path;
  } else {
    plan.Up = &FLevels.back().Plan;
    plan.InUp = FLevels.back().Next - 1;
  }
  // The names are studied together before any is renamed: how most of them
  // were garbled tells how the rest were.
  plan.Entries.resize(listing.size());
  std::vector<TRepairInput> inputs(listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) {
    TPlannedEntry& entry = plan.Entries[i];
    entry.Listed = std::move(listing[i]);
    entry.Shown = DecodeName(entry.Listed.Name);
    inputs[i] = {entry.Shown, UndecodedBytes(entry.Listed.Name, entry.Shown)};
    entry.Undecoded = !inputs[i].Bytes.empty();
  }
  TNameRepair repair;
  repair.Study(inputs);
  for (std::size_t i = 0; i < plan.Entries.size(); ++i) {
    TPlannedEntry& entry = plan.Entries[i];
    const std::u16string* repaired = repair.Repaired(i);
    if (!inputs[i].Bytes.empty() && repaired) entry.Shown = *repaired;
    const bool isDirectory = entry.Listed.IsDirectory;
    // Sub-directories that the walk passes over are never offered.
    if (isDirectory && (!FOptions.SubDir || entry.Shown.front() == u'.')) continue;
    if (!FFilter.Offers(entry.Shown, isDirectory, FLevels.size() + 1)) continue;
    entry.NewName = NewNameOf(entry.Shown, repaired ? *repaired : entry.Shown, isDirectory);
  }
  // Deep down, the levels above let go of their handles, so that no depth
  // runs out of them.
  if (FLevels.size() > kLevelsKeptOpen) FLevels.back().Plan.Dir.Suspend();
  FLevels.push_back(std::move(below));
  step.Enter(FLevels.back().Plan);
  return true;
}

// The level's entries are all offered: back to the level above, and the
// directory just walked is acted on there. A level above that cannot be
// entered again (moved away meanwhile, or not searchable, so that its
// sub-directory's ".." leads nowhere) is logged as failed with the rest of
// its entries, and the walk goes on above it.
void TTreeWalk::Ascend(TRunStep& step) {
  step.Leave(FLevels.back().Plan);
  TLevel done = std::move(FLevels.back());
  FLevels.pop_back();
  const TDirectory* child = &done.Plan.Dir;
  while (!FLevels.empty() && !FLevels.back().Plan.Dir.IsOpen() && !Reenter(child)) {
    child = nullptr;
    step.Leave(FLevels.back().Plan);
    FLevels.pop_back();
    TLevel& up = FLevels.back();
    const TPlannedEntry& entry = up.Plan.Entries[up.Next - 1];
    FReport.Append(FReport.DirectoryOf(up.Plan), entry.Shown, lkFailed, TRenameOutcome::None,
                   entry.BytesToKeep());
  }
  done.Plan.Dir.Close();
  if (FLevels.empty() || child == nullptr) return;
  TLevel& up = FLevels.back();
  if (up.Plan.Entries[up.Next - 1].NewName) step.Act(up.Plan, up.Next - 1);
}

// The deepest level, through the sub-directory's ".." first, which costs
// one call; failing that, down again by the names from the nearest level
// still open.
bool TTreeWalk::Reenter(const TDirectory* child) {
  TDirectory& dir = FLevels.back().Plan.Dir;
  if (child && dir.Resume(*child)) return true;
  const std::size_t target = FLevels.size() - 1;
  std::size_t open = target;
  while (open > 0 && !FLevels[open - 1].Plan.Dir.IsOpen()) --open;
  if (open == 0) return false;
  TDirectory path;
  const TDirectory* at = &FLevels[open - 1].Plan.Dir;
  for (std::size_t step = open; step <= target; ++step) {
    const TDirectoryPlan& plan = FLevels[step].Plan;
    TDirectory next;
    if (!next.OpenChild(*at, plan.Up->Entries[plan.InUp].Listed.Name)) return false;
    path = std::move(next);
    at = &path;
  }
  return dir.Resume(std::move(path));
}

void TTreeWalk::OfferChosen(TRunStep& step) {
  const std::u16string& path = FOptions.Path;
  const std::size_t nameStart = NameStart(path);
  const std::u16string_view name = std::u16string_view(path).substr(nameStart);
  if (FReport.Stopped() || !FReport.TickAndGoOn()) {
    FChosenParent.Close();
    return;
  }
  // When the parent could not be opened the move fails and is logged.
  TNameRepair repair;
  repair.Study({{name, {}}});
  TChosenDirectory chosen{FChosenParent, path.substr(0, nameStart), {}};
  TPlannedEntry& entry = chosen.Entry;
  entry.Listed.Name = EncodeName(name);
  entry.Listed.IsDirectory = true;
  entry.Shown = name;
  entry.NewName = NewNameOf(name, repair.Repaired(0) ? *repair.Repaired(0) : name, true);
  TEntryInfo now;
  chosen.Replaced =
      entry.NewName && FChosenKnown &&
      (!FChosenParent.Identify(entry.Listed.Name, now) || !(now.Id == FChosenEntry.Id));
  step.ActOnChosen(chosen);
  FChosenParent.Close();
}

std::optional<TNewName> TTreeWalk::NewNameOf(std::u16string_view name, std::u16string_view meant,
                                             bool isDirectory) {
  // A chosen path may end in "." or "..": those name no entry of their own.
  if (name == u"." || name == u"..") return std::nullopt;
  TTransformResult result = FTransformer.TransformName(meant, isDirectory, FOptions);
  if (!result.Eligible || result.NewName == name) return std::nullopt;
  const TRenameOutcome refusal = NewNameRefusal(name, result.NewName);
  return TNewName{std::move(result.NewName), refusal};
}
