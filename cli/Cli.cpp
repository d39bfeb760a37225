/*
 * Carries out one command line and turns its outcome into an exit code. RunCli parses the
 * arguments and passes control to Undo or Run, which settle what must be settled beforehand and
 * then let the engine work. While it works, the engine calls TCliObserver, which writes each new
 * log row and polls for a stop signal. Rows go to stdout; progress, messages and the summary go to
 * stderr, so piped rows stay free of them. The output is finished before a closing message, so
 * that the two do not mix on a terminal.
 */
#include "cli/Cli.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Progress.h"
#include "cli/ReasonText.h"
#include "cli/RowWriter.h"
#include "engine/RenameEngine.h"
#include "engine/RunJournal.h"
#include "platform/Directory.h"
#include "platform/PathDelimiter.h"
#include "text/TextHelpers.h"

namespace {

// Hands the run's rows to the output as they come, shows the progress, and
// turns a stop signal into the engine's stop, which Tick is the place for.
class TCliObserver : public TRunObserver {
 public:
  // Null rows mean quiet and null progress means none is shown. The engine and both pointers are
  // borrowed and must outlive the observer, so the callers declare it last.
  TCliObserver(TRenameEngine& engine, TRowWriter* rows, TProgress* progress)
      : FEngine(engine),
        FRows(rows),
        FProgress(progress),
        FRowsOnTerminal(rows != nullptr && IsTerminal(stdout)) {}
  void LogCleared() override {}
  // The index points into the engine's own log, so the row is read from there at once rather than
  // passed along.
  void LogAppended(std::size_t index) override {
    if (!FRows) return;
    // A row on the terminal of the progress takes the progress's line.
    if (FProgress && FRowsOnTerminal) FProgress->Finish();
    FRows->Write(FEngine.Log(), index);
  }
  void Tick() override {
    if (StopSignalled()) FEngine.RequestStop();
    if (FProgress) FProgress->Tick();
  }

