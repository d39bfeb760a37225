#pragma once

#include <QListView>

class QAction;
class QMenu;
class TLogListModel;
class TRenameLog;

// lbMessage: the log of the last run, one row per entry with the picture of
// its kind. A view over the engine's log, with no item object per row.
// Shows only whole rows: its height is trimmed so that they fill it. While
// the log is empty it shows a grey hint where to find the preview and the
// undo.
//
// Its pop-up menu holds the copy of the log (Ctrl+C while the list has the
// focus), then the preview and the undo, whose shortcuts work anywhere in
// the window.
class TLogListBox : public QListView {
  Q_OBJECT
 public:
  TLogListBox(const TRenameLog& log, QWidget* parent);

  // The log has been cleared (a run has started): show it afresh.
  void Reload();
  // Shows the rows that the log has gained since the last call, in one batch.
  void SyncRows();

  void SetPreviewEnabled(bool enabled);
  void SetUndoEnabled(bool enabled);

 signals:
  // The user asked for the log on the clipboard: the pop-up menu's item or
  // Ctrl+C in the list.
  void CopyRequested();
  void PreviewRequested();
  void UndoRequested();
  // The pop-up menu is about to open.
  void MenuAboutToShow();

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void TrimToWholeRows();

  TLogListModel* FModel;
  QMenu* PopupMenu;
  QAction* Koprovatlogdoschrnky1;
  QAction* Nhledpejmenovn1;
  QAction* Vrtitposlednpejmenovn1;
};
