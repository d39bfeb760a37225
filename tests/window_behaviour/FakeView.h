#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/window/ValtrinView.h"
#include "ui/window/uValtrin.h"

// A view with no toolkit behind it: it keeps the controls' states, records
// what the window asks of the system, and acts for the user the way a real
// view does, by changing a control and calling its handler. Like a Win32
// control, it calls no handler when the program sets a state.
class TFakeView : public IValtrinView {
 public:
  struct TControlState {
    std::u16string Text;
    bool Checked = false;
    bool Enabled = true;
    int ItemIndex = -1;
  };
  struct TMessage {
    std::u16string Caption, Text;
    bool Busy;  // the cursor was still busy when the box opened
  };

  TFakeView() : Window(*this) {}

  // The user's actions.
  void Type(TControl control, std::u16string_view text);
  // A click on a check box; a disabled one ignores it.
  void Click(TControl control);
  void ChooseCase(TControl radio);

  const TControlState& operator[](TControl control) const { return FControls.at(control); }

  std::u16string Text(TControl control) const override { return FControls.at(control).Text; }
  void SetText(TControl control, std::u16string_view text) override {
    FControls[control].Text = text;
  }
  bool Checked(TControl control) const override { return FControls.at(control).Checked; }
  void SetChecked(TControl control, bool checked) override { FControls[control].Checked = checked; }
  int ItemIndex(TControl control) const override { return FControls.at(control).ItemIndex; }
  void SetItemIndex(TControl control, int index) override {
    FControls[control].ItemIndex = index >= 0 && index <= 1 ? index : -1;
  }
  void SetEnabled(TControl control, bool enabled) override { FControls[control].Enabled = enabled; }
  void SetFocus(TControl control) override { Focus = control; }

  std::u16string Caption() const override { return CaptionText; }
  void SetCaption(std::u16string_view caption) override { CaptionText = caption; }
  void Close() override { Closed = Window.FormCloseQuery(); }

  void SetBusyCursor(bool busy) override { Busy = busy; }
  void ShowMessage(std::u16string_view caption, std::u16string_view text) override {
    Messages.push_back({std::u16string(caption), std::u16string(text), Busy});
  }
  bool AskYesNo(std::u16string_view caption, std::u16string_view text, TAnswer preset) override {
    Questions.push_back({std::u16string(caption), std::u16string(text), Busy});
    Presets.push_back(preset);
    if (WhileAsked) WhileAsked();
    return Answer;
  }
  void ShowError(std::string_view systemMessage) override { Errors.emplace_back(systemMessage); }
  void ShowErrorText(std::u16string_view text) override { ErrorTexts.emplace_back(text); }
  std::optional<std::u16string> BrowseForFolder(std::u16string_view start) override {
    BrowsedFrom.emplace_back(start);
    return BrowseAnswer;
  }
  void OpenLink(std::u16string_view address) override { OpenedLinks.emplace_back(address); }
  void SetClipboardText(std::u16string_view text) override { Clipboard = text; }

  void LogCleared() override { ShownRows = 0; }
  void ShowNewLogRows() override { ShownRows = Window.Log().Count(); }
  void PumpMessages() override;

  TfValtrin Window;
  std::u16string CaptionText = u"Valtrin";
  std::optional<TControl> Focus;
  bool Closed = false;
  bool Busy = false;
  std::vector<TMessage> Messages;
  std::vector<TMessage> Questions;
  std::vector<TAnswer> Presets;  // of each question
  bool Answer = true;            // to every question
  std::vector<std::string> Errors;
  std::vector<std::u16string> ErrorTexts;
  std::optional<std::u16string> BrowseAnswer;
  std::vector<std::u16string> BrowsedFrom;
  std::vector<std::u16string> OpenedLinks;
  std::optional<std::u16string> Clipboard;
  std::size_t ShownRows = 0;
  int Pumps = 0;
  bool BusyWhilePumping = false;
  std::vector<std::u16string> PumpedCaptions;  // the caption at each pump
  // Runs at the first pump of a run, like a message that arrives meanwhile.
  std::function<void()> DuringRun;
  // Runs while a question is open, as another copy of the program would.
  std::function<void()> WhileAsked;

 private:
  std::map<TControl, TControlState> FControls;
};
