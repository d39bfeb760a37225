#pragma once

#include <QObject>
#include <optional>

#include "ui/window/RunInput.h"

class QAbstractButton;

// What the user does while a run goes on, as the rule of the run
// (RunInput.h) says: Esc presses Storno, a click on Storno goes through, and
// all other input is dropped. Installed on the application only while the
// run lets its messages through.
class TRunInputFilter : public QObject {
 public:
  explicit TRunInputFilter(QAbstractButton* bCancel) : FCancel(bCancel) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<TRunInput> InputOf(QObject* watched, QEvent* event) const;

  QAbstractButton* FCancel;
};
