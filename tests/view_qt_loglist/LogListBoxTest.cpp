#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "engine/RenameLog.h"
#include "ui/qt/loglist/LogImageList.h"
#include "ui/qt/loglist/QtLogListBox.h"

namespace {

constexpr int kRowHeight = 16;

// The list where the main window puts it, beside a field and a check box, so
// that the focus can be in the list or elsewhere in the window.
struct TWindow {
  TRenameLog Log;
  QWidget Form;
  TLogListBox* List;
  QLineEdit* Field;
  QCheckBox* Box;

  TWindow()
      : List(new TLogListBox(Log, &Form)), Field(new QLineEdit(&Form)), Box(new QCheckBox(&Form)) {
    Form.resize(530, 480);
    List->setGeometry(8, 359, 377, 84);
    Field->setGeometry(8, 8, 200, 21);
    Box->setGeometry(8, 40, 200, 17);
    // As in the program, the window opens with the focus in the path field.
    Field->setFocus();
  }

  void Show() {
    Form.show();
    QApplication::setActiveWindow(&Form);
    QVERIFY(QTest::qWaitForWindowActive(&Form));
  }

  QImage Rows() const { return List->viewport()->grab().toImage(); }
};

QString Utf16(const char16_t* text) { return QString::fromUtf16(text); }

bool IsYellow(QColor c) { return c.red() > 200 && c.green() > 160 && c.blue() < 120; }
bool IsWhite(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }
bool IsDarkBlue(QColor c) { return c.blue() > 90 && c.red() < 70 && c.green() < 70; }
bool IsRed(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }
bool IsBrightYellow(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 100; }

// Whether any pixel of the area differs from the colour.
bool HasInk(const QImage& image, const QRect& area, QColor background) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != background) return true;
  return false;
}

}  // namespace

class TLogListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void drawsEachKindWithItsPicture();
  void picturesAreSharpOnHighDpi();
  void selectedRowShowsSelectionColours();
  void focusedRowIsFramed();
  void longPathIsClippedWithoutSidewaysScrolling();
  void reloadAndSyncFollowTheLog();
  void emptyLogShowsAGreyHint();
  void popupMenuOffersCopyPreviewAndUndo();
  void previewAndUndoShortcutsWorkAnywhereInTheWindow();
  void ctrlCAsksForTheCopyOnlyWhileTheListHasFocus();
  void heightIsTrimmedToWholeRows_data();
  void heightIsTrimmedToWholeRows();
};

// Each row: its kind's picture at x 2 of the row, the text from x 20 on,
// nothing else before the text.
void TLogListBoxTest::drawsEachKindWithItsPicture() {
  TWindow window;
  window.Log.Append(u"/fotky/Dovolená", lkDirRenamed);
  window.Log.Append(u"/fotky/Dovolená/kůň.jpg", lkFileRenamed);
  window.Log.Append(u"/fotky/Dovolená/zámek.jpg", lkFailed);
  window.List->Reload();
  window.Show();
  const QImage rows = window.Rows();
  const QColor base = window.List->palette().color(QPalette::Base);

  struct TProbe {
    int Row;
    QPoint InPicture;
    bool (*Expect)(QColor);
    const char* What;
  };
  const TProbe probes[] = {
      {0, {8, 10}, IsYellow, "folder"},
      {0, {4, 10}, IsYellow, "folder"},
      {1, {7, 9}, IsDarkBlue, "line of text"},
      {1, {7, 8}, IsWhite, "sheet"},
      {1, {4, 13}, IsWhite, "sheet"},
      {2, {8, 8}, IsWhite, "cross"},
      {2, {3, 8}, IsRed, "disc"},
      {2, {8, 13}, IsRed, "disc"},
  };
  for (const TProbe& probe : probes) {
    const QPoint at = QPoint(2, probe.Row * kRowHeight) + probe.InPicture;
    const QColor colour = rows.pixelColor(at);
    QVERIFY2(probe.Expect(colour), qPrintable(QStringLiteral("row %1: no %2 at %3,%4 but %5")
                                                  .arg(probe.Row)
                                                  .arg(probe.What)
                                                  .arg(at.x())
                                                  .arg(at.y())
                                                  .arg(colour.name())));
  }
  for (int row = 0; row < 3; ++row) {
    const int top = row * kRowHeight;
    QVERIFY2(!HasInk(rows, QRect(0, top, 2, kRowHeight), base), "drawn left of the picture");
    QVERIFY2(!HasInk(rows, QRect(18, top, 2, kRowHeight), base),
             "drawn between the picture and the text");
    QVERIFY2(HasInk(rows, QRect(20, top + 2, 60, kRowHeight - 2), base), "no text");
  }
  QVERIFY2(!HasInk(rows, QRect(0, 3 * kRowHeight, rows.width(), kRowHeight), base),
           "drawn below the last row");
}

