#pragma once
// One link of the command chain. A target that owns a command claims it in
// updateCommand (returning true, optionally changing the state) and carries
// it out in handleCommand. A command that no target claims is disabled, as
// a menu item without a handler is. Update handlers never change program
// state: they only fill the CommandState.
#include <QString>

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;   // set by a handler that shows a check mark or radio mark
  QString text;             // replaces the item's text when not empty
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when this target took the command.
  virtual bool handleCommand(int id) { return false; }
  // True when this target owns the command; state may be changed.
  virtual bool updateCommand(int id, CommandState& state) { return false; }
};
