#pragma once

#include <QLineEdit>

// An edit that turns the letters the user types into upper case. Text set
// by the program is kept as it is.
class TUpperCaseEdit : public QLineEdit {
  Q_OBJECT
 public:
  TUpperCaseEdit(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Letters composed through an input method (dead keys, for instance).
  void inputMethodEvent(QInputMethodEvent* event) override;
};
