// The Qt window driven through its controls, as a user would, on Qt's
// offscreen platform: its layout and drawing, and that every control and
// every way of closing reaches the window's behaviour, whose rules are
// tested on their own without a toolkit. Settings go to a fresh temporary configuration folder
// for every test; runs work on real temporary trees.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "options/DefaultTable.h"
#include "settings/Settings.h"
#include "tests/support/StateSandbox.h"
#include "ui/qt/QtApplicationSetup.h"
#include "ui/qt/RadioGroup.h"
#include "ui/qt/ValtrinWindow.h"
#include "ui/qt/loglist/QtLogListBox.h"
#include "ui/window/AppVersion.h"
#include "ui/window/ControlTable.h"

namespace {

// Calls `answer` with the next modal dialog as soon as it is open. The
// dialogs of the window block in their own event loop, so the answer has to
// come from a timer.
void AnswerModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

void MakeFile(const QString& path) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// A check box or radio button takes a click on its box or its text only.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// A drag from the file manager that ends over `over`, delivered to the
// window's window-system window as the platform delivers it, so that Qt
// hands it to the control under the cursor that takes drops. The drop comes
// even when the drag was refused, as a careless file manager might send it.
struct TDragResult {
  bool Offered;  // the drag was accepted while it hovered
  bool Dropped;  // the drop was taken
  Qt::DropAction Action;
};
TDragResult DragAndDrop(QWidget* window, QWidget* over, const QMimeData& data) {
  QWindow* target = window->windowHandle();
  const QPoint position = over->mapTo(window, over->rect().center());
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(position, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

// What a file manager drags: the addresses of the entries, and their paths
// as text besides.
std::unique_ptr<QMimeData> Dragged(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data->setUrls(urls);
  data->setText(paths.join(QLatin1Char('\n')));
  return data;
}

QStringList Names(const QString& dir) {
  QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  return names;
}

}  // namespace

class TestfValtrin : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void firstStartShowsTheDefaults();
  void controlsFollowTheLayout_data();
  void controlsFollowTheLayout();
  void captionsFit();
  void tabOrderFollowsTheGroups();

  void okFollowsThePath();
  void replacementOptionsDisableTheirCounterparts();
  void maskTurnsTypedLettersToUpperCase();
  void enterRunsAndEscapeCloses();

  void everyWayOfClosingSaves_data();
  void everyWayOfClosingSaves();
  void settingsAreLoadedIntoTheControls();

  void runReportsItsCounts();
  void runKeepsTheWindowAliveButOpen();
  void runTakesOnlyEscAndStornoAndShowsItsProgress();
  void previewShortcutWorksInEveryEdit();
  void undoShortcutAsksInEveryEdit();
  void yesNoBoxSpeaksCzech();
  void previewArrowHasAGlyph();
  void folderBrowserSetsThePathAndMovesTheFocus();
  void droppedFolderFillsThePath();
  void linksOpenMailAndWeb();
  void standardDialogsSpeakCzech();

 public slots:
  void OpenUrl(const QUrl& url) { FOpenedUrls.append(url); }

 private:
  std::unique_ptr<TValtrinWindow> OpenWindow();
  template <class T>
  T* Control(const char* name) const {
    T* control = FWindow->findChild<T*>(QLatin1String(name));
    if (!control) qFatal("no control %s", name);
    return control;
  }
  // What the settings store holds now; false when it holds nothing.
  bool Stored(TRenameOptions& options) const {
    options = TRenameOptions::Defaults();
    return ::LoadSettings(options);
  }

  std::unique_ptr<QTemporaryDir> FConfig;
  std::optional<TStateSandbox> FState;  // the journal's, in FConfig
  std::unique_ptr<TValtrinWindow> FWindow;
  QList<QUrl> FOpenedUrls;
};

void TestfValtrin::initTestCase() { QVERIFY(SetUpApplication(*qApp)); }

// The settings and the journal of the last run in a fresh folder each.
void TestfValtrin::init() {
  FConfig = std::make_unique<QTemporaryDir>();
  QVERIFY(FConfig->isValid());
  qputenv("XDG_CONFIG_HOME", FConfig->filePath(QStringLiteral("config")).toLocal8Bit());
  FState.emplace(FConfig->filePath(QStringLiteral("state")).toStdString());
}

void TestfValtrin::cleanup() {
  FWindow.reset();
  FState.reset();
  FConfig.reset();
}

std::unique_ptr<TValtrinWindow> TestfValtrin::OpenWindow() {
  auto window = std::make_unique<TValtrinWindow>();
  window->show();
  if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
  return window;
}

void TestfValtrin::firstStartShowsTheDefaults() {
  FWindow = OpenWindow();
  QCOMPARE(FWindow->windowTitle(),
           QStringLiteral("Valtrin  ") + QString::fromStdU16String(GetAppVersion()));
  QCOMPARE(FWindow->size(), QSize(527, 483));
  QCOMPARE(FWindow->minimumSize(), FWindow->maximumSize());
  QVERIFY(
      !(FWindow->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>("ePath"));

  QCOMPARE(Control<QLineEdit>("ePath")->text(), QString());
  QCOMPARE(Control<QLineEdit>("eMask")->text(), QStringLiteral("*.*"));
  QVERIFY(!Control<QPushButton>("bOK")->isEnabled());
  QVERIFY(Control<QRadioButton>("rNoChangeName")->isChecked());
  QCOMPARE(Control<TRadioGroup>("rgReplChar")->ItemIndex(), 0);
  for (QCheckBox* box : FWindow->findChildren<QCheckBox*>()) {
    QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
  }
  const TRenameOptions options = FWindow->Options();
  QCOMPARE(options.Table, DefaultTable());
  QCOMPARE(options.Table.size(), std::size_t(66));
  QCOMPARE(options.ReplaceChar, 0);
  QVERIFY(!options.ToUpperCase && !options.ToLowerCase);
}

namespace {

// The Qt class that makes each kind of control of the table.
const char* QtClassOf(TControlKind kind) {
  switch (kind) {
    case TControlKind::Panel:
      return "QWidget";
    case TControlKind::Bevel:
      return "TBevel";
    case TControlKind::Label:
      return "QLabel";
    case TControlKind::Link:
      return "TLinkLabel";
    case TControlKind::GroupBox:
      return "QGroupBox";
    case TControlKind::RadioGroup:
      return "TRadioGroup";
    case TControlKind::RadioItem:
    case TControlKind::RadioButton:
      return "QRadioButton";
    case TControlKind::Edit:
    case TControlKind::UpperEdit:
      return "QLineEdit";
    case TControlKind::Memo:
      return "QPlainTextEdit";
    case TControlKind::Button:
      return "QPushButton";
    case TControlKind::CheckBox:
      return "QCheckBox";
    case TControlKind::LogList:
      return "TLogListBox";
  }
  return "";
}

}  // namespace

void TestfValtrin::controlsFollowTheLayout_data() {
  QTest::addColumn<int>("id");
  // The radio group's items are placed by the group.
  for (const TControlDef& control : ControlTable())
    if (control.Kind != TControlKind::RadioItem)
      QTest::newRow(control.Name) << static_cast<int>(control.Id);
}

void TestfValtrin::controlsFollowTheLayout() {
  QFETCH(int, id);
  const TControlDef& expected = ControlDef(static_cast<TControlId>(id));
  FWindow = std::make_unique<TValtrinWindow>();

  auto* control = FWindow->findChild<QWidget*>(QLatin1String(expected.Name));
  QVERIFY(control);
  QCOMPARE(control->parentWidget()->objectName(),
           expected.Parent ? QLatin1String(ControlDef(expected.Parent).Name)
                           : QLatin1String("fValtrin"));
  QVERIFY2(control->inherits(QtClassOf(expected.Kind)), control->metaObject()->className());
  QCOMPARE(control->pos(), QPoint(expected.Left, expected.Top));
  // A label's size is its text's; the log list's height is trimmed to whole
  // rows.
  if (expected.Width > 0) QCOMPARE(control->width(), expected.Width);
  if (expected.Height > 0 && expected.Kind != TControlKind::LogList)
    QCOMPARE(control->height(), expected.Height);

  const QString text = QString::fromUtf16(expected.Text);
  if (auto* label = qobject_cast<QLabel*>(control))
    QCOMPARE(label->text(), text);
  else if (auto* button = qobject_cast<QAbstractButton*>(control))
    QCOMPARE(button->text(), text);
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    QCOMPARE(edit->text(), text);
  else if (auto* box = qobject_cast<QGroupBox*>(control))
    QCOMPARE(box->title(), text);
}

// No caption may be cut off, with the font that is really in use here:
// check boxes, radio buttons and push buttons hold their text, group box
// captions fit their frame, and a label neither leaves its parent nor runs
// into a neighbour.
void TestfValtrin::captionsFit() {
  FWindow = OpenWindow();
  for (QAbstractButton* button : FWindow->findChildren<QAbstractButton*>()) {
    const QString name = button->objectName().isEmpty() ? button->text() : button->objectName();
    if (qobject_cast<QPushButton*>(button)) {
      const int textWidth =
          button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
      QVERIFY2(textWidth + 4 <= button->width(), qPrintable(name));
    } else {
      QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name));
      QVERIFY2(button->fontMetrics().height() <= button->height(), qPrintable(name));
    }
  }
  for (QGroupBox* box : FWindow->findChildren<QGroupBox*>()) {
    const int titleWidth = box->fontMetrics().horizontalAdvance(box->title());
    QVERIFY2(titleWidth + 2 * 8 <= box->width(), qPrintable(box->objectName()));
  }
  for (QLabel* label : FWindow->findChildren<QLabel*>()) {
    const QRect place = label->geometry();
    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    QVERIFY2(label->parentWidget()->rect().contains(place), qPrintable(label->objectName()));
    for (QObject* sibling : label->parentWidget()->children()) {
      auto* widget = qobject_cast<QWidget*>(sibling);
      if (widget && widget != label)
        QVERIFY2(
            !widget->geometry().intersects(place),
            qPrintable(label->objectName() + QStringLiteral(" runs into ") + widget->objectName()));
    }
  }
}

