#include "RenameEngine.h"

#include "PathDelimiter.h"

TInexactPath::TInexactPath()
    : std::runtime_error(
          "Zvolenou cestu nelze zapsat přesně: znak \uFFFD v ní může stát za bajt mimo UTF-8 "
          "i sám za sebe. Nic nebylo přejmenováno; zvolte složku o úroveň výš.") {}

void TRenameEngine::RunRename(const TRenameOptions& options, TRunObserver* observer) {
  WalkTree(options, observer);
  OfferChosenDirectory();
}

void TRenameEngine::WalkTree(const TRenameOptions& options, TRunObserver* observer) {
  FOptions = options;
  Restart(observer);
  // The table text cannot change while a run lasts, so one build serves
  // every directory of it.
  FTransformer.BuildTable(FOptions.Table);

  // An empty path would become "/" and walk the whole file system; the
  // window never starts a run without a path.
  if (FOptions.Path.empty()) return;
  // A run walks the very directory the user chose or none: an approximation
  // could be a sibling, which would then be renamed instead.
  if (!IsExactPath(FOptions.Path)) throw TInexactPath();
  FDir = FOptions.Path;
  if (!IsPathDelimiter(FDir.back())) FDir += kPathDelimiter;
  BeginJournal();
  if (FStopped) return;
  TDirectory dir;
  if (dir.Open(FDir) && Descend(std::move(dir))) Walk();
}

void TRenameEngine::OfferChosenDirectory() {
  const std::u16string& path = FOptions.Path;
  const std::size_t slash = path.find_last_of(kPathDelimiters);
  const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  FDir.assign(path, 0, nameStart);
  const std::u16string_view name = std::u16string_view(path).substr(nameStart);
  if (FStopped || !TickAndGoOn()) {
    FJournal.End();
    return;
  }

  TDirectory parent;
  parent.Open(FDir);  // when it cannot be opened the move fails and is logged
  TNativeName nativeName = EncodeName(name);
  TNameRepair repair;
  repair.Study({{name, {}}});
  const std::optional<std::u16string> newName =
      NewNameOf(name, repair.Repaired(0) ? *repair.Repaired(0) : name, true);
  PlanChosenDirectory(parent, nativeName, name, newName);
  RenameItem(parent, nativeName, name, newName, true);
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