 private:
  TRenameEngine& FEngine;
  TRowWriter* FRows;
  TProgress* FProgress;
  bool FRowsOnTerminal;
};

void Tell(const std::string& message) {
  std::fprintf(stderr, "valtrin-cli: %s\n", message.c_str());
}

// A journal that a killed run left unreadable is set aside; the user hears
// of it once, as in the window.
void SettleKilledRun(const TSay& say) {
  // Only these two outcomes are reported here; any other result passes silently and the command
  // goes on.
  const TStateFault recovered = RecoverInterruptedRun();
  if (recovered == TStateFault::TooLarge || recovered == TStateFault::Damaged)
    Tell(StateFaultWords(say, recovered) + " " +
         say("The last rename cannot be undone.", "Poslední přejmenování nelze vrátit."));
}

// Counted from the log's rows, since the exit code needs the number even when quiet suppresses the
// summary.
std::size_t Failures(const TRenameLog& log) {
  std::size_t failures = 0;
  for (std::size_t i = 0; i < log.Count(); ++i) failures += log.Kind(i) == lkFailed;
  return failures;
}

void Summarize(const TSay& say, const std::string& heading, const TRenameEngine& engine,
               std::size_t failures) {
  std::string line = heading + ": " + std::to_string(engine.FileCount) +
                     say(" files, ", " souborů, ") + std::to_string(engine.AdrCount) +
                     say(" directories", " adresářů");
  if (failures != 0) line += say("; failed: ", "; nepodařilo se: ") + std::to_string(failures);
  std::fprintf(stderr, "%s\n", line.c_str());
}

struct TOutput {
  TOutput(const TCommandLine& command, const TSay& say)
      : Rows(stdout, say, command.Json, command.Null) {
    // Progress exists only when stderr is a terminal, so a redirected stderr does not collect it.
    if (!command.Quiet && IsTerminal(stderr)) Progress.emplace(stderr, say);
  }
  // Everything written; false, having said so, where the output failed.
  bool Finish(const TSay& say) {
    if (Progress) Progress->Finish();
    // Flush comes after the progress is finished and directly before errno is read; a call between
    // them could overwrite the reason for the failure.
    if (Rows.Flush()) return true;
    // A reader that has read enough (head) is no fault.
    if (errno == EPIPE) return true;
    Tell(say("the rows could not all be written", "řádky nešlo všechny zapsat"));
    return false;
  }
  TRowWriter Rows;
  std::optional<TProgress> Progress;
};

int Undo(const TCommandLine& command, const TSay& say) {
  SettleKilledRun(say);
  TStateFault why = TStateFault::None;
  // Asked before an engine is made, so that having nothing to undo ends here with a reason. A
  // reason left at None is written as a Missing row and worded as no last rename.
  if (!LastRunToUndo(&why)) {
    if (!command.Quiet) {
      TRowWriter rows(stdout, say, command.Json, command.Null);
      rows.WriteJournalFault(why == TStateFault::None ? TStateFault::Missing : why);
    }
    Tell(why == TStateFault::None || why == TStateFault::Missing
             ? say("There is no last rename to undo.", "Není co vrátit.")
             : StateFaultWords(say, why) + " " +
                   say("The last rename cannot be undone.", "Poslední přejmenování nelze vrátit."));
    return kExitNoJournal;
  }
  TRenameEngine engine;
  TOutput output(command, say);
  TCliObserver observer(engine, command.Quiet ? nullptr : &output.Rows,
                        output.Progress ? &*output.Progress : nullptr);
  try {
    engine.UndoLastRun(&observer);
  } catch (const std::exception& error) {
    output.Finish(say);
    Tell(error.what());
    return kExitNoJournal;
  }
  output.Finish(say);
  const TStateFault fault = engine.JournalFault();
  // Busy together with a stop signal counts as the user's stop, so it gets the stopped exit code
  // and no journal message.
  if (fault == TStateFault::Busy && StopSignalled()) return kExitStopped;
  if (fault != TStateFault::None) {
    if (!command.Quiet) output.Rows.WriteJournalFault(fault);
    // Finished a second time because the fault row was written after the first flush.
    output.Finish(say);
    Tell(StateFaultWords(say, fault) + " " + say("Nothing was given back.", "Nic nebylo vráceno."));
    return kExitNoJournal;
  }
  const std::size_t failures = Failures(engine.Log());
  if (!command.Quiet) Summarize(say, say("Given back", "Vráceno"), engine, failures);
  // A partly successful undo is still told apart from a full one: a single failed row is enough to
  // change the exit code.
  return failures == 0 ? kExitDone : kExitSomeFailed;
}

int Run(const TCommandLine& command, const TSay& say) {
  const bool apply = command.Mode == TCliMode::Apply;
  const std::string shown = Utf16ToUtf8(command.Options.Path);
  // Checked before the directory is opened, so that an inexact path gets its own wording and not
  // the one for a directory that cannot be opened.
  if (!IsExactPath(command.Options.Path)) {
    Tell(shown + ": " + InexactPathWords(say));
    return kExitUsage;
  }
  TDirectory directory;
  // Opened only as a test and closed again below, so that a wrong directory is a usage error
  // before the journal is settled or a run begins.
  if (!directory.Open(command.Options.Path + kPathDelimiter)) {
    Tell(shown + ": " +
         say("not a directory that can be opened", "není složka, kterou lze otevřít"));
    return kExitUsage;
  }
  directory.Close();
  // Only a run that renames settles an earlier killed run; a preview skips this step.
  if (apply) SettleKilledRun(say);

  TRenameEngine engine;
  TOutput output(command, say);
  TCliObserver observer(engine, command.Quiet ? nullptr : &output.Rows,
                        output.Progress ? &*output.Progress : nullptr);
  try {
    if (apply)
      engine.RunRename(command.Options, &observer);
    else
      engine.RunPreview(command.Options, &observer);
  } catch (const TInexactPath&) {
    // The engine may still find the path inexact after the check above. This handler stands before
    // the general one so that the user gets the same words in both cases.
    output.Finish(say);
    Tell(shown + ": " + InexactPathWords(say));
    return kExitUsage;
  } catch (const std::exception& error) {
    output.Finish(say);
    Tell(shown + ": " + error.what());
    return kExitUsage;
  }
  output.Finish(say);

  const TStateFault fault = engine.JournalFault();
  // Journal faults matter only when applying; a preview goes straight on to its summary. Busy with
  // a stop signal is the user's stop, as in Undo.
  if (apply && fault == TStateFault::Busy && StopSignalled()) return kExitStopped;
  if (apply && fault != TStateFault::None) {
    if (!command.Quiet) output.Rows.WriteJournalFault(fault);
    output.Finish(say);
    // Failed is the one fault that can come after some renames, so its message promises an undo;
    // with the others nothing was renamed. Both end with the same exit code.
    Tell(StateFaultWords(say, fault) + " " +
         (fault == TStateFault::Failed
              ? say("The rename stopped; everything renamed can be undone.",
                    "Přejmenování se proto zastavilo; vše přejmenované lze vrátit.")
              : say("Nothing was renamed.", "Nic nebylo přejmenováno.")));
    return kExitNoJournal;
  }
  const std::size_t failures = Failures(engine.Log());
  const bool stopped = engine.Stopped();
  if (!command.Quiet) {
    const std::string heading = apply ? (stopped ? say("Renaming stopped", "Přejmenování přerušeno")
                                                 : say("Renamed", "Přejmenováno"))
                                      : (stopped ? say("Preview stopped", "Náhled přerušen")
                                                 : say("Would rename", "Přejmenovalo by se"));
    Summarize(say, heading, engine, failures);
  }
  // Stopping outranks failures: a stopped run with failed rows returns the stopped code, and its
  // failures appear only in the rows and the summary.
  if (stopped) return kExitStopped;
  return failures == 0 ? kExitDone : kExitSomeFailed;
}

}  // namespace

int RunCli(const std::vector<TNativeName>& args) {
  // The language is settled before parsing because the parser's error messages are already worded
  // in it.
  const TSay say(LanguageOfLocale());
  TCommandLine command;
  std::string error;
  if (!ParseCommandLine(args, say, command, error)) {
    Tell(error);
    std::fprintf(stderr, "%s\n",
                 say("Try 'valtrin-cli --help'.", "Nápověda: valtrin-cli --help").c_str());
    return kExitUsage;
  }
  switch (command.Mode) {
    case TCliMode::Help:
      std::fputs(HelpText(say).c_str(), stdout);
      return kExitDone;
    case TCliMode::Version:
      std::printf("valtrin-cli %s\n", VALTRIN_VERSION);
      return kExitDone;
    case TCliMode::Undo:
      CatchStopSignals();
      return Undo(command, say);
    case TCliMode::Preview:
    case TCliMode::Apply:
      break;
  }
  // Signals are caught only for the modes that do work, and before that work starts, so that an
  // early stop is seen at the observer's next Tick. Help and version leave them alone.
  CatchStopSignals();
  return Run(command, say);
}