void TestfValtrin::tabOrderFollowsTheGroups() {
  FWindow = OpenWindow();
  Control<QLineEdit>("ePath")->setText(
      QStringLiteral("x"));  // OK takes the focus only when enabled
  // Every control that takes the focus in the table's order, of radio
  // buttons that take turns only the checked one, and round to the path.
  QStringList expected;
  for (const TControlDef& control : ControlTable())
    if (TakesFocus(control) && !FollowsRadio(control))
      expected.append(*control.Name ? QLatin1String(control.Name)
                                    : QString::fromUtf16(control.Text));
  expected.append(expected.front());
  QStringList visited{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    visited.append(focus->objectName().isEmpty() ? qobject_cast<QAbstractButton*>(focus)->text()
                                                 : focus->objectName());
  }
  QCOMPARE(visited, expected);
}

void TestfValtrin::okFollowsThePath() {
  FWindow = OpenWindow();
  auto* ePath = Control<QLineEdit>("ePath");
  auto* bOK = Control<QPushButton>("bOK");
  QVERIFY(!bOK->isEnabled());
  QTest::keyClick(ePath, Qt::Key_A);
  QVERIFY(bOK->isEnabled());
  QTest::keyClick(ePath, Qt::Key_Backspace);
  QVERIFY(!bOK->isEnabled());
}

