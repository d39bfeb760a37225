#pragma once

#include <QListView>

class TRenameLog;

// lbMessage: the log of the last run, one row per entry with the picture of
// its kind. A view over the engine's log, with no item object per row.
class TLogListBox : public QListView {
  Q_OBJECT
public:
  TLogListBox(const TRenameLog& log, QWidget* parent);

  // The log has been cleared (a run has started): show it afresh.
  void Reload();
  // Shows the rows that the log has gained since the last call, in one batch.
  void SyncRows();
};
