#pragma once

#include <QAbstractListModel>

class TRenameLog;

// The rows of the log as the list shows them. Each row is read from the log
// by its index when it is drawn, so a million rows cost the list nothing
// beyond the log itself.
class TLogListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // The row's TLogKind, as an int.
  static constexpr int kKindRole = Qt::UserRole;

  explicit TLogListModel(const TRenameLog& log, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Reload();
  void SyncRows();

 private:
  const TRenameLog& FLog;
  int FRows = 0;
};
