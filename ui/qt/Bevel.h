#pragma once

#include <QWidget>

// A lowered line along the top edge of its rectangle, as under a header.
class TBevel : public QWidget {
  Q_OBJECT
 public:
  explicit TBevel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
