#pragma once
// The panes that mirror the symbol houses (project tree, variable lists,
// table selector) and the window-update lock.
#include <string_view>

#include "host/HostTypes.h"

class CVariable;

class IPaneHost {
 public:
  virtual ~IPaneHost() = default;

  // Releases the window-update lock when the window still exists.
  virtual void UnlockWindowUpdate(HostHandle window) {}
  // Locks updating of a window.
  virtual void LockWindowUpdate(HostHandle window) {}

  // The pane or window of a PaneKind, or 0 when it is not open.
  virtual HostHandle GetPane(int kind) { return 0; }
  // As GetPane, creating the pane first when it is missing; 0 when the
  // application has no such pane.
  virtual HostHandle GetOrOpenPane(int kind) { return 0; }

  // Project tree. Inserts the variable's node under a file node (child
  // tables under their parent table's node); returns the new node and the
  // tree control through tree, 0 when nothing was inserted.
  virtual HostHandle TreeInsertVariableItem(HostHandle parentNode, CVariable& variable,
                                            HostHandle& tree) {
    tree = 0;
    return 0;
  }
  // Deletes the node and then each parent left empty, up to a category node.
  virtual void TreeDeleteItemAndEmptyParents(HostHandle node) {}
  // The node of a project file, inserted or moved under its category
  // (TreeFileCategory).
  virtual HostHandle TreeInsertFileItem(std::string_view path, int category) { return 0; }
  // The node of a project file, or 0.
  virtual HostHandle TreeFindFileItem(std::string_view path) { return 0; }

  // Variable list. Appends the variable; returns the item number and the
  // list control through list, -1 when nothing was inserted.
  virtual int ListInsertVariableItem(CVariable& variable, int flag, HostHandle& list) {
    list = 0;
    return -1;
  }
  // Deletes the item of the variable; false when it is not listed.
  virtual bool ListRemoveVariableItem(CVariable& variable) { return false; }
  // One more report column for an attribute title, after the fixed columns.
  virtual void ListAddAttributeColumn(std::string_view title, int index) {}
  // An entry of a list that is not about a variable (report lists): name,
  // number in column 1 and kind.
  virtual void ListInsertNamedItem(HostHandle list, std::string_view name, int number, int kind) {}
  // Removes every entry of a list.
  virtual void ListDeleteAllItems(HostHandle list) {}

  // The main frame's second variable list and its current variable.
  virtual void SecondListInsertVariable(CVariable& variable) {}
  virtual void SecondListRemoveVariable(CVariable& variable) {}
  virtual void ClearCurrentVariable() {}

  // Table selector: adds a table's name (replacing an old entry of the
  // name), removes one by name, or deletes a combo entry of exact text.
  virtual void TableSelectorAddTable(CVariable& table) {}
  virtual void TableSelectorRemoveTable(std::string_view name) {}
  virtual void TableSelectorDeleteComboEntry(std::string_view text) {}
};
