#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

// A group box whose items are radio buttons laid out in one column, one of
// which (or none) is selected.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  // The selected item, -1 when none is.
  int ItemIndex() const;
  // Selects the item; an index outside the items selects none.
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ArrangeItems(int height);

  QButtonGroup* FItems;
};
