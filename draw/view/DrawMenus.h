#pragma once
// The drawing window's menus: the drawing menu of the main window's menu
// bar (shown while a drawing window is active), the object menu and the
// editing-and-tools menu of a right click, and the texts of the drawing
// commands. Every item takes its state from the drawing view, its
// document and its frame, in that order.
#include <QString>
#include <vector>

#include "app/commands/CommandTarget.h"
#include "windows/chart/CommandMenu.h"

class CDrawView;
class QMenu;
class QWidget;

// The split commands of the drawing frame (rows, columns, back to one view).
enum : int {
  kCmdSplitRows = 20030,
  kCmdSplitColumns = 20031,
  kCmdUnsplit = 20032,
};

// The menu text of a drawing command ("\t" and the key included); empty
// for ids the drawing window does not name.
QString DrawCommandText(int id);

// The items of the right-click menus: the object menu when the click was
// on an object, else the editing and tools menu.
std::vector<CommandMenuItem> DrawContextMenuItems(bool onObject);
// The items of the drawing menu.
std::vector<CommandMenuItem> DrawMenuItems();

// The view, its document and the frame holding it, asked in turn.
class DrawCommandChain : public CommandTarget {
 public:
  explicit DrawCommandChain(CDrawView* view) : m_pView(view) {}
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

 private:
  CDrawView* m_pView;
};

// Puts the drawing menu into the main window's menu bar (once) and the
// model structure popup into its tools menu; nothing without a main window.
void InstallDrawMenus(QWidget* mainWindow);
// Shows the drawing menu while a drawing window is active.
void ShowDrawMenu(bool shown);
