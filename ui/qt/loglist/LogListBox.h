#pragma once

#include <QListView>

class QAction;
class QMenu;
class TLogListModel;
class TRenameLog;

// lbMessage: the log of the last run, one row per entry with the picture of
// its kind. A view over the engine's log, with no item object per row.
// Shows only whole rows: its height is trimmed so that they fill it.
class TLogListBox : public QListView {
  Q_OBJECT
 public:
  TLogListBox(const TRenameLog& log, QWidget* parent);

  // The log has been cleared (a run has started): show it afresh.
  void Reload();
  // Shows the rows that the log has gained since the last call, in one batch.
  void SyncRows();

 signals:
  // The user asked for the log on the clipboard: the pop-up menu's item or
  // Ctrl+C in the list.
  void CopyRequested();

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void TrimToWholeRows();

  TLogListModel* FModel;
  QMenu* PopupMenu;
  QAction* Koprovatlogdoschrnky1;
};
