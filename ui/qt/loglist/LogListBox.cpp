#include "LogListBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "LogItemDelegate.h"
#include "LogListModel.h"

TLogListBox::TLogListBox(const TRenameLog& log, QWidget* parent)
    : QListView(parent),
      FModel(new TLogListModel(log, this)),
      PopupMenu(new QMenu(this)),
      Koprovatlogdoschrnky1(new QAction(QStringLiteral("Kopírovat log do schránky"), this)) {
  setItemDelegate(new TLogItemDelegate(this));
  setModel(FModel);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);

  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  Koprovatlogdoschrnky1->setObjectName(QStringLiteral("Koprovatlogdoschrnky1"));
  Koprovatlogdoschrnky1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // The shortcut belongs to the list: Ctrl+C in the path or mask field
  // copies their own text, not the log.
  Koprovatlogdoschrnky1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  PopupMenu->addAction(Koprovatlogdoschrnky1);
  addAction(Koprovatlogdoschrnky1);
  connect(Koprovatlogdoschrnky1, &QAction::triggered, this, &TLogListBox::CopyRequested);
}

void TLogListBox::Reload() { FModel->Reload(); }

void TLogListBox::SyncRows() { FModel->SyncRows(); }

void TLogListBox::contextMenuEvent(QContextMenuEvent* event) {
  PopupMenu->popup(event->globalPos());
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
