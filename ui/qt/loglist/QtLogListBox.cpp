#include "ui/qt/loglist/QtLogListBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "ui/qt/loglist/LogItemDelegate.h"
#include "ui/qt/loglist/LogListModel.h"
#include "ui/window/LogList.h"
#include "ui/window/PopupMenu.h"

namespace {

QKeySequence Shortcut(const TMenuItem& item) {
  Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
  if (item.ShortcutShift) modifiers |= Qt::ShiftModifier;
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(item.ShortcutKey)));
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
  for (const TMenuItem& item : PopupMenuItems()) {
    if (item.SeparatorBefore) PopupMenu->addSeparator();
    auto* action = new QAction(QString::fromUtf16(item.Text), this);
    action->setObjectName(QLatin1String(item.Name));
    action->setShortcut(Shortcut(item));
    action->setShortcutContext(item.WholeWindow ? Qt::WindowShortcut
                                                : Qt::WidgetWithChildrenShortcut);
    PopupMenu->addAction(action);
    addAction(action);
    switch (item.Command) {
      case TMenuCommand::CopyLog:
        Koprovatlogdoschrnky1 = action;
        connect(action, &QAction::triggered, this, &TLogListBox::CopyRequested);
        break;
      case TMenuCommand::Preview:
        Nhledpejmenovn1 = action;
        connect(action, &QAction::triggered, this, &TLogListBox::PreviewRequested);
        break;
      case TMenuCommand::Undo:
        Vrtitposlednpejmenovn1 = action;
        connect(action, &QAction::triggered, this, &TLogListBox::UndoRequested);
        break;
    }
  }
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
