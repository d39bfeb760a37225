#include "ui/qt/ValtrinWindow.h"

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
#include <map>

#include "ui/qt/Bevel.h"
#include "ui/qt/LinkLabel.h"
#include "ui/qt/RadioGroup.h"
#include "ui/qt/RunInputFilter.h"
#include "ui/qt/UpperCaseEdit.h"
#include "ui/qt/WindowFont.h"
#include "ui/qt/loglist/QtLogListBox.h"
#include "ui/window/ControlTable.h"

namespace {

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
  setFixedSize(WindowClientWidth, WindowClientHeight);
  setWindowTitle(QStringLiteral("Valtrin"));

  CreateControls();
  // A folder dropped anywhere on the window is the window's to take; the
  // edits would paste its address as text.
  setAcceptDrops(true);
  for (QWidget* edit :
       {static_cast<QWidget*>(ePath), static_cast<QWidget*>(eMask), static_cast<QWidget*>(mTable)})
    edit->setAcceptDrops(false);
  ConnectHandlers();
  FBehaviour.FormCreate();

  if (QScreen* desktop = screen())
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop->availableGeometry())
             .topLeft());
  ePath->setFocus();
}

// The controls of the table, each at its place in its parent; a label is as
// large as its text.
QWidget* TValtrinWindow::MakeControl(const TControlDef& control, QWidget* parent) {
  const QString text = FromU16(control.Text);
  QWidget* made = nullptr;
  switch (control.Kind) {
    case TControlKind::Panel: {
      made = new QWidget(parent);
      QPalette white = made->palette();
      white.setColor(QPalette::Window, Qt::white);
      made->setPalette(white);
      made->setAutoFillBackground(true);
      break;
    }
    case TControlKind::Bevel:
      made = new TBevel(parent);
      break;
    case TControlKind::Label:
      made = new QLabel(text, parent);
      break;
    case TControlKind::Link:
      made = new TLinkLabel(text, parent);
      break;
    case TControlKind::GroupBox:
      made = new QGroupBox(text, parent);
      break;
    case TControlKind::RadioGroup: {
      QStringList items;
      for (const TControlDef& item : ControlTable())
        if (item.Kind == TControlKind::RadioItem && item.Parent == control.Id)
          items.append(FromU16(item.Text));
      made = new TRadioGroup(text, items, parent);
      break;
    }
    case TControlKind::RadioItem:
      return nullptr;  // made by its radio group
    case TControlKind::Edit:
      made = new QLineEdit(text, parent);
      break;
    case TControlKind::UpperEdit:
      made = new TUpperCaseEdit(text, parent);
      break;
    case TControlKind::Memo: {
      auto* memo = new QPlainTextEdit(text, parent);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      memo->setTabChangesFocus(true);
      made = memo;
      break;
    }
    case TControlKind::Button: {
      auto* button = new QPushButton(text, parent);
      // Enter on a focused button presses that button, as in any dialog.
      button->setAutoDefault(true);
      button->setDefault(control.Id == idOK);
      made = button;
      break;
    }
    case TControlKind::CheckBox:
      made = new QCheckBox(text, parent);
      break;
    case TControlKind::RadioButton:
      made = new QRadioButton(text, parent);
      break;
    case TControlKind::LogList:
      made = new TLogListBox(FBehaviour.Log(), parent);
      break;
  }
  made->setObjectName(QLatin1String(control.Name));
  if (control.Id == idLabel4) {
    QFont bold = made->font();
    bold.setBold(true);
    made->setFont(bold);
  }
  made->move(control.Left, control.Top);
  if (control.Kind == TControlKind::Label || control.Kind == TControlKind::Link)
    made->adjustSize();
  else
    made->resize(control.Width, control.Height);
  return made;
}

// In the table's order, which is the order of Tab: group by group, each
// group's controls in the order of their rows, so the path is the first
// stop.
void TValtrinWindow::CreateControls() {
  std::map<TControlId, QWidget*> made;
  QWidget* previousStop = nullptr;
  for (const TControlDef& control : ControlTable()) {
    QWidget* parent = control.Parent ? made.at(control.Parent) : this;
    QWidget* widget = control.Kind == TControlKind::RadioItem
                          ? static_cast<TRadioGroup*>(parent)->Item(control.Id - idrgReplChar0)
                          : MakeControl(control, parent);
    made[control.Id] = widget;
    if (TakesFocus(control)) {
      if (previousStop) QWidget::setTabOrder(previousStop, widget);
      previousStop = widget;
    }
  }
  // The header and the line under it lie below the group boxes that reach
  // over them.
  made.at(idBevel1)->lower();
  made.at(idPanel1)->lower();

  auto control = [&made]<class T>(T*& member, TControlId id) {
    member = static_cast<T*>(made.at(id));
  };
  control(ePath, idePath);
  control(Button1, idButton1);
  control(cSubDir, idcSubDir);
  control(eMask, ideMask);
  control(bOK, idOK);
  control(bCancel, idCancel);
  control(lbMessage, idlbMessage);
  control(rNoChangeName, idrNoChangeName);
  control(rUpperName, idrUpperName);
  control(rLowerName, idrLowerName);
  control(cRenDir, idcRenDir);
  control(cReplSpace, idcReplSpace);
  control(cNonAlphaNum, idcNonAlphaNum);
  control(cRemUndr, idcRemUndr);
  control(cReplUndr, idcReplUndr);
  control(cRemSpace, idcRemSpace);
  control(rgReplChar, idrgReplChar);
  control(mTable, idmTable);
  control(cUseTable, idcUseTable);
  control(lAuthor, idlAuthor);
  control(lWeb, idlWeb);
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
