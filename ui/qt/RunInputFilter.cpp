#include "ui/qt/RunInputFilter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

// The user's input as the rule of the run tells it apart; nullopt for
// what is not the user's input.
std::optional<TRunInput> TRunInputFilter::InputOf(QObject* watched, QEvent* event) const {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      return key->key() == Qt::Key_Escape &&
                     (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
                 ? TRunInput::EscapePressed
                 : TRunInput::Other;
    }
    // The mouse reaches the window first, which hands it to the control
    // under the cursor, or to the one that took the press while its button
    // is held.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (watched == FCancel) return TRunInput::MouseAtCancel;
      if (!watched->isWindowType()) return TRunInput::Other;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool onCancel =
          FCancel->rect().contains(FCancel->mapFromGlobal(mouse->globalPosition().toPoint()));
      return onCancel || FCancel->isDown() ? TRunInput::MouseAtCancel : TRunInput::Other;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return TRunInput::Other;
    default:
      return std::nullopt;
  }
}

bool TRunInputFilter::eventFilter(QObject* watched, QEvent* event) {
  const std::optional<TRunInput> input = InputOf(watched, event);
  if (!input) return false;
  switch (FateDuringRun(*input)) {
    case TRunInputFate::PassOn:
      return false;
    case TRunInputFate::PressCancel:
      FCancel->click();
      return true;
    case TRunInputFate::Drop:
      return true;
  }
  return true;
}
