#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RenameEngine.h"
#include "ui/window/ValtrinView.h"

class TRunPump;

// fValtrin, the program's one window, as its behaviour: what each control
// means, which options take which others out of play, loading and saving
// the settings, and the rename run with its report. The controls themselves
// belong to a view of the toolkit in use, which hands the user's actions to
// the handlers below.
class TfValtrin {
 public:
  // The view must outlive the window's behaviour; nothing of it is used
  // before FormCreate.
  explicit TfValtrin(IValtrinView& view);

  // Once the view's controls exist: puts the initial state into them,
  // appends the version to the caption, and loads the settings.
  void FormCreate();

  // The program's arguments, after FormCreate: when they are one directory,
  // ePath shows it in place of the stored path. Anything else, or more than
  // one, is ignored. Nothing runs by itself.
  void ProgramArguments(const std::vector<std::u16string>& arguments);
  // Paths dragged from the file manager over the window: whether dropping
  // them would be taken, which it is when they are one directory and no run
  // is going on.
  bool FormDragOver(const std::vector<std::u16string>& paths) const;
  // Paths dropped onto the window: ePath takes one directory; anything else
  // changes nothing. True when the drop was taken.
  bool FormDragDrop(const std::vector<std::u16string>& paths);

  void ePathChange();
  void Button1Click();
  void cReplSpaceClick();
  void cReplUndrClick();
  void bOKClick();
  void bCancelClick();
  // Every way of closing the window asks here first; true lets it close.
  // Saves the settings, except while a run goes on, which keeps the window
  // open.
  bool FormCloseQuery();
  void lAuthorClick();
  void lWebClick();
  void Koprovatlogdoschrnky1Click();
  // The log's pop-up menu is about to open: its items' states follow the
  // journal, which another instance of the program may have changed.
  void PopupMenuPopup();
  // Fills the log with what a run with the settings of the controls would
  // do, moving nothing.
  void Nhledpejmenovn1Click();
  // Asks, then gives the entries renamed by the last run their old names
  // back.
  void Vrtitposlednpejmenovn1Click();

  // The program ends without the window having closed (the session ends
  // during a run, or the application quits): saves the settings, unless a
  // close has saved them already.
  void ProgramEnding();

  // The settings of a run as the controls show them.
  TRenameOptions Options() const;
  const TRenameLog& Log() const { return FEngine.Log(); }
  bool Running() const { return FRunning; }

 private:
  void ShowOptions(const TRenameOptions& options);
  void LoadSettings();
  void SaveSettings();
  void SetChecked(TControl control, bool checked);
  bool TakeDirectory(const std::vector<std::u16string>& paths);
  // Reads what undo would give back (FUndo), enables its menu item, and
  // tells of a journal set aside; `why` tells any other reason for nothing.
  std::optional<TLastRun> ShowUndoState(TStateFault* why = nullptr);
  // Tells the user of a journal set aside (TooLarge, Damaged); false for
  // any other `why`.
  bool TellSetAside(TStateFault why);
  void ShowSummary(std::u16string_view heading, std::u16string_view more = {});
  bool RunInWindow(const std::function<void(TRunPump&)>& work);

  IValtrinView& FView;
  TRenameEngine FEngine;
  // Read for the menu and the question, it gives back what was asked about.
  TUndo FUndo;
  bool FRunning = false;        // a run, a preview or an undo is going on: no close
  bool FSettingsSaved = false;  // saved by a close, not to be saved again at the end
};

// The text of the box that reports a run or an undo: the heading, then the
// counts.
std::u16string RunSummary(std::u16string_view heading, int fileCount, int adrCount);