// On a screen of twice the density each picture is drawn from its own
// double-size version, pixel for pixel, not enlarged from the small one.
void TLogListBoxTest::picturesAreSharpOnHighDpi() {
  const TLogImageList images;
  const std::pair<TLogKind, const char*> kinds[] = {
      {lkDirRenamed, "dir-renamed"}, {lkFileRenamed, "file-renamed"}, {lkFailed, "failed"}};
  for (const auto& [kind, name] : kinds) {
    QImage drawn(32, 32, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(2);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    images.Draw(&painter, QPoint(0, 0), kind);
    painter.end();
    const QImage large = QImage(QStringLiteral(":/loglist/images/%1@2x.png").arg(name))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(large.size(), QSize(32, 32));
    drawn.setDevicePixelRatio(1);
    QVERIFY2(drawn == large, name);
  }
}

void TLogListBoxTest::selectedRowShowsSelectionColours() {
  TWindow window;
  QPalette palette = window.List->palette();
  palette.setColor(QPalette::Highlight, QColor(0, 128, 0));
  palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
  palette.setColor(QPalette::Base, QColor(255, 255, 255));
  palette.setColor(QPalette::Text, QColor(0, 0, 0));
  window.List->setPalette(palette);
  window.Log.Append(u"/a/IIIIIIII", lkFileRenamed);
  window.Log.Append(u"/b/IIIIIIII", lkFileRenamed);
  window.List->Reload();
  window.Show();
  window.List->setCurrentIndex(window.List->model()->index(1, 0));

  const QImage rows = window.Rows();
  const int right = rows.width() - 3;
  QCOMPARE(rows.pixelColor(right, 0 * kRowHeight + 8), QColor(255, 255, 255));
  QCOMPARE(rows.pixelColor(right, 1 * kRowHeight + 8), QColor(0, 128, 0));

  auto hasYellowText = [&](int row) {
    for (int y = row * kRowHeight + 2; y < (row + 1) * kRowHeight; ++y)
      for (int x = 20; x < 100; ++x)
        if (IsBrightYellow(rows.pixelColor(x, y))) return true;
    return false;
  };
  QVERIFY2(hasYellowText(1), "the selected row's text is not in the selection's text colour");
  QVERIFY2(!hasYellowText(0), "an unselected row's text is in the selection's text colour");
}

void TLogListBoxTest::focusedRowIsFramed() {
  TWindow window;
  window.Log.Append(u"/a", lkDirRenamed);
  window.Log.Append(u"/b", lkDirRenamed);
  window.List->Reload();
  window.Show();
  window.List->selectionModel()->setCurrentIndex(window.List->model()->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
  const QColor base = window.List->palette().color(QPalette::Base);
  // Along the top and bottom edges of a row, right of its short text.
  const auto framed = [&](int row) {
    const QImage rows = window.Rows();
    const int top = row * kRowHeight;
    return HasInk(rows, QRect(100, top, 200, 1), base) &&
           HasInk(rows, QRect(100, top + kRowHeight - 1, 200, 1), base);
  };

  window.Field->setFocus();
  QVERIFY(!framed(0));
  window.List->setFocus();
  QVERIFY(framed(0));
  QVERIFY(!framed(1));
}

void TLogListBoxTest::longPathIsClippedWithoutSidewaysScrolling() {
  TWindow window;
  window.Log.Append(std::u16string(400, u'M'), lkFileRenamed);
  window.List->Reload();
  window.Show();

  QCOMPARE(window.List->horizontalScrollBar()->maximum(), 0);
  QVERIFY(!window.List->horizontalScrollBar()->isVisible());
  const QImage rows = window.Rows();
  const QColor base = window.List->palette().color(QPalette::Base);
  QVERIFY2(HasInk(rows, QRect(rows.width() - 4, 2, 4, kRowHeight - 2), base),
           "the text stops short of the edge");
  QVERIFY2(!HasInk(rows, QRect(0, kRowHeight, rows.width(), kRowHeight), base),
           "the text runs into the next row");
}

void TLogListBoxTest::reloadAndSyncFollowTheLog() {
  TWindow window;
  QAbstractItemModel* model = window.List->model();
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  window.Log.Append(u"/previous run/a", lkFileRenamed);
  window.Log.Append(u"/previous run/b", lkFailed);
  window.List->Reload();
  QCOMPARE(model->rowCount(), 2);

  // A new run: the previous rows go, and a run that renames nothing leaves
  // the list empty.
  window.Log.Clear();
  window.List->Reload();
  QCOMPARE(model->rowCount(), 0);
  window.Show();

  // Rows gained during the run arrive in one batch per call.
  window.Log.Append(u"/run/a", lkFileRenamed);
  window.Log.Append(u"/run/b", lkFileRenamed);
  window.Log.Append(u"/run", lkDirRenamed);
  window.List->SyncRows();
  window.List->SyncRows();
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(inserted.count(), 1);
  QCOMPARE(inserted[0][1].toInt(), 0);
  QCOMPARE(inserted[0][2].toInt(), 2);
  QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("/run"));

  // A log cleared without a Reload must not leave rows behind that point
  // past its end.
  window.Log.Clear();
  window.List->SyncRows();
  QCOMPARE(model->rowCount(), 0);
}

// The hint is painted in grey on the empty list only, and no row holds it:
// nothing to select, count or copy.
void TLogListBoxTest::emptyLogShowsAGreyHint() {
  TWindow window;
  window.Show();
  QCOMPARE(window.List->model()->rowCount(), 0);
  const QColor base = window.List->palette().color(QPalette::Base);
  const QColor text = window.List->palette().color(QPalette::Text);
  const auto hintDrawn = [&] {
    const QImage rows = window.Rows();
    bool grey = false;
    for (int y = 0; y < kRowHeight; ++y)
      for (int x = 0; x < rows.width(); ++x) {
        const QColor colour = rows.pixelColor(x, y);
        if (colour == text) return false;  // drawn as a row's text would be
        grey = grey || colour != base;
      }
    return grey;
  };
  QVERIFY2(hintDrawn(), "no grey hint on the empty list");
  // The hint's one line, nothing below it.
  const QImage rows = window.Rows();
  QVERIFY(!HasInk(rows, QRect(0, kRowHeight, rows.width(), kRowHeight), base));
  window.List->setFocus();
  QTest::keyClick(window.List, Qt::Key_Down);
  QVERIFY(!window.List->currentIndex().isValid());

  window.Log.Append(u"/a", lkFileRenamed);
  window.List->SyncRows();
  QVERIFY(!hintDrawn());
  window.Log.Clear();
  window.List->Reload();
  QVERIFY(hintDrawn());
}

// Copy, a separator, the preview and the undo, in this order, with their
// shortcuts shown; N and V choose the preview and the undo while the menu is
// open, and a disabled item is not chosen.
void TLogListBoxTest::popupMenuOffersCopyPreviewAndUndo() {
  TWindow window;
  window.Show();
  auto* menu = window.List->findChild<QMenu*>(QStringLiteral("PopupMenu"));
  QVERIFY(menu);
  const QList<QAction*> items = menu->actions();
  QCOMPARE(items.size(), 4);
  QVERIFY(items[1]->isSeparator());
  const struct {
    QAction* Item;
    const char* Name;
    const char16_t* Text;
    QKeySequence Shortcut;
    void (TLogListBox::*Request)();
  } expected[] = {
      {items[0], "Koprovatlogdoschrnky1", u"Kopírovat log do schránky",
       QKeySequence(Qt::CTRL | Qt::Key_C), &TLogListBox::CopyRequested},
      {items[2], "Nhledpejmenovn1", u"&Náhled přejmenování",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &TLogListBox::PreviewRequested},
      {items[3], "Vrtitposlednpejmenovn1", u"&Vrátit poslední přejmenování",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TLogListBox::UndoRequested},
  };
  for (const auto& item : expected) {
    QCOMPARE(item.Item->objectName(), QLatin1String(item.Name));
    QCOMPARE(item.Item->text(), Utf16(item.Text));
    QCOMPARE(item.Item->shortcut(), item.Shortcut);
    QSignalSpy asked(window.List, item.Request);
    item.Item->trigger();
    QCOMPARE(asked.count(), 1);
  }

  QSignalSpy aboutToShow(window.List, &TLogListBox::MenuAboutToShow);
  QSignalSpy preview(window.List, &TLogListBox::PreviewRequested);
  QSignalSpy undo(window.List, &TLogListBox::UndoRequested);
  const auto openAndPress = [&](Qt::Key key) {
    const QPoint at(20, 8);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.List->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window.List->viewport(), &event);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, key);
    QTRY_VERIFY(!menu->isVisible() || (menu->close(), false));
  };
  openAndPress(Qt::Key_N);
  QCOMPARE(aboutToShow.count(), 1);
  QCOMPARE(preview.count(), 1);
  openAndPress(Qt::Key_V);
  QCOMPARE(undo.count(), 1);
  window.List->SetUndoEnabled(false);
  openAndPress(Qt::Key_V);
  QCOMPARE(undo.count(), 1);
  QCOMPARE(preview.count(), 1);
}

