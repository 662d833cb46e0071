/*
 * Runs a menu modally, deletes it and returns the chosen action's number.
 */
#include "app/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

int ExecPopupMenu(QMenu* menu, const QPoint& globalPos) {
  QPointer<QMenu> guard(menu);
  QAction* chosen = menu->exec(globalPos);
  // A null guard means the menu is already deleted, so chosen may dangle too.
  if (!guard) return 0;
  const int id = chosen && chosen->data().isValid() ? chosen->data().toInt() : 0;
  delete menu;
  return id;
}