// A click on either option reaches the rules of the enabled states; a
// disabled box takes no click.
void TestfValtrin::replacementOptionsDisableTheirCounterparts() {
  FWindow = OpenWindow();
  auto* cReplSpace = Control<QCheckBox>("cReplSpace");
  auto* cReplUndr = Control<QCheckBox>("cReplUndr");
  Click(cReplSpace);
  QVERIFY(!Control<QCheckBox>("cRemSpace")->isEnabled() && !cReplUndr->isEnabled());
  Click(cReplUndr);
  QVERIFY(!cReplUndr->isChecked());
  Click(cReplSpace);
  Click(cReplUndr);
  QVERIFY(!Control<QCheckBox>("cRemUndr")->isEnabled() && !cReplSpace->isEnabled());
}

void TestfValtrin::maskTurnsTypedLettersToUpperCase() {
  FWindow = OpenWindow();
  auto* eMask = Control<QLineEdit>("eMask");
  eMask->clear();
  QTest::keyClicks(eMask, QStringLiteral("*.jpg;*."));
  for (const QString& letter : {QStringLiteral("č"), QStringLiteral("ř")})
    QTest::sendKeyEvent(QTest::Click, eMask, Qt::Key_unknown, letter, Qt::NoModifier);
  QTest::keyClick(eMask, Qt::Key_1);
  QCOMPARE(eMask->text(), QStringLiteral("*.JPG;*.ČŘ1"));
  QCOMPARE(FWindow->Options().Masks, std::u16string(u"*.JPG;*.ČŘ1"));
  // What the program puts there is kept as it is.
  eMask->setText(QStringLiteral("*.jpg"));
  QCOMPARE(eMask->text(), QStringLiteral("*.jpg"));
}

