#include "ValtrinWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <utility>

#include "Bevel.h"
#include "LinkLabel.h"
#include "Links.h"
#include "LogListBox.h"
#include "RadioGroup.h"
#include "RunInputFilter.h"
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

QString FromU16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

// What a drag carries, as paths in the system's spelling; an address that is
// not a local file becomes an empty path, which names no directory.
std::vector<std::u16string> DraggedPaths(const QMimeData* data) {
  std::vector<std::u16string> paths;
  if (data && data->hasUrls())
    for (const QUrl& url : data->urls())
      paths.push_back(ToU16(QDir::toNativeSeparators(url.toLocalFile())));
  return paths;
}

// A label that only paints its text takes a lone carriage return for a
// space, and one whose text can be selected takes it for a line break;
// which of the two a message box uses depends on the style. Selectable text
// is laid out as separate lines everywhere.
void BreakLinesAtCarriageReturns(QMessageBox& box) {
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// The window only takes a folder's path: it tells the file manager that it
// links to the folder (or copies, where linking is not offered), never that
// it moved it, which would let the file manager delete what it dragged.
void AcceptWithoutMoving(QDropEvent* event) {
  event->setDropAction(event->possibleActions() & Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction);
  event->accept();
}

}  // namespace

TValtrinWindow::TValtrinWindow(QWidget* parent) : QWidget(parent), FBehaviour(*this) {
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
  // A folder dropped anywhere on the window is the window's to take; the
  // edits would paste its address as text.
  setAcceptDrops(true);
  for (QWidget* edit :
       {static_cast<QWidget*>(ePath), static_cast<QWidget*>(eMask), static_cast<QWidget*>(mTable)})
    edit->setAcceptDrops(false);
  SetTabOrder();
  ConnectHandlers();
  FBehaviour.FormCreate();

  if (QScreen* desktop = screen())
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop->availableGeometry())
             .topLeft());
  ePath->setFocus();
}

void TValtrinWindow::CreateControls() {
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
  eMask = Place<TUpperCaseEdit>(GroupBox1, "eMask", 96, 64, 241, 21, QString());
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

  rgReplChar = Place<TRadioGroup>(
      this, "rgReplChar", 247, 286, 138, 67, QStringLiteral("Znak pro nahrazení"),
      QStringList{QStringLiteral("Podtržítko"), QStringLiteral("Pomlčka")});

  lbMessage = Place<TLogListBox>(this, "lbMessage", 8, 359, 377, 84, FBehaviour.Log());

  GroupBox4 =
      Place<QGroupBox>(this, "GroupBox4", 391, 47, 130, 428, QStringLiteral("Konverzní tabulka"));
  Label9 = PlaceLabel(GroupBox4, "Label9", 8, 22, QStringLiteral("znak=řetežec"));
  mTable = Place<QPlainTextEdit>(GroupBox4, "mTable", 3, 41, 124, 352);
  mTable->setLineWrapMode(QPlainTextEdit::NoWrap);
  mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mTable->setTabChangesFocus(true);
  cUseTable =
      Place<QCheckBox>(GroupBox4, "cUseTable", 8, 400, 119, 17, QStringLiteral("Použít tabulku"));

  Label5 = PlaceLabel(this, "Label5", 16, 452, QStringLiteral("Autor:"));
  lAuthor = PlaceLabel<TLinkLabel>(this, "lAuthor", 56, 452, FromU16(Links::kAuthorName));
  lWeb = PlaceLabel<TLinkLabel>(this, "lWeb", 19, 466, FromU16(Links::kWebAddress));

  bOK = Place<QPushButton>(this, "bOK", 216, 449, 75, 25, QStringLiteral("&OK"));
  bOK->setDefault(true);
  bCancel = Place<QPushButton>(this, "bCancel", 304, 449, 75, 25, QStringLiteral("&Storno"));
  // Enter on a focused button presses that button, as in any dialog.
  for (QPushButton* button : {Button1, bOK, bCancel}) button->setAutoDefault(true);
}

