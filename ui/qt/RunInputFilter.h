#pragma once

#include <QObject>

class QAbstractButton;

// What the user does while a run goes on: Esc anywhere in the window
// presses Storno, and a click on Storno goes through; all other input (keys,
// shortcuts, clicks elsewhere, the wheel, pop-up menus) is dropped before
// any control sees it, so that not even the focus moves. Installed on the
// application only while the run lets its messages through.
class TRunInputFilter : public QObject {
 public:
  explicit TRunInputFilter(QAbstractButton* bCancel) : FCancel(bCancel) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton* FCancel;
};