void TestfValtrin::enterRunsAndEscapeCloses() {
  QTemporaryDir tree;
  MakeFile(tree.filePath(QStringLiteral("č.txt")));
  FWindow = OpenWindow();
  auto* ePath = Control<QLineEdit>("ePath");
  auto* mTable = Control<QPlainTextEdit>("mTable");

  // No path, no run: Enter does nothing.
  QTest::keyClick(ePath, Qt::Key_Return);
  QVERIFY(FWindow->isVisible());
  QCOMPARE(Names(tree.path()), QStringList{QStringLiteral("č.txt")});

  // In the table Enter opens a new line.
  ePath->setText(tree.path());
  const int lines = mTable->blockCount();
  mTable->setFocus();
  QTest::keyClick(mTable, Qt::Key_Return);
  QCOMPARE(mTable->blockCount(), lines + 1);
  QCOMPARE(Names(tree.path()), QStringList{QStringLiteral("č.txt")});

  // Elsewhere Enter presses OK.
  bool summaryShown = false;
  AnswerModal([&](QWidget* modal) {
    summaryShown = qobject_cast<QMessageBox*>(modal) != nullptr;
    modal->close();
  });
  QTest::keyClick(Control<QCheckBox>("cSubDir"), Qt::Key_Enter, Qt::KeypadModifier);
  QVERIFY(summaryShown);
  QCOMPARE(Names(tree.path()), QStringList{QStringLiteral("c.txt")});

  TRenameOptions stored;
  QVERIFY(!Stored(stored));
  QTest::keyClick(ePath, Qt::Key_Escape);
  QVERIFY(!FWindow->isVisible());
  QVERIFY(Stored(stored));
}

void TestfValtrin::everyWayOfClosingSaves_data() {
  QTest::addColumn<std::function<void(TValtrinWindow&)>>("closeIt");
  QTest::newRow("Storno") << std::function<void(TValtrinWindow&)>([](TValtrinWindow& window) {
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("bCancel")), Qt::LeftButton);
  });
  QTest::newRow("Esc") << std::function<void(TValtrinWindow&)>([](TValtrinWindow& window) {
    QTest::keyClick(window.findChild<QCheckBox*>(QStringLiteral("cRenDir")), Qt::Key_Escape);
  });
  // The close button of the title bar and Alt+F4 reach the window as a close
  // request of the platform, the same one that QWindow::close() makes.
  QTest::newRow("title bar, Alt+F4") << std::function<void(TValtrinWindow&)>(
      [](TValtrinWindow& window) { window.windowHandle()->close(); });
  QTest::newRow("session end") << std::function<void(TValtrinWindow&)>(
      [](TValtrinWindow& window) { window.SessionEnding(); });
  QTest::newRow("application quit")
      << std::function<void(TValtrinWindow&)>([](TValtrinWindow& window) {
           QVERIFY(QMetaObject::invokeMethod(&window, "ApplicationQuitting"));
         });
}

void TestfValtrin::everyWayOfClosingSaves() {
  QFETCH(std::function<void(TValtrinWindow&)>, closeIt);
  FWindow = OpenWindow();
  Control<QLineEdit>("ePath")->setText(QStringLiteral("/data/fotky"));
  Click(Control<QCheckBox>("cSubDir"));
  Click(Control<QRadioButton>("rUpperName"));
  Control<TRadioGroup>("rgReplChar")->Item(1)->click();

  closeIt(*FWindow);

  TRenameOptions stored;
  QVERIFY(Stored(stored));
  QCOMPARE(stored.Path, std::u16string(u"/data/fotky"));
  QVERIFY(stored.SubDir);
  QVERIFY(stored.ToUpperCase && !stored.ToLowerCase);
  QCOMPARE(stored.ReplaceChar, 1);
  QCOMPARE(stored.Table, DefaultTable());
}

