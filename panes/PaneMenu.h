#pragma once
// The context menus of the panes, built from rows of (command, text,
// enabled): the pane fills the rows' states, the menu sends the chosen
// command back to the pane's handleCommand.
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QPoint;
class QWidget;

struct PaneMenuItem {
  int id = 0;              // 0: a separator
  QString text;
  bool enabled = true;
  bool checked = false;
  std::vector<PaneMenuItem> submenu;
};

// Shows the menu at a global position; returns the chosen id, 0 for none.
// Tests answer through the hook instead of a person.
int RunPaneMenu(const std::vector<PaneMenuItem>& items, const QPoint& globalPos, QWidget* parent);
using PaneMenuHook = std::function<int(const std::vector<PaneMenuItem>& items)>;
PaneMenuHook SetPaneMenuHook(PaneMenuHook hook);

// The item of an id in a menu (submenus included), or null.
PaneMenuItem* FindMenuItem(std::vector<PaneMenuItem>& items, int id);