// With the focus in a field, on a check box or in the list, the shortcuts
// of the preview and the undo reach the list's menu items, and the field
// keeps its text.
void TLogListBoxTest::previewAndUndoShortcutsWorkAnywhereInTheWindow() {
  TWindow window;
  window.Show();
  QSignalSpy preview(window.List, &TLogListBox::PreviewRequested);
  QSignalSpy undo(window.List, &TLogListBox::UndoRequested);
  window.Field->setText(QStringLiteral("/fotky"));
  int presses = 0;
  for (QWidget* focus : {static_cast<QWidget*>(window.Field), static_cast<QWidget*>(window.Box),
                         static_cast<QWidget*>(window.List)}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ++presses;
    QCOMPARE(preview.count(), presses);
    QCOMPARE(undo.count(), presses);
  }
  QCOMPARE(window.Field->text(), QStringLiteral("/fotky"));

  window.List->SetPreviewEnabled(false);
  window.List->SetUndoEnabled(false);
  QTest::keyClick(window.Field, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(window.Field, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(preview.count(), presses);
  QCOMPARE(undo.count(), presses);
}

// The shortcut belongs to the list: Ctrl+C in a field copies the field's own
// text, not the log.
void TLogListBoxTest::ctrlCAsksForTheCopyOnlyWhileTheListHasFocus() {
  TWindow window;
  window.Log.Append(u"/fotky/Škoda", lkDirRenamed);
  window.List->Reload();
  window.Show();
  QSignalSpy asked(window.List, &TLogListBox::CopyRequested);
  for (QWidget* elsewhere :
       {static_cast<QWidget*>(window.Field), static_cast<QWidget*>(window.Box)}) {
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(asked.count(), 0);
  }

  window.List->setFocus();
  window.List->setCurrentIndex(window.List->model()->index(0, 0));
  QTest::keyClick(window.List, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(asked.count(), 1);
}

void TLogListBoxTest::heightIsTrimmedToWholeRows_data() {
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("whileShown");

  for (const bool shown : {false, true}) {
    const char* when = shown ? "shown" : "hidden";
    for (const int height : {84, 85, 99, 100, 40, 19})
      QTest::addRow("%d %s", height, when) << height << shown;
  }
}

void TLogListBoxTest::heightIsTrimmedToWholeRows() {
  QFETCH(int, height);
  QFETCH(bool, whileShown);

  TWindow window;
  if (whileShown) window.Show();
  window.List->setGeometry(8, 359, 377, height);
  if (!whileShown) window.Show();

  TLogListBox* list = window.List;
  QCOMPARE(list->viewport()->height() % kRowHeight, 0);
  QVERIFY(list->viewport()->height() > 0 || height < kRowHeight + 2 * list->frameWidth());
  QVERIFY(list->height() <= height);
  QVERIFY(list->height() > height - kRowHeight);
  // The viewport is laid out for the trimmed height, not left at the old one.
  QCOMPARE(list->viewport()->height(), list->height() - 2 * list->frameWidth());
  QCOMPARE(list->width(), 377);
}

QTEST_MAIN(TLogListBoxTest)
#include "LogListBoxTest.moc"
