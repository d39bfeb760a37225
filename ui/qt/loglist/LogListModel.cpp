#include "ui/qt/loglist/LogListModel.h"

#include "engine/RenameLog.h"
#include "ui/window/LogList.h"

TLogListModel::TLogListModel(const TRenameLog& log, QObject* parent)
    : QAbstractListModel(parent), FLog(log), FRows(static_cast<int>(log.Count())) {}

// The list asks for the index of every row each time it lays them out; the
// inherited check goes through two virtual calls per row.
QModelIndex TLogListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= FRows || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

int TLogListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FRows;
}

QVariant TLogListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole: {
      const std::u16string text = LogRowText(FLog, row);
      return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
    case kKindRole:
      return static_cast<int>(FLog.Kind(row));
    default:
      return {};
  }
}

void TLogListModel::Reload() {
  beginResetModel();
  FRows = static_cast<int>(FLog.Count());
  endResetModel();
}

void TLogListModel::SyncRows() {
  const int count = static_cast<int>(FLog.Count());
  // A log cleared behind the list's back would leave rows pointing past its
  // end; start afresh rather than read them.
  if (count < FRows) {
    Reload();
    return;
  }
  if (count == FRows) return;
  beginInsertRows({}, FRows, count - 1);
  FRows = count;
  endInsertRows();
}
