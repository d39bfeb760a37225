#include "uValtrin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <utility>

#include "AppVersion.h"
#include "Bevel.h"
#include "BusyCursor.h"
#include "LinkLabel.h"
#include "Links.h"
#include "LogListBox.h"
#include "RadioGroup.h"
#include "RunPump.h"
#include "Settings.h"
#include "UpperCaseEdit.h"
#include "WindowFont.h"

namespace {

// A control of the window: its name, its parent and its place, as in the
// window's definition.
template <class T, class... Args>
T* Place(QWidget* parent, const char* name, int left, int top, int width, int height,
         Args&&... args) {
  auto* control = new T(std::forward<Args>(args)..., parent);
  control->setObjectName(QLatin1String(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// A label is as large as its text.
template <class T = QLabel>
T* PlaceLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
  auto* label = new T(text, parent);
  label->setObjectName(QLatin1String(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

QString FromU16(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

}  // namespace

TfValtrin::TfValtrin(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fValtrin"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
  setFixedSize(527, 483);
  setWindowTitle(QStringLiteral("Valtrin"));

  CreateControls();
  SetTabOrder();
  ConnectHandlers();
  FormCreate();

  if (QScreen* desktop = screen())
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop->availableGeometry())
             .topLeft());
  ePath->setFocus();
}

void TfValtrin::CreateControls() {
  const TRenameOptions defaults = TRenameOptions::Defaults();

  Panel1 = Place<QWidget>(this, "Panel1", 0, 0, 527, 41);
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(white);
  Panel1->setAutoFillBackground(true);
  Label4 =
      PlaceLabel(Panel1, "Label4", 8, 6,
                 QStringLiteral("Utilita pro odstranění diakritiky z jmen souborů a adresářů"));
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  Label4->adjustSize();
  Bevel1 = Place<TBevel>(this, "Bevel1", 0, 41, 527, 9);

  GroupBox1 = Place<QGroupBox>(this, "GroupBox1", 8, 48, 377, 113);
  Label1 = PlaceLabel(GroupBox1, "Label1", 16, 19, QStringLiteral("Adresář:"));
  ePath = Place<QLineEdit>(GroupBox1, "ePath", 96, 16, 241, 21);
  Button1 = Place<QPushButton>(GroupBox1, "Button1", 336, 16, 21, 21, QStringLiteral("..."));
  cSubDir =
      Place<QCheckBox>(GroupBox1, "cSubDir", 96, 40, 241, 17, QStringLiteral("Včetně podadresářů"));
  Label2 = PlaceLabel(GroupBox1, "Label2", 16, 67, QStringLiteral("Typy souborů:"));
  eMask = Place<TUpperCaseEdit>(GroupBox1, "eMask", 96, 64, 241, 21, FromU16(defaults.Masks));
  Label3 = PlaceLabel(GroupBox1, "Label3", 96, 88, QStringLiteral("Např:   *.JPG;*.BMP;*.GIF"));

  GroupBox3 = Place<QGroupBox>(this, "GroupBox3", 8, 168, 233, 185, QStringLiteral("Nastavení"));
  cRenDir = Place<QCheckBox>(GroupBox3, "cRenDir", 16, 17, 169, 17,
                             QStringLiteral("Přejmenovat i adresáře"));
  Label6 =
      PlaceLabel(GroupBox3, "Label6", 16, 40, QStringLiteral("Znakem pro nahrazení nahradit:"));
  cReplSpace = Place<QCheckBox>(GroupBox3, "cReplSpace", 24, 56, 169, 17, QStringLiteral("Mezery"));
  cNonAlphaNum = Place<QCheckBox>(GroupBox3, "cNonAlphaNum", 24, 72, 169, 17,
                                  QStringLiteral("Nealfanumerické znaky"));
  Label7 = PlaceLabel(GroupBox3, "Label7", 16, 95, QStringLiteral("Co se znakem pro nahrazení:"));
  cRemUndr = Place<QCheckBox>(GroupBox3, "cRemUndr", 24, 113, 177, 17, QStringLiteral("Odstranit"));
  cReplUndr = Place<QCheckBox>(GroupBox3, "cReplUndr", 24, 129, 177, 17,
                               QStringLiteral("Nahradit mezerami"));
  cRemSpace = Place<QCheckBox>(GroupBox3, "cRemSpace", 16, 160, 177, 17,
                               QStringLiteral("Odstranit mezery"));

  GroupBox2 =
      Place<QGroupBox>(this, "GroupBox2", 248, 168, 137, 112, QStringLiteral("Velikost písmen"));
  rNoChangeName = Place<QRadioButton>(GroupBox2, "rNoChangeName", 13, 16, 113, 17,
                                      QStringLiteral("Beze změny"));
  rUpperName = Place<QRadioButton>(GroupBox2, "rUpperName", 13, 39, 121, 17,
                                   QStringLiteral("Na velká písmena"));
  rLowerName = Place<QRadioButton>(GroupBox2, "rLowerName", 13, 64, 121, 17,
                                   QStringLiteral("Na malá písmena"));
  rNoChangeName->setChecked(true);

  rgReplChar = Place<TRadioGroup>(
      this, "rgReplChar", 247, 286, 138, 67, QStringLiteral("Znak pro nahrazení"),
      QStringList{QStringLiteral("Podtržítko"), QStringLiteral("Pomlčka")});

  lbMessage = Place<TLogListBox>(this, "lbMessage", 8, 359, 377, 84, FEngine.Log());

  GroupBox4 =
      Place<QGroupBox>(this, "GroupBox4", 391, 47, 130, 428, QStringLiteral("Konverzní tabulka"));
  Label9 = PlaceLabel(GroupBox4, "Label9", 8, 22, QStringLiteral("znak=řetežec"));
  mTable = Place<QPlainTextEdit>(GroupBox4, "mTable", 3, 41, 124, 352);
  mTable->setLineWrapMode(QPlainTextEdit::NoWrap);
  mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mTable->setTabChangesFocus(true);
  SetTableLines(defaults.Table);
  cUseTable =
      Place<QCheckBox>(GroupBox4, "cUseTable", 8, 400, 119, 17, QStringLiteral("Použít tabulku"));

  Label5 = PlaceLabel(this, "Label5", 16, 452, QStringLiteral("Autor:"));
  lAuthor = PlaceLabel<TLinkLabel>(this, "lAuthor", 56, 452, QString::fromUtf8(Links::AuthorName));
  lWeb = PlaceLabel<TLinkLabel>(this, "lWeb", 19, 466, QString::fromUtf8(Links::WebAddress));

  bOK = Place<QPushButton>(this, "bOK", 216, 449, 75, 25, QStringLiteral("&OK"));
  bOK->setDefault(true);
  bOK->setEnabled(false);
  bCancel = Place<QPushButton>(this, "bCancel", 304, 449, 75, 25, QStringLiteral("&Storno"));
  // Enter on a focused button presses that button, as in any dialog.
  for (QPushButton* button : {Button1, bOK, bCancel}) button->setAutoDefault(true);
}

// Group by group, each group's controls in the order of their rows, so the
// path is the first stop.
void TfValtrin::SetTabOrder() {
  const QList<QWidget*> order{ePath,
                              Button1,
                              cSubDir,
                              eMask,
                              bOK,
                              bCancel,
                              lbMessage,
                              rNoChangeName,
                              rUpperName,
                              rLowerName,
                              cRenDir,
                              cReplSpace,
                              cNonAlphaNum,
                              cRemUndr,
                              cReplUndr,
                              cRemSpace,
                              rgReplChar->Item(0),
                              rgReplChar->Item(1),
                              mTable,
                              cUseTable};
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfValtrin::ConnectHandlers() {
  connect(ePath, &QLineEdit::textChanged, this, &TfValtrin::ePathChange);
  connect(Button1, &QPushButton::clicked, this, &TfValtrin::Button1Click);
  // toggled, not clicked: the enabled states follow every change of state,
  // the ones made by LoadSettings included.
  connect(cReplSpace, &QCheckBox::toggled, this, &TfValtrin::cReplSpaceClick);
  connect(cReplUndr, &QCheckBox::toggled, this, &TfValtrin::cReplUndrClick);
  connect(bOK, &QPushButton::clicked, this, &TfValtrin::bOKClick);
  connect(bCancel, &QPushButton::clicked, this, &TfValtrin::bCancelClick);
  connect(lAuthor, &TLinkLabel::clicked, this, &TfValtrin::lAuthorClick);
  connect(lWeb, &TLinkLabel::clicked, this, &TfValtrin::lWebClick);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, &TfValtrin::SessionEnding);
    connect(app, &QCoreApplication::aboutToQuit, this, &TfValtrin::ApplicationQuitting);
  }
}

void TfValtrin::FormCreate() {
  setWindowTitle(windowTitle() + QStringLiteral("  ") + GetAppVersion());
  rgReplChar->SetItemIndex(0);
  LoadSettings();
}

TRenameOptions TfValtrin::Options() const {
  TRenameOptions options;
  options.Path = ToU16(ePath->text());
  options.Masks = ToU16(eMask->text());
  options.SubDir = cSubDir->isChecked();
  options.RenameDir = cRenDir->isChecked();
  options.ReplaceSpace = cReplSpace->isChecked();
  options.NonAlphaNum = cNonAlphaNum->isChecked();
  options.RemoveUnderline = cRemUndr->isChecked();
  options.ReplaceUnderline = cReplUndr->isChecked();
  options.RemoveSpace = cRemSpace->isChecked();
  options.ToUpperCase = rUpperName->isChecked();
  options.ToLowerCase = rLowerName->isChecked();
  options.ReplaceChar = rgReplChar->ItemIndex();
  options.UseTable = cUseTable->isChecked();
  options.Table = TableLines();
  return options;
}

// Every value goes into its control as the user would set it, in the order
// the values are stored, so that the dependent states follow as they go.
void TfValtrin::LoadSettings() {
  TRenameOptions stored = Options();
  if (!::LoadSettings(stored)) return;
  ePath->setText(FromU16(stored.Path));
  eMask->setText(FromU16(stored.Masks));
  cSubDir->setChecked(stored.SubDir);
  cRenDir->setChecked(stored.RenameDir);
  cReplSpace->setChecked(stored.ReplaceSpace);
  cRemSpace->setChecked(stored.RemoveSpace);
  cReplUndr->setChecked(stored.ReplaceUnderline);
  cRemUndr->setChecked(stored.RemoveUnderline);
  // Checking one case button clears the others, so both stored as set
  // leaves lower case.
  if (stored.ToUpperCase) rUpperName->setChecked(true);
  if (stored.ToLowerCase) rLowerName->setChecked(true);
  cNonAlphaNum->setChecked(stored.NonAlphaNum);
  rgReplChar->SetItemIndex(std::clamp(stored.ReplaceChar, -1, 1));
  cUseTable->setChecked(stored.UseTable);
  SetTableLines(stored.Table);
}

void TfValtrin::SaveSettings() {
  ::SaveSettings(Options());
  FSettingsSaved = true;
}

// The memo's lines as a string list sees them: a line break at the very end
// opens no further line.
std::vector<std::u16string> TfValtrin::TableLines() const {
  QStringList lines = mTable->toPlainText().split(QLatin1Char('\n'));
  if (lines.last().isEmpty()) lines.removeLast();
  std::vector<std::u16string> table;
  table.reserve(lines.size());
  for (const QString& line : lines) table.push_back(ToU16(line));
  return table;
}

void TfValtrin::SetTableLines(const std::vector<std::u16string>& lines) {
  QStringList text;
  for (const std::u16string& line : lines) text.append(FromU16(line));
  mTable->setPlainText(text.join(QLatin1Char('\n')));
}

void TfValtrin::ePathChange() { bOK->setEnabled(!ePath->text().isEmpty()); }

void TfValtrin::Button1Click() {
  const QString chosen = QFileDialog::getExistingDirectory(this, QString(), ePath->text());
  if (!chosen.isEmpty()) ePath->setText(QDir::toNativeSeparators(chosen));
  cSubDir->setFocus();
}

void TfValtrin::cReplSpaceClick() {
  const bool free = !cReplSpace->isChecked();
  cRemSpace->setEnabled(free);
  cReplUndr->setEnabled(free);
}

void TfValtrin::cReplUndrClick() {
  const bool free = !cReplUndr->isChecked();
  cRemUndr->setEnabled(free);
  cReplSpace->setEnabled(free);
}

void TfValtrin::bOKClick() {
  const TRenameOptions options = Options();
  TRunPump pump(*lbMessage);
  try {
    // The chosen directory is offered while the run still holds the window:
    // the pump may let a close request through there too.
    const QScopedValueRollback<bool> running(FRunning, true);
    {
      const TBusyCursor busy;
      FEngine.WalkTree(options, &pump);
    }
    FEngine.OfferChosenDirectory();
  } catch (const std::exception& error) {
    // What the system refused beyond a single rename ends the run here.
    pump.Finish();
    QMessageBox::critical(this, QStringLiteral("Valtrin"), QString::fromLocal8Bit(error.what()));
    return;
  }
  pump.Finish();
  ShowRunSummary();
}

void TfValtrin::ShowRunSummary() {
  QMessageBox summary(QMessageBox::NoIcon, QStringLiteral("Výsledek přejmenování"),
                      QStringLiteral("Přejmenováno:\r\r%1 souborů\r%2 adresářů")
                          .arg(FEngine.FileCount)
                          .arg(FEngine.AdrCount),
                      QMessageBox::Ok, this);
  // A label that only paints its text takes a lone carriage return for a
  // space, and one whose text can be selected takes it for a line break;
  // which of the two the box uses depends on the style. Selectable text is
  // laid out as four lines everywhere.
  summary.setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary.exec();
}

void TfValtrin::bCancelClick() { close(); }

// FormCloseQuery: every way of closing ends here and saves; only a run that
// is going on holds the window open.
void TfValtrin::closeEvent(QCloseEvent* event) {
  if (FRunning) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

// Enter presses OK and Esc presses Storno, unless the control with the focus
// takes the key itself (the conversion table takes Enter for a new line).
void TfValtrin::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (bOK->isEnabled()) bOK->click();
        return;
      case Qt::Key_Escape:
        bCancel->click();
        return;
      default:
        break;
    }
  }
  QWidget::keyPressEvent(event);
}

// The session manager ends the program without closing its windows: close
// this one now, which saves. During a run the window stays open, so save
// here.
void TfValtrin::SessionEnding() {
  if (!close()) SaveSettings();
}

// A quit that did not come through a close of the window still saves.
void TfValtrin::ApplicationQuitting() {
  if (!FSettingsSaved) SaveSettings();
}

void TfValtrin::lAuthorClick() {
  QDesktopServices::openUrl(QUrl(QStringLiteral("MailTo:") +
                                 QString::fromUtf8(Links::SupportAddress) +
                                 QString::fromUtf8(Links::MailSubject)));
}

void TfValtrin::lWebClick() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(Links::WebAddress)));
}
