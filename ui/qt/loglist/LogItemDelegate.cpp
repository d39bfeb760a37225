#include "ui/qt/loglist/LogItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionViewItem>

#include "ui/qt/loglist/LogListModel.h"

void TLogItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
  const bool selected = option.state & QStyle::State_Selected;
  const QBrush brush = option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base);

  painter->save();
  painter->setClipRect(option.rect);
  painter->setBrush(brush);
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  lbMessageDrawItem(painter, index, option.rect);
  painter->restore();

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    // The styles draw a focus rectangle only for a focus that came from the
    // keyboard; the list's focused row is framed whichever way it came.
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    focus.backgroundColor = brush.color();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
  }
}

// The painter carries the brush and the text colour of the row's state, and
// the list's font.
void TLogItemDelegate::lbMessageDrawItem(QPainter* painter, const QModelIndex& index,
                                         const QRect& rect) const {
  painter->fillRect(rect, painter->brush());
  const auto kind = static_cast<TLogKind>(index.data(TLogListModel::kKindRole).toInt());
  imList.Draw(painter, rect.topLeft() + QPoint(2, 0), kind);
  painter->drawText(rect.adjusted(20, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
}

// No width of its own: a row is as wide as the list, so the list never
// scrolls sideways and a long path is clipped at its right edge.
QSize TLogItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {0, kRowHeight};
}
