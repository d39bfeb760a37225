/*
 * Runs the undo with the engine's own log and observer, then takes over its counts and fault.
 */
#include "engine/RenameEngine.h"

void TRenameEngine::UndoLastRun(TUndo& undo, TRunObserver* observer) {
  Restart(observer);
  const TGivenBack back = undo.GiveBack(FLog, FObserver, [this] { return KeepWaiting(); });
  FileCount = back.FileCount;
  AdrCount = back.AdrCount;
  FJournalFault = back.Fault;
}
