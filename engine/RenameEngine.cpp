#include "engine/RenameEngine.h"

#include "platform/PathDelimiter.h"

void TRenameEngine::RunRename(const TRenameOptions& options, TRunObserver* observer) {
  WalkTree(options, observer);
  OfferChosenDirectory();
}

namespace {

// Where the chosen directory's own name begins in its path.
std::size_t NameStart(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(kPathDelimiters);
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

}  // namespace

void TRenameEngine::WalkTree(const TRenameOptions& options, TRunObserver* observer) {
  FOptions = options;
  // An empty path would become "/" and walk the whole file system; the
  // window never starts a run without a path. A run walks the very
  // directory the user chose or none: an approximation could be a sibling,
  // which would then be renamed instead.
  const bool chosen = !FOptions.Path.empty() && IsExactPath(FOptions.Path);
  TDirectory dir;
  if (chosen) OpenChosenDirectory(dir);
  Restart(observer);
  // The table text cannot change while a run lasts, so one build serves
  // every directory of it.
  FTransformer.BuildTable(FOptions.Table);
  FFilter = TNameFilter(FOptions.Filter);

  if (FOptions.Path.empty()) return;
  if (!chosen) throw TInexactPath();
  FDir = FOptions.Path;
  if (!IsPathDelimiter(FDir.back())) FDir += kPathDelimiter;
  BeginJournal();
  if (FStopped) return;
  if (dir.IsOpen() && Descend(std::move(dir))) Walk();
}

// The run acts on what the chosen path names as it begins, and on nothing
// else: the chosen directory and its parent are opened by the path once,
// first of all, and held; everything else is reached from them, never by a
// path again. Whoever may change a directory on the path (swap it for a
// link, move it) cannot then make the run rename anything elsewhere.
void TRenameEngine::OpenChosenDirectory(TDirectory& dir) {
  const std::u16string& path = FOptions.Path;
  FChosenParent.Open(std::u16string_view(path).substr(0, NameStart(path)));
  FChosenKnown = FChosenParent.Identify(EncodeName(path.substr(NameStart(path))), FChosenEntry);
  std::u16string walked = path;
  if (!IsPathDelimiter(walked.back())) walked += kPathDelimiter;
  dir.Open(walked);
}

void TRenameEngine::OfferChosenDirectory() {
  const std::u16string& path = FOptions.Path;
  const std::size_t nameStart = NameStart(path);
  FDir.assign(path, 0, nameStart);
  const std::u16string_view name = std::u16string_view(path).substr(nameStart);
  if (FStopped || !TickAndGoOn()) {
    FChosenParent.Close();
    FJournal.End();
    return;
  }

  // When the parent could not be opened the move fails and is logged.
  const TDirectory& parent = FChosenParent;
  TNativeName nativeName = EncodeName(name);
  TNameRepair repair;
  repair.Study({{name, {}}});
  const std::optional<TNewName> newName =
      NewNameOf(name, repair.Repaired(0) ? *repair.Repaired(0) : name, true);
  TEntryInfo now;
  if (newName && FChosenKnown &&
      (!parent.Identify(nativeName, now) || !(now.Id == FChosenEntry.Id))) {
    // Another entry bears the chosen name now, or none does: the place has
    // changed since the run began, and nothing there is renamed.
    AppendLog(name, lkFailed);
  } else {
    PlanChosenDirectory(parent, nativeName, newName);
    RenameItem(parent, nativeName, name, newName, true);
  }
  FChosenParent.Close();
  FJournal.End();
}

// The observer's Tick is where a window takes in the user's Esc, so a stop
// asked for there is honoured before the entry it announced is touched.
bool TRenameEngine::TickAndGoOn() {
  if (FObserver) FObserver->Tick();
  if (FStopRequested) FStopped = true;
  return !FStopped;
}

bool TRenameEngine::KeepWaiting() {
  if (FObserver) FObserver->Tick();
  return !FStopRequested;
}

// A run, a preview and an undo each start with an empty log, no counts, and
// no stop asked for.
void TRenameEngine::Restart(TRunObserver* observer) {
  FObserver = observer;
  FLog.Clear();
  AdrCount = 0;
  FileCount = 0;
  FStopRequested = false;
  FStopped = false;
  FJournalFault = TStateFault::None;
  if (FObserver) FObserver->LogCleared();
}
