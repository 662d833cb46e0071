/*
 * Builds a QMenu from the rows, calling itself for submenus, and runs it. When a hook is set, the
 * hook gets the rows and gives the answer, and no menu is built.
 */
#include "panes/PaneMenu.h"
#include "app/ui/PopupMenu.h"

#include <QAction>
#include <QMenu>

namespace {

PaneMenuHook& Hook() {
  static PaneMenuHook hook;
  return hook;
}

void Fill(QMenu& menu, const std::vector<PaneMenuItem>& items) {
  for (const PaneMenuItem& item : items) {
    if (item.id == 0 && item.submenu.empty()) {
      menu.addSeparator();
      continue;
    }
    // A row with a submenu never becomes a command, so its id and check mark are not used.
    if (!item.submenu.empty()) {
      QMenu* sub = menu.addMenu(item.text);
      sub->setEnabled(item.enabled);
      Fill(*sub, item.submenu);
      continue;
    }
    QAction* action = menu.addAction(item.text);
    action->setData(item.id);
    action->setEnabled(item.enabled);
    if (item.checked) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
}

}  // namespace

// Returns the former hook so the caller can put it back; an empty one brings the real menu back.
PaneMenuHook SetPaneMenuHook(PaneMenuHook hook) {
  PaneMenuHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

int RunPaneMenu(const std::vector<PaneMenuItem>& items, const QPoint& globalPos, QWidget* parent) {
  if (Hook()) return Hook()(items);
  auto* menu = new QMenu(parent);
  Fill(*menu, items);
  return ExecPopupMenu(menu, globalPos);
}

PaneMenuItem* FindMenuItem(std::vector<PaneMenuItem>& items, int id) {
  for (PaneMenuItem& item : items) {
    // Id 0 finds nothing, since separators carry it. The pointer leads into the caller's vector
    // and lasts until that is resized.
    if (item.id == id && id != 0) return &item;
    if (PaneMenuItem* inner = FindMenuItem(item.submenu, id)) return inner;
  }
  return nullptr;
}
