#pragma once

#include <chrono>
#include <optional>

#include "engine/RunJournal.h"
#include "engine/RunReport.h"
#include "platform/StateFile.h"

// What undoing the last run would give back: the entries its journal holds
// as renamed, and when the run began.
struct TLastRun {
  int FileCount = 0;
  int AdrCount = 0;
  std::chrono::system_clock::time_point When;

  bool operator==(const TLastRun&) const = default;
};

// The undo of the last run, reading its journal once: Read tells what would
// be given back, so that the user can be asked, and GiveBack gives back
// that very run from the same reading. Another copy of the program may run
// or undo in between: GiveBack, holding the journal's lock, acts on what
// Read read only where the journal is still the same file written no
// further, and otherwise reads it again and gives back nothing unless it
// holds the run Read told of.
class TUndo {
 public:
  // The last run that can be undone, or nothing when the journal is missing
  // or holds nothing to give back; `why` then tells what kept it. A journal
  // that did not end (its run lost it midway, with the disk full) is settled
  // first, so that what is told is what undo would give back; not while
  // another copy runs. The journal is read again only where it changed
  // since the last Read.
  std::optional<TLastRun> Read(TStateFault* why = nullptr);

  // Gives the entries renamed by the last run (as its journal records it,
  // also from before the program was started again) their old names back,
  // in reverse order and never replacing anything. `report`'s log holds
  // each entry given back, under its current full path, and each that could
  // not be, as failed; its counts count what was given back, and its
  // journal fault tells why nothing was. Waits while another copy holds the
  // journal, until the report's observer asks for a stop. After a Read,
  // gives back nothing where the last run is no longer the one Read told of
  // (Changed); without one since the last GiveBack, the last run as it is
  // found. Spent where it found all given back already and the journal
  // cannot be removed.
  void GiveBack(TRunReport& report);

 private:
  // The journal to give back, the lock held: the one read where the file
  // is as it was, otherwise read again. Nothing, and Changed, where `read`
  // and the run it holds is not the one Read told of.
  std::optional<TJournal> TakeJournal(bool read, TStateFault& why);

  // The journal as last read, settled where it could be, the file as it was
  // then, and what Read told of it.
  std::optional<TJournal> FJournal;
  TStateStamp FStamp;
  std::optional<TLastRun> FTold;
  bool FRead = false;
};

// The last run that can be undone, read once (TUndo::Read).
std::optional<TLastRun> LastRunToUndo(TStateFault* why = nullptr);
