#pragma once
// Context menus whose items are command ids: each item takes its enabled,
// checked and text state from a command target before the menu opens, and
// the chosen id goes to that target, as a frame routes the commands of a
// context menu to its active view.
#include <QString>
#include <vector>

#include "app/commands/CommandTarget.h"

class QMenu;
class QPoint;
class QWidget;

struct CommandMenuItem {
  int id = 0;            // 0: a separator
  const char* text = nullptr;
  std::vector<CommandMenuItem> items;  // a sub-menu when not empty

  CommandMenuItem(int id_, const char* text_) : id(id_), text(text_) {}
  CommandMenuItem(const char* text_, std::vector<CommandMenuItem> items_) : text(text_), items(std::move(items_)) {}
};

// Fills menu with the items; their states come from target.
void FillCommandMenu(QMenu& menu, const std::vector<CommandMenuItem>& items, CommandTarget& target);
// Opens the menu at a global point and hands the chosen id to target;
// returns the id, or 0 when nothing was chosen.
int ExecCommandMenu(const std::vector<CommandMenuItem>& items, CommandTarget& target, const QPoint& globalPos,
                    QWidget* parent);
