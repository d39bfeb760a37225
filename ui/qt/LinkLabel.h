#pragma once

#include <QLabel>

// A label that looks and acts like a link: underlined, in the link colour,
// with the hand cursor, and clicked() when the left button is released
// over it.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  TLinkLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