// Group by group, each group's controls in the order of their rows, so the
// path is the first stop.
void TValtrinWindow::SetTabOrder() {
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

void TValtrinWindow::ConnectHandlers() {
  connect(ePath, &QLineEdit::textChanged, this, [this] { FBehaviour.ePathChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { FBehaviour.Button1Click(); });
  // toggled, not clicked: the enabled states follow every change of state.
  connect(cReplSpace, &QCheckBox::toggled, this, [this] { FBehaviour.cReplSpaceClick(); });
  connect(cReplUndr, &QCheckBox::toggled, this, [this] { FBehaviour.cReplUndrClick(); });
  connect(bOK, &QPushButton::clicked, this, [this] { FBehaviour.bOKClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { FBehaviour.bCancelClick(); });
  connect(lAuthor, &TLinkLabel::clicked, this, [this] { FBehaviour.lAuthorClick(); });
  connect(lWeb, &TLinkLabel::clicked, this, [this] { FBehaviour.lWebClick(); });
  connect(lbMessage, &TLogListBox::CopyRequested, this,
          [this] { FBehaviour.Koprovatlogdoschrnky1Click(); });
  connect(lbMessage, &TLogListBox::MenuAboutToShow, this, [this] { FBehaviour.PopupMenuPopup(); });
  connect(lbMessage, &TLogListBox::PreviewRequested, this,
          [this] { FBehaviour.Nhledpejmenovn1Click(); });
  connect(lbMessage, &TLogListBox::UndoRequested, this,
          [this] { FBehaviour.Vrtitposlednpejmenovn1Click(); });
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, &TValtrinWindow::SessionEnding);
    connect(app, &QCoreApplication::aboutToQuit, this, &TValtrinWindow::ApplicationQuitting);
  }
}

QWidget* TValtrinWindow::Control(TControl control) const {
  switch (control) {
    case TControl::ePath:
      return ePath;
    case TControl::eMask:
      return eMask;
    case TControl::cSubDir:
      return cSubDir;
    case TControl::cRenDir:
      return cRenDir;
    case TControl::cReplSpace:
      return cReplSpace;
    case TControl::cNonAlphaNum:
      return cNonAlphaNum;
    case TControl::cRemUndr:
      return cRemUndr;
    case TControl::cReplUndr:
      return cReplUndr;
    case TControl::cRemSpace:
      return cRemSpace;
    case TControl::rNoChangeName:
      return rNoChangeName;
    case TControl::rUpperName:
      return rUpperName;
    case TControl::rLowerName:
      return rLowerName;
    case TControl::rgReplChar:
      return rgReplChar;
    case TControl::mTable:
      return mTable;
    case TControl::cUseTable:
      return cUseTable;
    case TControl::bOK:
      return bOK;
    case TControl::Nhledpejmenovn1:
    case TControl::Vrtitposlednpejmenovn1:
      break;  // menu items, not widgets
  }
  Q_UNREACHABLE();
}

QAbstractButton* TValtrinWindow::Button(TControl control) const {
  return static_cast<QAbstractButton*>(Control(control));
}

std::u16string TValtrinWindow::Text(TControl control) const {
  if (control == TControl::mTable) return ToU16(mTable->toPlainText());
  return ToU16(static_cast<QLineEdit*>(Control(control))->text());
}

// The memo takes CR LF for one line break.
void TValtrinWindow::SetText(TControl control, std::u16string_view text) {
  if (control == TControl::mTable)
    mTable->setPlainText(FromU16(text));
  else
    static_cast<QLineEdit*>(Control(control))->setText(FromU16(text));
}

bool TValtrinWindow::Checked(TControl control) const { return Button(control)->isChecked(); }

void TValtrinWindow::SetChecked(TControl control, bool checked) {
  Button(control)->setChecked(checked);
}

int TValtrinWindow::ItemIndex(TControl) const { return rgReplChar->ItemIndex(); }

void TValtrinWindow::SetItemIndex(TControl, int index) { rgReplChar->SetItemIndex(index); }

void TValtrinWindow::SetEnabled(TControl control, bool enabled) {
  if (control == TControl::Nhledpejmenovn1)
    lbMessage->SetPreviewEnabled(enabled);
  else if (control == TControl::Vrtitposlednpejmenovn1)
    lbMessage->SetUndoEnabled(enabled);
  else
    Control(control)->setEnabled(enabled);
}

void TValtrinWindow::SetFocus(TControl control) { Control(control)->setFocus(); }

std::u16string TValtrinWindow::Caption() const { return ToU16(windowTitle()); }

void TValtrinWindow::SetCaption(std::u16string_view caption) { setWindowTitle(FromU16(caption)); }

void TValtrinWindow::Close() { close(); }

void TValtrinWindow::SetBusyCursor(bool busy) {
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void TValtrinWindow::ShowMessage(std::u16string_view caption, std::u16string_view text) {
  QMessageBox box(QMessageBox::NoIcon, FromU16(caption), FromU16(text), QMessageBox::Ok, this);
  BreakLinesAtCarriageReturns(box);
  box.exec();
}

// Esc and the title bar's close button answer "Ne".
bool TValtrinWindow::AskYesNo(std::u16string_view caption, std::u16string_view text,
                              TAnswer preset) {
  QMessageBox box(QMessageBox::NoIcon, FromU16(caption), FromU16(text), QMessageBox::NoButton,
                  this);
  BreakLinesAtCarriageReturns(box);
  QPushButton* yes = box.addButton(QStringLiteral("&Ano"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("&Ne"), QMessageBox::NoRole);
  box.setDefaultButton(preset == TAnswer::Yes ? yes : no);
  box.exec();
  return box.clickedButton() == yes;
}

void TValtrinWindow::ShowError(std::string_view systemMessage) {
  QMessageBox::critical(
      this, QStringLiteral("Valtrin"),
      QString::fromLocal8Bit(systemMessage.data(), static_cast<qsizetype>(systemMessage.size())));
}

void TValtrinWindow::ShowErrorText(std::u16string_view text) {
  QMessageBox::critical(this, QStringLiteral("Valtrin"), FromU16(text));
}

std::optional<std::u16string> TValtrinWindow::BrowseForFolder(std::u16string_view start) {
  const QString chosen = QFileDialog::getExistingDirectory(this, QString(), FromU16(start));
  if (chosen.isEmpty()) return std::nullopt;
  return ToU16(QDir::toNativeSeparators(chosen));
}

void TValtrinWindow::OpenLink(std::u16string_view address) {
  QDesktopServices::openUrl(QUrl(FromU16(address)));
}

void TValtrinWindow::SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(FromU16(text));
}

void TValtrinWindow::LogCleared() { lbMessage->Reload(); }

void TValtrinWindow::ShowNewLogRows() { lbMessage->SyncRows(); }

void TValtrinWindow::PumpMessages() {
  TRunInputFilter filter(bCancel);
  QCoreApplication::instance()->installEventFilter(&filter);
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&filter);
}

void TValtrinWindow::ProgramArguments(const QStringList& arguments) {
  std::vector<std::u16string> paths;
  for (const QString& argument : arguments)
    paths.push_back(argument.isEmpty() ? std::u16string()
                                       : ToU16(QDir::toNativeSeparators(QDir::cleanPath(
                                             QDir::current().absoluteFilePath(argument)))));
  FBehaviour.ProgramArguments(paths);
}

void TValtrinWindow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TValtrinWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (FBehaviour.FormDragOver(DraggedPaths(event->mimeData())))
    AcceptWithoutMoving(event);
  else
    event->ignore();
}

void TValtrinWindow::dropEvent(QDropEvent* event) {
  if (FBehaviour.FormDragDrop(DraggedPaths(event->mimeData())))
    AcceptWithoutMoving(event);
  else
    event->ignore();
}

// FormCloseQuery: every way of closing ends here.
void TValtrinWindow::closeEvent(QCloseEvent* event) {
  if (FBehaviour.FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

// Enter presses OK and Esc presses Storno, unless the control with the focus
// takes the key itself (the conversion table takes Enter for a new line).
void TValtrinWindow::keyPressEvent(QKeyEvent* event) {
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

// The session manager ends the program without closing its windows.
void TValtrinWindow::SessionEnding() {
  if (!close()) FBehaviour.ProgramEnding();
}

// A quit that did not come through a close of the window still saves.
void TValtrinWindow::ApplicationQuitting() { FBehaviour.ProgramEnding(); }
