#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The controls of the window that its behaviour reads or sets, by their
// names in the window's definition.
enum class TControl : std::uint8_t {
  ePath,
  eMask,
  cSubDir,
  cRenDir,
  cReplSpace,
  cNonAlphaNum,
  cRemUndr,
  cReplUndr,
  cRemSpace,
  rNoChangeName,
  rUpperName,
  rLowerName,
  rgReplChar,
  mTable,
  cUseTable,
  bOK,
  // The items of the log's pop-up menu, of which only the enabled state is
  // set.
  Nhledpejmenovn1,
  Vrtitposlednpejmenovn1,
};

enum class TAnswer : std::uint8_t { Yes, No };

// What the window's behaviour (TfValtrin) needs of a toolkit: the state of
// the controls, and the few services of the system around them. A view
// builds the controls with their places and captions, hands the user's
// actions to the handlers of TfValtrin, and otherwise decides nothing.
//
// Setting a control's state does not have to call a handler: TfValtrin runs
// the dependent handler itself after every assignment of its own. A view
// must call them for the user's changes; calling them for the program's
// changes as well does no harm, since a handler only makes the dependent
// states follow.
class IValtrinView {
 public:
  virtual ~IValtrinView() = default;

  // ePath, eMask and mTable. The memo's lines may be separated by CR LF or
  // by LF alone; the text given to it separates them by CR LF.
  virtual std::u16string Text(TControl control) const = 0;
  virtual void SetText(TControl control, std::u16string_view text) = 0;
  // Check boxes and radio buttons. Checking a radio button need not uncheck
  // the others of its group: TfValtrin sets each of them.
  virtual bool Checked(TControl control) const = 0;
  virtual void SetChecked(TControl control, bool checked) = 0;
  // rgReplChar: the selected item, -1 for none; an index outside the items
  // selects none.
  virtual int ItemIndex(TControl control) const = 0;
  virtual void SetItemIndex(TControl control, int index) = 0;
  virtual void SetEnabled(TControl control, bool enabled) = 0;
  virtual void SetFocus(TControl control) = 0;

  virtual std::u16string Caption() const = 0;
  virtual void SetCaption(std::u16string_view caption) = 0;
  // Asks the window to close, the way its close button does: the view then
  // asks FormCloseQuery.
  virtual void Close() = 0;

  // The hourglass over the whole program, or the normal cursor again.
  virtual void SetBusyCursor(bool busy) = 0;
  // A modal box owned by the window, with an OK button only and no icon.
  // Line breaks in the text are single CR characters.
  virtual void ShowMessage(std::u16string_view caption, std::u16string_view text) = 0;
  // A modal question in the same form, with the buttons "Ano" and "Ne" in
  // Czech whatever the system's language, `preset` the default (Enter).
  // True when the user answered "Ano".
  virtual bool AskYesNo(std::u16string_view caption, std::u16string_view text, TAnswer preset) = 0;
  // What the system refused beyond a single rename, in its own words and
  // its own narrow encoding, as the application's error box shows it.
  virtual void ShowError(std::string_view systemMessage) = 0;
  // An error the window words itself, in the same box.
  virtual void ShowErrorText(std::u16string_view text) = 0;
  // The system's folder browser, opened at `start`; the folder the user
  // confirmed, or nothing when they cancelled.
  virtual std::optional<std::u16string> BrowseForFolder(std::u16string_view start) = 0;
  // Asks the shell to open a mail or web address.
  virtual void OpenLink(std::u16string_view address) = 0;
  // Replaces what the clipboard holds with this text.
  virtual void SetClipboardText(std::u16string_view text) = 0;

  // During a run, on the window's own thread. The log has been emptied:
  virtual void LogCleared() = 0;
  // The log has gained rows since the last call: show them.
  virtual void ShowNewLogRows() = 0;
  // Lets the pending messages through (painting, timers, the system's
  // requests). Of the user's input only a press of Esc and a click on
  // Storno get through, both as bCancelClick, which stops the run; any
  // other input made during the run is dropped.
  virtual void PumpMessages() = 0;
};
