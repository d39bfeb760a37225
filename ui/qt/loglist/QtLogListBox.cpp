#include "QtLogListBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "LogItemDelegate.h"
#include "LogList.h"
#include "LogListModel.h"

namespace {

// An item of the pop-up menu that asks for `request`.
QAction* MenuItem(TLogListBox* list, QMenu* menu, const char* name, const QString& text,
                  const QKeySequence& shortcut, void (TLogListBox::*request)()) {
  auto* item = new QAction(text, list);
  item->setObjectName(QLatin1String(name));
  item->setShortcut(shortcut);
  menu->addAction(item);
  list->addAction(item);
  QObject::connect(item, &QAction::triggered, list, request);
  return item;
}

}  // namespace

TLogListBox::TLogListBox(const TRenameLog& log, QWidget* parent)
    : QListView(parent), FModel(new TLogListModel(log, this)), PopupMenu(new QMenu(this)) {
  setItemDelegate(new TLogItemDelegate(this));
  setModel(FModel);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);

  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  Koprovatlogdoschrnky1 = MenuItem(this, PopupMenu, "Koprovatlogdoschrnky1",
                                   QStringLiteral("Kopírovat log do schránky"),
                                   QKeySequence(Qt::CTRL | Qt::Key_C), &TLogListBox::CopyRequested);
  // The copy belongs to the list: Ctrl+C in the path or mask field copies
  // their own text, not the log.
  Koprovatlogdoschrnky1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  PopupMenu->addSeparator();
  // Keys that no edit of the window takes for itself, in either toolkit
  // (Ctrl+Z and Ctrl+Y undo and redo the typing; Ctrl+Alt is AltGr on a
  // Czech keyboard), named after the items' underlined letters.
  Nhledpejmenovn1 =
      MenuItem(this, PopupMenu, "Nhledpejmenovn1", QStringLiteral("&Náhled přejmenování"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &TLogListBox::PreviewRequested);
  Vrtitposlednpejmenovn1 = MenuItem(
      this, PopupMenu, "Vrtitposlednpejmenovn1", QStringLiteral("&Vrátit poslední přejmenování"),
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TLogListBox::UndoRequested);
  for (QAction* item : {Nhledpejmenovn1, Vrtitposlednpejmenovn1})
    item->setShortcutContext(Qt::WindowShortcut);
  connect(PopupMenu, &QMenu::aboutToShow, this, &TLogListBox::MenuAboutToShow);
}

void TLogListBox::Reload() { FModel->Reload(); }

void TLogListBox::SyncRows() { FModel->SyncRows(); }

void TLogListBox::SetPreviewEnabled(bool enabled) { Nhledpejmenovn1->setEnabled(enabled); }

void TLogListBox::SetUndoEnabled(bool enabled) { Vrtitposlednpejmenovn1->setEnabled(enabled); }

void TLogListBox::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu->popup(event->globalPos());
}

// The hint is painted over the empty list, in the grey of a field's
// placeholder text, clipped to the first row's place as a row's text is; no
// row of the model holds it.
void TLogListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (FModel->rowCount() != 0) return;
  QPainter painter(viewport());
  const QRect line(0, 0, viewport()->width(), TLogItemDelegate::kRowHeight);
  painter.setClipRect(line);
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(line.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf16(kLogHint));
}

// Trimmed after the list has laid out its viewport for the new size, when
// a resize of its own is laid out too. A hidden list gets its resize only as
// it is shown, too early for that, and is trimmed once it is shown.
bool TLogListBox::event(QEvent* event) {
  const bool handled = QListView::event(event);
  if ((event->type() == QEvent::Resize && isVisible()) || event->type() == QEvent::Show)
    TrimToWholeRows();
  return handled;
}

// The rows fill the viewport, not the frame around it, so the viewport's
// height is the one made a multiple of the row height.
void TLogListBox::TrimToWholeRows() {
  const int spare = viewport()->height() % TLogItemDelegate::kRowHeight;
  if (spare != 0) resize(width(), height() - spare);
}
