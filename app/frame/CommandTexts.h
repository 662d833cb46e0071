#pragma once
// Menu texts and accelerators of the main frame's commands, and the
// declarative menu tables the menus are built from.
#include <QString>
#include <vector>

struct CommandText {
  int id;
  const char* text;   // menu text, "\t" then the accelerator
};

// The text of command id ("\t" and the accelerator included); empty when
// the command has no menu text.
QString CommandMenuText(int id);
// Every command that has a menu text, in id order.
std::vector<int> CommandTextIds();

// The status prompt of command id, shown while the pointer rests on its
// menu item or button: the string table's text when it has one, else the
// workbench's own prompt, else the item's text without its accelerator.
QString CommandPrompt(int id);

// A menu: its title and its items; id 0 is a separator, a negative id
// opens the sub-menu of that index in subMenus.
struct MenuSpec {
  const char* title;
  std::vector<int> items;
  std::vector<MenuSpec> subMenus;
};

const std::vector<MenuSpec>& MainMenuSpec();

// The buttons of the standard tool bar, 0 a separator, and their captions.
struct ToolButtonSpec {
  int id;
  int captionStringId;   // 0: none
  const char* iconName;  // freedesktop icon name
};
const std::vector<ToolButtonSpec>& StandardToolBarSpec();
