#include "RunInputFilter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

bool TRunInputFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape &&
          (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        FCancel->click();
      return true;
    }
    // The mouse reaches the window first, which hands it to the control
    // under the cursor, or to the one that took the press while its button
    // is held.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      if (watched == FCancel) return false;
      if (!watched->isWindowType()) return true;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool onCancel =
          FCancel->rect().contains(FCancel->mapFromGlobal(mouse->globalPosition().toPoint()));
      return !(onCancel || FCancel->isDown());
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
      return true;
    default:
      return false;
  }
}
