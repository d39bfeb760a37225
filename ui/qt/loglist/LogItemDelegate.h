#pragma once

#include <QAbstractItemDelegate>

#include "ui/qt/loglist/LogImageList.h"

// Draws the rows of lbMessage, all of one height: the picture of the row's
// kind, then its text, clipped at the right edge of the list.
class TLogItemDelegate : public QAbstractItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 16;

  using QAbstractItemDelegate::QAbstractItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void lbMessageDrawItem(QPainter* painter, const QModelIndex& index, const QRect& rect) const;

  TLogImageList imList;
};
