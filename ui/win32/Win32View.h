#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "ui/win32/Win32LogListBox.h"
#include "ui/win32/WindowLayout.h"
#include "ui/window/ValtrinView.h"
#include "ui/window/uValtrin.h"

// fValtrin made of the system's own controls: a dialog-like top-level
// window whose controls sit where the window's definition puts them, scaled
// to the screen's dots per inch. The behaviour is TfValtrin's; this class
// only builds the controls, keeps them painted, and hands the user's
// actions to TfValtrin's handlers.
class TWin32View final : public IValtrinView {
 public:
  TWin32View();
  ~TWin32View() override;
  TWin32View(const TWin32View&) = delete;
  TWin32View& operator=(const TWin32View&) = delete;

  // Builds the window and its controls and runs FormCreate, which loads the
  // settings; shows the window centred on the desktop when asked. The
  // layout is scaled from 96 dots per inch to `dpi`, the screen's when 0.
  // False when the system would not create the window.
  bool Create(bool show, int dpi = 0);
  // Until the window has closed.
  bool IsOpen() const { return FHandle && IsWindow(FHandle); }
  HWND Handle() const { return FHandle; }
  HWND Control(TControlId id) const { return GetDlgItem(FHandle, id); }
  TfValtrin& Form() { return FForm; }

  // What the message loop does with a message before it is dispatched: the
  // shortcuts of the log's pop-up menu, and the dialog keys (Tab, Enter,
  // Esc, arrows, Alt with a letter). True when the message has been handled
  // here.
  bool PreTranslateMessage(MSG& message);

  // IValtrinView
  std::u16string Text(TControl control) const override;
  void SetText(TControl control, std::u16string_view text) override;
  bool Checked(TControl control) const override;
  void SetChecked(TControl control, bool checked) override;
  int ItemIndex(TControl control) const override;
  void SetItemIndex(TControl control, int index) override;
  void SetEnabled(TControl control, bool enabled) override;
  void SetFocus(TControl control) override;
  std::u16string Caption() const override;
  void SetCaption(std::u16string_view caption) override;
  void Close() override;
  void SetBusyCursor(bool busy) override;
  void ShowMessage(std::u16string_view caption, std::u16string_view text) override;
  bool AskYesNo(std::u16string_view caption, std::u16string_view text, TAnswer preset) override;
  void ShowError(std::string_view systemMessage) override;
  void ShowErrorText(std::u16string_view text) override;
  std::optional<std::u16string> BrowseForFolder(std::u16string_view start) override;
  void OpenLink(std::u16string_view address) override;
  void SetClipboardText(std::u16string_view text) override;
  void LogCleared() override;
  void ShowNewLogRows() override;
  void PumpMessages() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND CreateControl(const TControlDef& control, RECT place, DWORD groupStyle);
  RECT Place(const TControlDef& control) const;
  void OnCommand(int id, int code);
  void OnDropFiles(HDROP drop);
  HBRUSH OnControlColour(HDC canvas, HWND control);
  bool OnSetCursor(HWND control);
  void ShowLogMenu(LPARAM where);
  bool LetThroughDuringRun(const MSG& message);
  void UpdateRadioTabStops();
  HWND ControlOf(TControl control) const;
  int Scale(int pixels) const { return MulDiv(pixels, FDpi, 96); }

  HWND FHandle = nullptr;
  int FDpi = 96;
  HFONT FFont = nullptr;
  HFONT FBoldFont = nullptr;       // the header
  HFONT FUnderlineFont = nullptr;  // the links
  HBRUSH FWhite = nullptr;         // the header's background
  HACCEL FShortcuts = nullptr;     // of the log's pop-up menu, anywhere in the window
  bool FBusy = false;
  bool FPreviewEnabled = true;  // the pop-up menu's items
  bool FUndoEnabled = true;
  TfValtrin FForm;
  std::unique_ptr<TLogListBox> lbMessage;
};

// Runs the window's message loop until the window has closed.
void RunMessageLoop(TWin32View& window);
