/*
 * Turns a tree of command items into a QMenu, asking the target for the state of each command, and
 * sends the chosen id back to the same target.
 */
#include "windows/chart/CommandMenu.h"
#include "app/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

void FillCommandMenu(QMenu& menu, const std::vector<CommandMenuItem>& items, CommandTarget& target) {
  for (const CommandMenuItem& item : items) {
    // Sub-menus are tested before separators because their constructor leaves id at 0 too.
    if (!item.items.empty()) {
      QMenu* sub = menu.addMenu(QString::fromUtf8(item.text));
      FillCommandMenu(*sub, item.items, target);
      continue;
    }
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    CommandState state;
    // An item that no handler claims is disabled, as in every menu.
    if (!target.updateCommand(item.id, state)) state.enabled = false;
    QAction* action = menu.addAction(state.text.isEmpty() ? QString::fromUtf8(item.text) : state.text);
    action->setData(item.id);
    action->setEnabled(state.enabled);
    // Set before setChecked, since QAction does not show a check on an action that is not
    // checkable.
    action->setCheckable(state.checkable || state.checked);
    action->setChecked(state.checked);
  }
}

int ExecCommandMenu(const std::vector<CommandMenuItem>& items, CommandTarget& target, const QPoint& globalPos,
                    QWidget* parent) {
  auto* menu = new QMenu(parent);
  FillCommandMenu(*menu, items, target);
  // Nothing is chosen when the menu went with its window.
  const int id = ExecPopupMenu(menu, globalPos);
  if (id) target.handleCommand(id);
  return id;
}