// Every kind of control takes its stored value: a replacement character
// out of range selects no item, and both cases stored leave lower case.
void TestfValtrin::settingsAreLoadedIntoTheControls() {
  TRenameOptions stored;
  stored.Path = u"/home/eva/Hudba";
  stored.Masks = u"*.MP3";
  stored.SubDir = true;
  stored.ReplaceSpace = true;
  stored.ReplaceUnderline = true;
  stored.RemoveSpace = true;
  stored.ToUpperCase = true;
  stored.ToLowerCase = true;
  stored.ReplaceChar = -5;
  stored.UseTable = true;
  stored.Table = {u"ä=ae", u"ß=ss"};
  ::SaveSettings(stored);

  FWindow = OpenWindow();
  QCOMPARE(Control<QLineEdit>("ePath")->text(), QStringLiteral("/home/eva/Hudba"));
  QVERIFY(Control<QPushButton>("bOK")->isEnabled());
  QCOMPARE(Control<QLineEdit>("eMask")->text(), QStringLiteral("*.MP3"));
  QVERIFY(Control<QCheckBox>("cSubDir")->isChecked());
  QVERIFY(!Control<QCheckBox>("cRenDir")->isChecked());
  // Both checked: each disables the other, and both removals are out of play.
  for (const char* name : {"cReplSpace", "cReplUndr"}) {
    QVERIFY2(Control<QCheckBox>(name)->isChecked(), name);
    QVERIFY2(!Control<QCheckBox>(name)->isEnabled(), name);
  }
  QVERIFY(Control<QCheckBox>("cRemSpace")->isChecked());
  QVERIFY(!Control<QCheckBox>("cRemSpace")->isEnabled());
  QVERIFY(!Control<QCheckBox>("cRemUndr")->isEnabled());
  QVERIFY(Control<QRadioButton>("rLowerName")->isChecked());
  QVERIFY(!Control<QRadioButton>("rUpperName")->isChecked());
  QCOMPARE(Control<TRadioGroup>("rgReplChar")->ItemIndex(), -1);
  QVERIFY(Control<QCheckBox>("cUseTable")->isChecked());
  QCOMPARE(Control<QPlainTextEdit>("mTable")->toPlainText(), QStringLiteral("ä=ae\nß=ss"));
  QCOMPARE(FWindow->Options().Table, stored.Table);
}

// A real run on a temporary tree: three files and one directory lose their
// marks; the box reports them in four lines, with the cursor already back.
void TestfValtrin::runReportsItsCounts() {
  QTemporaryDir tree;
  QDir root(tree.path());
  QVERIFY(root.mkpath(QStringLiteral("Žluťoučký kůň")));
  MakeFile(root.filePath(QStringLiteral("čeština.txt")));
  MakeFile(root.filePath(QStringLiteral("plain.txt")));
  MakeFile(root.filePath(QStringLiteral("Žluťoučký kůň/úpěl.mp3")));
  MakeFile(root.filePath(QStringLiteral("Žluťoučký kůň/ďábelské ódy.mp3")));
  FWindow = OpenWindow();
  Control<QLineEdit>("ePath")->setText(tree.path());
  Click(Control<QCheckBox>("cSubDir"));
  Click(Control<QCheckBox>("cRenDir"));

  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::Critical;
  QList<QAbstractButton*> buttons;
  bool cursorBack = false;
  int textHeight = 0, fourLinesHeight = 0;
  AnswerModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->buttons();
    cursorBack = QGuiApplication::overrideCursor() == nullptr;
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QLabel fourLines(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    fourLines.setFont(label->font());
    textHeight = label->sizeHint().height();
    fourLinesHeight = fourLines.sizeHint().height();
    box->accept();
  });
  QTest::mouseClick(Control<QPushButton>("bOK"), Qt::LeftButton);

  QCOMPARE(caption, QStringLiteral("Výsledek přejmenování"));
  QCOMPARE(text, QStringLiteral("Přejmenováno:\r\r3 souborů\r1 adresářů"));
  QCOMPARE(icon, QMessageBox::NoIcon);
  QCOMPARE(buttons.size(), 1);
  QVERIFY(cursorBack);
  QVERIFY(textHeight > 0);
  QCOMPARE(textHeight, fourLinesHeight);

  QCOMPARE(Names(tree.path()),
           (QStringList{QStringLiteral("Zlutoucky kun"), QStringLiteral("cestina.txt"),
                        QStringLiteral("plain.txt")}));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);

  // The list shows the log, and Ctrl+C in it puts those rows on the
  // clipboard, as plain UTF-8 text for other programs too.
  auto* lbMessage = Control<TLogListBox>("lbMessage");
  QCOMPARE(lbMessage->model()->rowCount(), 4);
  QString rows;
  for (int row = 0; row < 4; ++row)
    rows += lbMessage->model()->index(row, 0).data().toString() + QStringLiteral("\r\n");
  QVERIFY(rows.contains(QStringLiteral("/čeština.txt\r\n")));
  QApplication::setActiveWindow(FWindow.get());
  QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  lbMessage->setFocus();
  QTest::keyClick(lbMessage, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), rows);
  QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
           rows.toUtf8());
}

