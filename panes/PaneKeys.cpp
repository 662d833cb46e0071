/*
 * Answers ShortcutOverride, which Qt sends before it matches shortcuts; accepting it makes the key
 * arrive as an ordinary key press.
 */
#include "panes/PaneKeys.h"

#include <QKeyEvent>

bool TakePaneOwnKey(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad carries the keypad flag and would otherwise fail the test for no
  // modifiers.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier &&
      (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Return ||
       key->key() == Qt::Key_Enter)) {
    event->accept();
    return true;
  }
  return false;
}
