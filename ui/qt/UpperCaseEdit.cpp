/*
 * Typed and composed letters become upper case before QLineEdit inserts them: it gets a copy of
 * the event that differs only in its text.
 */
#include "ui/qt/UpperCaseEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

TUpperCaseEdit::TUpperCaseEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TUpperCaseEdit::keyPressEvent(QKeyEvent* event) {
  const QString upper = event->text().toUpper();
  if (upper == event->text()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                  event->nativeVirtualKey(), event->nativeModifiers(), upper, event->isAutoRepeat(),
                  event->count());
  QLineEdit::keyPressEvent(&typed);
  // QLineEdit answered the copy; without this, a key it ignored would count as taken and never
  // reach the parent.
  event->setAccepted(typed.isAccepted());
}

void TUpperCaseEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString upper = event->commitString().toUpper();
  if (upper == event->commitString()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent composed(event->preeditString(), event->attributes());
  // The replaced range refers to text already in the edit, so it holds even when upper case is
  // longer ("ß" gives "SS").
  composed.setCommitString(upper, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&composed);
  event->setAccepted(composed.isAccepted());
}
