#pragma once

#include <QWidget>

#include "ui/window/ControlTable.h"
#include "ui/window/ValtrinView.h"
#include "ui/window/uValtrin.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TLinkLabel;
class TLogListBox;
class TRadioGroup;
class TUpperCaseEdit;

// The window fValtrin made of Qt widgets: the controls at their places with
// their captions, and the user's actions handed to the window's behaviour
// (TfValtrin), which decides everything else.
class TValtrinWindow : public QWidget, public IValtrinView {
  Q_OBJECT
 public:
  explicit TValtrinWindow(QWidget* parent = nullptr);

  // The program's arguments, without its own name: one directory fills
  // ePath. A relative path is taken from the current directory.
  void ProgramArguments(const QStringList& arguments);

  // The desktop session, or a SIGTERM, asks the program to end: the window
  // closes, which saves; a run keeps it open, and the settings are saved
  // anyway.
  void SessionEnding();

  // The settings of a run as the controls show them.
  TRenameOptions Options() const { return FBehaviour.Options(); }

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

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  void ApplicationQuitting();

 private:
  QWidget* MakeControl(const TControlDef& control, QWidget* parent);
  void CreateControls();
  void ConnectHandlers();
  QWidget* Control(TControl control) const;
  QAbstractButton* Button(TControl control) const;

  TfValtrin FBehaviour;  // first, so that the log exists for the list

  QLineEdit* ePath;
  QPushButton* Button1;
  QCheckBox* cSubDir;
  TUpperCaseEdit* eMask;
  QCheckBox* cRenDir;
  QCheckBox* cReplSpace;
  QCheckBox* cNonAlphaNum;
  QCheckBox* cRemUndr;
  QCheckBox* cReplUndr;
  QCheckBox* cRemSpace;
  QRadioButton* rNoChangeName;
  QRadioButton* rUpperName;
  QRadioButton* rLowerName;
  TRadioGroup* rgReplChar;
  TLogListBox* lbMessage;
  QPlainTextEdit* mTable;
  QCheckBox* cUseTable;
  TLinkLabel* lAuthor;
  TLinkLabel* lWeb;
  QPushButton* bOK;
  QPushButton* bCancel;
};