// While a run goes on, timers and painting get through, but a close request
// made meanwhile is refused and saves nothing.
void TestfValtrin::runKeepsTheWindowAliveButOpen() {
  QTemporaryDir tree;
  for (int i = 0; i < 20; ++i) MakeFile(tree.filePath(QStringLiteral("ř%1.txt").arg(i)));
  FWindow = OpenWindow();
  Control<QLineEdit>("ePath")->setText(tree.path());

  bool timerDuringRun = false, closedDuringRun = true;
  QTimer::singleShot(0, [&] {
    timerDuringRun = QGuiApplication::overrideCursor() != nullptr;
    closedDuringRun = FWindow->close();
  });
  AnswerModal([](QWidget* modal) { modal->close(); });
  QTest::mouseClick(Control<QPushButton>("bOK"), Qt::LeftButton);

  QVERIFY(timerDuringRun);
  QVERIFY(!closedDuringRun);
  QVERIFY(FWindow->isVisible());
  QVERIFY(QFile::exists(tree.filePath(QStringLiteral("r19.txt"))));
  TRenameOptions stored;
  QVERIFY(!Stored(stored));
}

// While a run goes on, its caption counts the entries walked. Of the
// user's input only Esc and a click on Storno get through: a click on a
// check box and the preview's shortcut are dropped, not kept for later.
// Esc stops the run (the summary says so) and Storno keeps the window open.
void TestfValtrin::runTakesOnlyEscAndStornoAndShowsItsProgress() {
  QTemporaryDir tree;
  for (int i = 0; i < 20; ++i) MakeFile(tree.filePath(QStringLiteral("ř%1.txt").arg(i)));
  FWindow = OpenWindow();
  const QString caption = FWindow->windowTitle();
  Control<QLineEdit>("ePath")->setText(tree.path());
  auto* cSubDir = Control<QCheckBox>("cSubDir");
  auto* bCancel = Control<QPushButton>("bCancel");
  auto* lbMessage = Control<TLogListBox>("lbMessage");
  QWindow* window = FWindow->windowHandle();
  QSignalSpy preview(lbMessage, &TLogListBox::PreviewRequested);

  for (const bool byEsc : {true, false}) {
    QString captionDuringRun, summary;
    QTimer::singleShot(0, [&] {
      captionDuringRun = FWindow->windowTitle();
      QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                        cSubDir->mapTo(FWindow.get(), QPoint(6, cSubDir->height() / 2)));
      QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
      if (byEsc)
        QTest::keyClick(window, Qt::Key_Escape);
      else
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          bCancel->mapTo(FWindow.get(), bCancel->rect().center()));
    });
    AnswerModal([&](QWidget* modal) {
      summary = static_cast<QMessageBox*>(modal)->text();
      modal->close();
    });
    QTest::mouseClick(Control<QPushButton>("bOK"), Qt::LeftButton);
    QCOMPARE(captionDuringRun, caption + QStringLiteral(" – položek: 1"));
    QCOMPARE(FWindow->windowTitle(), caption);
    QVERIFY(!cSubDir->isChecked());
    QCOMPARE(preview.count(), 0);
    QVERIFY(FWindow->isVisible());
    // Stopped before the first entry.
    QCOMPARE(summary, QStringLiteral("Přejmenování přerušeno:\r\r0 souborů\r0 adresářů"));
  }
  QCOMPARE(Names(tree.path()).filter(QStringLiteral("ř")).size(), 20);
}

