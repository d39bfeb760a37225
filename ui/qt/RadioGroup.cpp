#include "ui/qt/RadioGroup.h"

#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), FItems(new QButtonGroup(this)) {
  for (const QString& text : items)
    FItems->addButton(new QRadioButton(text, this), FItems->buttons().size());
}

int TRadioGroup::ItemIndex() const { return FItems->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* item = FItems->button(index)) {
    item->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  FItems->setExclusive(false);
  if (QAbstractButton* checked = FItems->checkedButton()) checked->setChecked(false);
  FItems->setExclusive(true);
}

QRadioButton* TRadioGroup::Item(int index) const {
  return static_cast<QRadioButton*>(FItems->button(index));
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems(height());
}

// The items share the height below the caption equally, 8 pixels in from
// the left edge, as the classic Windows radio group places them.
void TRadioGroup::ArrangeItems(int height) {
  const QList<QAbstractButton*> items = FItems->buttons();
  if (items.isEmpty()) return;
  const int captionHeight = fontMetrics().height();
  const int room = height - captionHeight - 5;
  const int itemHeight = room / items.size();
  const int top = captionHeight + 1 + (room % items.size()) / 2;
  for (int i = 0; i < items.size(); ++i)
    FItems->button(i)->setGeometry(8, top + i * itemHeight, width() - 10, itemHeight);
}
