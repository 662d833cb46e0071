#include "windows/chart/CommandMenu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

void FillCommandMenu(QMenu& menu, const std::vector<CommandMenuItem>& items, CommandTarget& target) {
  for (const CommandMenuItem& item : items) {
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
    action->setCheckable(state.checkable || state.checked);
    action->setChecked(state.checked);
  }
}

int ExecCommandMenu(const std::vector<CommandMenuItem>& items, CommandTarget& target, const QPoint& globalPos,
                    QWidget* parent) {
  QMenu menu(parent);
  FillCommandMenu(menu, items, target);
  QAction* chosen = menu.exec(globalPos);
  if (!chosen || !chosen->data().isValid()) return 0;
  const int id = chosen->data().toInt();
  target.handleCommand(id);
  return id;
}
