#include "ui/window/uValtrin.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/RunJournal.h"
#include "platform/Directory.h"
#include "settings/Settings.h"
#include "ui/window/AppVersion.h"
#include "ui/window/BusyCursor.h"
#include "ui/window/CzechText.h"
#include "ui/window/Links.h"
#include "ui/window/LogList.h"
#include "ui/window/MemoLines.h"
#include "ui/window/OutcomeText.h"
#include "ui/window/RunPump.h"
#include "ui/window/StateFaultText.h"

namespace {

constexpr char16_t kSummaryCaption[] = u"Výsledek přejmenování";
constexpr char16_t kUndoCaption[] = u"Vrátit poslední přejmenování";

std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// Set for as long as the object lives, an exception's way out included.
class TRunningFlag {
 public:
  explicit TRunningFlag(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TRunningFlag() { FFlag = false; }
  TRunningFlag(const TRunningFlag&) = delete;
  TRunningFlag& operator=(const TRunningFlag&) = delete;

 private:
  bool& FFlag;
};

// One path, naming a directory that a run could open: what a file manager
// hands over for a folder. An empty path would be the current directory.
bool IsOneDirectory(const std::vector<std::u16string>& paths) {
  TDirectory directory;
  return paths.size() == 1 && !paths.front().empty() && directory.Open(paths.front());
}

}  // namespace

TfValtrin::TfValtrin(IValtrinView& view) : FView(view) {}

// The controls start out as on a first start (the underscore selected as
// the replacement character among them), so that a value the store lacks
// shows its default.
void TfValtrin::FormCreate() {
  // A run killed midway (a frozen program ended, a stick pulled) is settled
  // before anything is offered, so that undo finds it whole.
  const TStateFault recovered = RecoverInterruptedRun();
  FView.SetCaption(FView.Caption() + u"  " + GetAppVersion());
  ShowOptions(TRenameOptions::Defaults());
  LoadSettings();
  TellSetAside(recovered);
  ShowUndoState();
}

TRenameOptions TfValtrin::Options() const {
  TRenameOptions options;
  options.Path = FView.Text(TControl::ePath);
  options.Masks = FView.Text(TControl::eMask);
  options.SubDir = FView.Checked(TControl::cSubDir);
  options.RenameDir = FView.Checked(TControl::cRenDir);
  options.ReplaceSpace = FView.Checked(TControl::cReplSpace);
  options.NonAlphaNum = FView.Checked(TControl::cNonAlphaNum);
  options.RemoveUnderline = FView.Checked(TControl::cRemUndr);
  options.ReplaceUnderline = FView.Checked(TControl::cReplUndr);
  options.RemoveSpace = FView.Checked(TControl::cRemSpace);
  options.ToUpperCase = FView.Checked(TControl::rUpperName);
  options.ToLowerCase = FView.Checked(TControl::rLowerName);
  options.ReplaceChar = FView.ItemIndex(TControl::rgReplChar);
  options.UseTable = FView.Checked(TControl::cUseTable);
  options.Table = MemoLines(FView.Text(TControl::mTable));
  return options;
}

// Every value goes into its control as the user would set it, in the order
// the values are stored, so that the dependent states follow as they go.
void TfValtrin::ShowOptions(const TRenameOptions& options) {
  FView.SetText(TControl::ePath, options.Path);
  ePathChange();
  FView.SetText(TControl::eMask, options.Masks);
  SetChecked(TControl::cSubDir, options.SubDir);
  SetChecked(TControl::cRenDir, options.RenameDir);
  SetChecked(TControl::cReplSpace, options.ReplaceSpace);
  SetChecked(TControl::cRemSpace, options.RemoveSpace);
  SetChecked(TControl::cReplUndr, options.ReplaceUnderline);
  SetChecked(TControl::cRemUndr, options.RemoveUnderline);
  // One case button is checked; both stored as set leaves lower case, as
  // checking one after the other would.
  const TControl letterCase = options.ToLowerCase   ? TControl::rLowerName
                              : options.ToUpperCase ? TControl::rUpperName
                                                    : TControl::rNoChangeName;
  SetChecked(letterCase, true);
  for (TControl other : {TControl::rNoChangeName, TControl::rUpperName, TControl::rLowerName})
    if (other != letterCase) SetChecked(other, false);
  SetChecked(TControl::cNonAlphaNum, options.NonAlphaNum);
  FView.SetItemIndex(TControl::rgReplChar, std::clamp(options.ReplaceChar, -1, 1));
  SetChecked(TControl::cUseTable, options.UseTable);
  FView.SetText(TControl::mTable, MemoText(options.Table));
}

void TfValtrin::SetChecked(TControl control, bool checked) {
  FView.SetChecked(control, checked);
  if (control == TControl::cReplSpace) cReplSpaceClick();
  if (control == TControl::cReplUndr) cReplUndrClick();
}

void TfValtrin::LoadSettings() {
  TRenameOptions stored = Options();
  if (::LoadSettings(stored)) ShowOptions(stored);
}

void TfValtrin::SaveSettings() {
  ::SaveSettings(Options());
  FSettingsSaved = true;
}

void TfValtrin::ProgramArguments(const std::vector<std::u16string>& arguments) {
  TakeDirectory(arguments);
}

// A run holds the window's controls as the user's input does.
bool TfValtrin::FormDragOver(const std::vector<std::u16string>& paths) const {
  return !FRunning && IsOneDirectory(paths);
}

bool TfValtrin::FormDragDrop(const std::vector<std::u16string>& paths) {
  return !FRunning && TakeDirectory(paths);
}

bool TfValtrin::TakeDirectory(const std::vector<std::u16string>& paths) {
  if (!IsOneDirectory(paths)) return false;
  FView.SetText(TControl::ePath, paths.front());
  ePathChange();
  return true;
}

// A preview, like a run, needs a directory.
void TfValtrin::ePathChange() {
  const bool hasPath = !FView.Text(TControl::ePath).empty();
  FView.SetEnabled(TControl::bOK, hasPath);
  FView.SetEnabled(TControl::Nhledpejmenovn1, hasPath);
}

void TfValtrin::Button1Click() {
  if (const auto chosen = FView.BrowseForFolder(FView.Text(TControl::ePath))) {
    FView.SetText(TControl::ePath, *chosen);
    ePathChange();
  }
  FView.SetFocus(TControl::cSubDir);
}

void TfValtrin::cReplSpaceClick() {
  const bool free = !FView.Checked(TControl::cReplSpace);
  FView.SetEnabled(TControl::cRemSpace, free);
  FView.SetEnabled(TControl::cReplUndr, free);
}

void TfValtrin::cReplUndrClick() {
  const bool free = !FView.Checked(TControl::cReplUndr);
  FView.SetEnabled(TControl::cRemUndr, free);
  FView.SetEnabled(TControl::cReplSpace, free);
}

// Everything a run of the window shares with a preview and an undo: the
// window held (no close, no second run), the pump, and what the system
// refused beyond a single entry shown as the application's error box. False
// when the work ended that way.
bool TfValtrin::RunInWindow(const std::function<void(TRunPump&)>& work) {
  TRunPump pump(FView);
  try {
    const TRunningFlag running(FRunning);
    work(pump);
  } catch (const TInexactPath&) {
    pump.Finish();
    FView.ShowErrorText(InexactPathText());
    return false;
  } catch (const std::exception& error) {
    pump.Finish();
    FView.ShowError(error.what());
    return false;
  }
  pump.Finish();
  return true;
}

void TfValtrin::bOKClick() {
  // Of the user's input only Esc and Storno get through during a run, but a
  // view's own shortcut might still come here.
  if (FRunning) return;
  const TRenameOptions options = Options();
  bool asked = false;
  // The chosen directory is offered while the run still holds the window:
  // the pump may let a close request through there too.
  const bool finished = RunInWindow([&](TRunPump& pump) {
    {
      const TBusyCursor busy(FView);
      FEngine.WalkTree(options, &pump);
    }
    FEngine.OfferChosenDirectory();
    asked = pump.AskedWithoutUndo();
  });
  // Even a run that the system cut short may have renamed entries.
  ShowUndoState();
  if (!finished) return;
  // A journal lost midway stopped the run: the user did not see it coming.
  // One that could not be begun was asked about, and a wait for another
  // copy ends only at the user's own Storno.
  std::u16string lost;
  if (FEngine.JournalFault() == TStateFault::Failed && !asked)
    lost = u"\r\r" + StateFaultText(FEngine.JournalFault()) +
           u"\rPřejmenování se proto zastavilo; vše přejmenované lze vrátit.";
  ShowSummary(FEngine.Stopped() ? u"Přejmenování přerušeno:" : u"Přejmenováno:", lost);
}

void TfValtrin::Nhledpejmenovn1Click() {
  if (FRunning || FView.Text(TControl::ePath).empty()) return;
  const TRenameOptions options = Options();
  RunInWindow([&](TRunPump& pump) {
    const TBusyCursor busy(FView);
    FEngine.RunPreview(options, &pump);
  });
}

void TfValtrin::Vrtitposlednpejmenovn1Click() {
  if (FRunning) return;
  TStateFault why = TStateFault::None;
  const std::optional<TLastRun> last = ShowUndoState(&why);
  if (!last) {
    if (why != TStateFault::None && why != TStateFault::Missing)
      FView.ShowMessage(kUndoCaption,
                        StateFaultText(why) + u"\r\rPoslední přejmenování nelze vrátit.");
    return;
  }
  const std::u16string question =
      u"Vrátit přejmenování z " + CzechDateTime(last->When) + u"?\r\r" +
      RunSummary(u"Původní jména dostane zpět:", last->FileCount, last->AdrCount);
  if (!FView.AskYesNo(kUndoCaption, question, TAnswer::Yes)) return;
  const bool finished = RunInWindow([&](TRunPump& pump) {
    const TBusyCursor busy(FView);
    FEngine.UndoLastRun(FUndo, &pump);
  });
  ShowUndoState();
  if (!finished) return;
  if (FEngine.JournalFault() == TStateFault::None)
    ShowSummary(u"Vráceno:");
  else
    FView.ShowMessage(kUndoCaption,
                      StateFaultText(FEngine.JournalFault()) + u"\r\rNic nebylo vráceno.");
}

void TfValtrin::PopupMenuPopup() {
  if (!FRunning) ShowUndoState();
}

void TfValtrin::ShowSummary(std::u16string_view heading, std::u16string_view more) {
  FView.ShowMessage(kSummaryCaption, RunSummary(heading, FEngine.FileCount(), FEngine.AdrCount()) +
                                         std::u16string(more));
}

// A journal set aside is told of once: the next look finds none.
std::optional<TLastRun> TfValtrin::ShowUndoState(TStateFault* why) {
  TStateFault fault = TStateFault::None;
  const std::optional<TLastRun> last = FUndo.Read(&fault);
  FView.SetEnabled(TControl::Vrtitposlednpejmenovn1, last.has_value());
  if (TellSetAside(fault)) fault = TStateFault::None;
  if (why) *why = fault;
  return last;
}

bool TfValtrin::TellSetAside(TStateFault why) {
  if (why != TStateFault::TooLarge && why != TStateFault::Damaged) return false;
  FView.ShowMessage(kUndoCaption, StateFaultText(why) + u"\r\rPoslední přejmenování nelze vrátit.");
  return true;
}

std::u16string RunSummary(std::u16string_view heading, int fileCount, int adrCount) {
  return std::u16string(heading) + u"\r\r" + Number(fileCount) + u" souborů\r" + Number(adrCount) +
         u" adresářů";
}

// Esc and Storno are the only input that reaches the window during a run:
// they stop a run or a preview after the entry at hand. An undo goes on to
// its end, which the engine's undo does not offer to stop, once it no
// longer waits for another copy of the program.
void TfValtrin::bCancelClick() {
  if (FRunning)
    FEngine.RequestStop();
  else
    FView.Close();
}

bool TfValtrin::FormCloseQuery() {
  if (FRunning) return false;
  SaveSettings();
  return true;
}

void TfValtrin::ProgramEnding() {
  if (!FSettingsSaved) SaveSettings();
}

void TfValtrin::lAuthorClick() {
  FView.OpenLink(std::u16string(u"MailTo:") + Links::kSupportAddress + Links::kMailSubject);
}

void TfValtrin::lWebClick() { FView.OpenLink(Links::kWebAddress); }

void TfValtrin::Koprovatlogdoschrnky1Click() {
  FView.SetClipboardText(LogClipboardText(FEngine.Log()));
}