// The preview's shortcut works with the focus in any of the edits, which
// keep their text.
void TestfValtrin::previewShortcutWorksInEveryEdit() {
  FWindow = OpenWindow();
  QSignalSpy preview(Control<TLogListBox>("lbMessage"), &TLogListBox::PreviewRequested);
  const std::pair<const char*, QWidget*> edits[] = {
      {"ePath", Control<QLineEdit>("ePath")},
      {"eMask", Control<QLineEdit>("eMask")},
      {"mTable", Control<QPlainTextEdit>("mTable")},
  };
  const QString table = Control<QPlainTextEdit>("mTable")->toPlainText();
  Control<QLineEdit>("ePath")->setText(QStringLiteral("/nikde"));
  int presses = 0;
  for (const auto& [name, edit] : edits) {
    edit->setFocus();
    QTest::keyClick(FWindow->windowHandle(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(preview.count() == ++presses, name);
    QCOMPARE(QApplication::focusWidget(), edit);
  }
  QCOMPARE(Control<QLineEdit>("ePath")->text(), QStringLiteral("/nikde"));
  QCOMPARE(Control<QLineEdit>("eMask")->text(), QStringLiteral("*.*"));
  QCOMPARE(Control<QPlainTextEdit>("mTable")->toPlainText(), table);
}

// After a run, the undo's shortcut asks its question with the focus in any
// of the edits; answered "Ne", it changes nothing.
void TestfValtrin::undoShortcutAsksInEveryEdit() {
  QTemporaryDir tree;
  MakeFile(tree.filePath(QStringLiteral("č.txt")));
  FWindow = OpenWindow();
  Control<QLineEdit>("ePath")->setText(tree.path());
  AnswerModal([](QWidget* modal) { modal->close(); });
  QTest::mouseClick(Control<QPushButton>("bOK"), Qt::LeftButton);
  QCOMPARE(Names(tree.path()), QStringList{QStringLiteral("c.txt")});
  for (const char* name : {"ePath", "eMask", "mTable"}) {
    // Offscreen, a closed box leaves no window active.
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QWidget* edit = FWindow->findChild<QWidget*>(QLatin1String(name));
    edit->setFocus();
    QString question;
    AnswerModal([&](QWidget* modal) {
      question = static_cast<QMessageBox*>(modal)->text();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(FWindow->windowHandle(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(question.endsWith(QStringLiteral("zpět:\r\r1 souborů\r0 adresářů")), name);
    QCOMPARE(FWindow->focusWidget(), edit);
  }
  QCOMPARE(Names(tree.path()), QStringList{QStringLiteral("c.txt")});
}

// The questions: "Ano" and "Ne", no icon, Enter for the default, which is
// "Ano" before an undo and "Ne" before a run that cannot be undone; Esc
// answers "Ne".
void TestfValtrin::yesNoBoxSpeaksCzech() {
  FWindow = OpenWindow();
  for (const auto& [preset, key, expected] : {std::tuple{TAnswer::Yes, Qt::Key_Return, true},
                                              {TAnswer::Yes, Qt::Key_Escape, false},
                                              {TAnswer::No, Qt::Key_Return, false}}) {
    QStringList buttons;
    QString caption, text, preselected;
    QMessageBox::Icon icon = QMessageBox::Critical;
    AnswerModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      for (QAbstractButton* button : box->buttons()) buttons.append(button->text());
      preselected = box->defaultButton()->text();
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      QTest::keyClick(box, key);
    });
    QCOMPARE(FWindow->AskYesNo(u"Otázka", u"Opravdu?\r\rAno, nebo ne", preset), expected);
    QCOMPARE(preselected, preset == TAnswer::Yes ? QStringLiteral("&Ano") : QStringLiteral("&Ne"));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Ano"), QStringLiteral("&Ne")}));
    QCOMPARE(caption, QStringLiteral("Otázka"));
    QCOMPARE(text, QStringLiteral("Opravdu?\r\rAno, nebo ne"));
    QCOMPARE(icon, QMessageBox::NoIcon);
  }
}

// The rows of a preview join the old path and the new name with an arrow,
// which the window's Tahoma lacks: a font that has it draws it.
void TestfValtrin::previewArrowHasAGlyph() {
  FWindow = OpenWindow();
  QTextLayout layout(QStringLiteral("/fotky/Kůň.jpg → Kun.jpg"),
                     Control<TLogListBox>("lbMessage")->font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns())
    for (const quint32 glyph : run.glyphIndexes()) {
      QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
      ++glyphs;
    }
  QCOMPARE(glyphs, 24);
}

// One folder dropped anywhere on the window, the edits included, fills
// ePath; anything else changes nothing, and no edit takes the text.
void TestfValtrin::droppedFolderFillsThePath() {
  QTemporaryDir tree;
  const QString photos = tree.filePath(QStringLiteral("Fotky léto"));
  const QString music = tree.filePath(QStringLiteral("Hudba"));
  QVERIFY(QDir().mkpath(photos) && QDir().mkpath(music));
  MakeFile(tree.filePath(QStringLiteral("soubor.txt")));
  FWindow = OpenWindow();
  auto* ePath = Control<QLineEdit>("ePath");
  auto* eMask = Control<QLineEdit>("eMask");
  auto* mTable = Control<QPlainTextEdit>("mTable");
  const QString table = mTable->toPlainText();
  const QList<QWidget*> targets{ePath, eMask, mTable, Control<QGroupBox>("GroupBox3"),
                                FWindow.get()};

  auto web = std::make_unique<QMimeData>();
  web->setUrls({QUrl(QStringLiteral("https://www.pelvan.example/valtrin"))});
  auto text = std::make_unique<QMimeData>();
  text->setText(photos);
  std::vector<std::pair<const char*, std::unique_ptr<QMimeData>>> refused;
  refused.emplace_back("a file", Dragged({tree.filePath(QStringLiteral("soubor.txt"))}));
  refused.emplace_back("two folders", Dragged({photos, music}));
  refused.emplace_back("a web address", std::move(web));
  refused.emplace_back("text", std::move(text));
  ePath->setText(music);
  for (QWidget* over : targets) {
    for (const auto& [what, data] : refused) {
      const TDragResult result = DragAndDrop(FWindow.get(), over, *data);
      const QByteArray where = over->objectName().toUtf8() + ": " + what;
      QVERIFY2(!result.Offered && !result.Dropped, where.constData());
      QCOMPARE(ePath->text(), music);
      QCOMPARE(eMask->text(), QStringLiteral("*.*"));
      QCOMPARE(mTable->toPlainText(), table);
    }
  }

  const std::unique_ptr<QMimeData> folder = Dragged({photos});
  for (QWidget* over : targets) {
    ePath->clear();
    const TDragResult result = DragAndDrop(FWindow.get(), over, *folder);
    QVERIFY2(result.Offered && result.Dropped, qPrintable(over->objectName()));
    QCOMPARE(result.Action, Qt::LinkAction);
    QCOMPARE(ePath->text(), photos);
    QVERIFY(Control<QPushButton>("bOK")->isEnabled());
    QCOMPARE(eMask->text(), QStringLiteral("*.*"));
    QCOMPARE(mTable->toPlainText(), table);
  }
  QCOMPARE(Names(photos), QStringList());  // nothing ran
}

void TestfValtrin::folderBrowserSetsThePathAndMovesTheFocus() {
  QTemporaryDir chosen;
  FWindow = OpenWindow();
  auto* ePath = Control<QLineEdit>("ePath");
  ePath->setText(QStringLiteral("/nowhere"));

  QString startedAt;
  AnswerModal([&](QWidget* modal) {
    auto* browser = qobject_cast<QFileDialog*>(modal);
    QVERIFY(browser);
    startedAt = browser->directory().absolutePath();
    browser->reject();
  });
  QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
  QCOMPARE(ePath->text(), QStringLiteral("/nowhere"));
  QCOMPARE(FWindow->focusWidget(), Control<QCheckBox>("cSubDir"));

  ePath->setText(chosen.path());
  ePath->setFocus();
  AnswerModal([&](QWidget* modal) {
    auto* browser = qobject_cast<QFileDialog*>(modal);
    QVERIFY(browser);
    startedAt = browser->directory().absolutePath();
    static_cast<QDialog*>(browser)->accept();
  });
  QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
  QCOMPARE(startedAt, QDir(chosen.path()).absolutePath());
  QCOMPARE(ePath->text(), QDir::toNativeSeparators(chosen.path()));
  QCOMPARE(FWindow->focusWidget(), Control<QCheckBox>("cSubDir"));
}

void TestfValtrin::linksOpenMailAndWeb() {
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "OpenUrl");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "OpenUrl");
  FOpenedUrls.clear();
  FWindow = OpenWindow();
  auto* lAuthor = Control<QLabel>("lAuthor");
  auto* lWeb = Control<QLabel>("lWeb");
  QTest::mouseClick(lAuthor, Qt::LeftButton);
  QTest::mouseClick(lWeb, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

  QCOMPARE(FOpenedUrls.size(), 2);
  QCOMPARE(FOpenedUrls[0].scheme(), QStringLiteral("mailto"));
  QVERIFY(FOpenedUrls[0].path().contains(QLatin1Char('@')));
  QCOMPARE(FOpenedUrls[0].query(QUrl::FullyEncoded),
           QStringLiteral("Subject=Pripominky%20k%20Valtrin"));
  QCOMPARE(FOpenedUrls[1].toString(), lWeb->text());
  QVERIFY(lAuthor->font().underline() && lWeb->font().underline());
  QCOMPARE(lWeb->cursor().shape(), Qt::PointingHandCursor);
}

void TestfValtrin::standardDialogsSpeakCzech() {
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušit"));
}

QTEST_MAIN(TestfValtrin)
#include "tst_fValtrin.moc"
