#pragma once

#include <QWidget>

#include "RenameEngine.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TBevel;
class TLinkLabel;
class TLogListBox;
class TRadioGroup;
class TUpperCaseEdit;

// fValtrin, the program's one window. Its controls hold every setting of a
// rename run; OK runs it over the chosen directory and reports the counts,
// the list at the bottom shows what was renamed or failed. The settings are
// loaded when the window opens and saved whenever it closes.
class TfValtrin : public QWidget {
  Q_OBJECT
 public:
  explicit TfValtrin(QWidget* parent = nullptr);

  // The settings of a run as the controls show them.
  TRenameOptions Options() const;

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void ePathChange();
  void Button1Click();
  void cReplSpaceClick();
  void cReplUndrClick();
  void bOKClick();
  void bCancelClick();
  void lAuthorClick();
  void lWebClick();
  void SessionEnding();
  void ApplicationQuitting();

 private:
  void CreateControls();
  void SetTabOrder();
  void ConnectHandlers();
  void FormCreate();
  void LoadSettings();
  void SaveSettings();
  void SetTableLines(const std::vector<std::u16string>& lines);
  std::vector<std::u16string> TableLines() const;
  void ShowRunSummary();

  TRenameEngine FEngine;
  bool FRunning = false;        // a run is going on: no close
  bool FSettingsSaved = false;  // saved by a close, not to be saved again on quitting

  QWidget* Panel1;
  QLabel* Label4;
  TBevel* Bevel1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* ePath;
  QPushButton* Button1;
  QCheckBox* cSubDir;
  QLabel* Label2;
  TUpperCaseEdit* eMask;
  QLabel* Label3;
  QGroupBox* GroupBox3;
  QCheckBox* cRenDir;
  QLabel* Label6;
  QCheckBox* cReplSpace;
  QCheckBox* cNonAlphaNum;
  QLabel* Label7;
  QCheckBox* cRemUndr;
  QCheckBox* cReplUndr;
  QCheckBox* cRemSpace;
  QGroupBox* GroupBox2;
  QRadioButton* rNoChangeName;
  QRadioButton* rUpperName;
  QRadioButton* rLowerName;
  TRadioGroup* rgReplChar;
  TLogListBox* lbMessage;
  QGroupBox* GroupBox4;
  QLabel* Label9;
  QPlainTextEdit* mTable;
  QCheckBox* cUseTable;
  QLabel* Label5;
  TLinkLabel* lAuthor;
  TLinkLabel* lWeb;
  QPushButton* bOK;
  QPushButton* bCancel;
};
