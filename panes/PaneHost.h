#pragma once
// The core's calls about the browser panes (IPaneHost), answered by the
// left pane's project tree, variable list and table selector, and by the
// lists of result pages named through their handles.
#include "host/IPaneHost.h"

class CLeftListCtrl;
class QObject;
class CLeftTreeCtrl;

class PaneHost : public IPaneHost {
 public:
  // Whether a variable belongs to the project's data (the panes show no other).
  static bool IsProjectVariable(const CVariable& variable);
  HostHandle TreeInsertVariableItem(HostHandle parentNode, CVariable& variable, HostHandle& tree) override;
  void TreeDeleteItemAndEmptyParents(HostHandle node) override;
  HostHandle TreeInsertFileItem(std::string_view path, int category) override;
  HostHandle TreeFindFileItem(std::string_view path) override;

  int ListInsertVariableItem(CVariable& variable, int flag, HostHandle& list) override;
  bool ListRemoveVariableItem(CVariable& variable) override;
  void ListAddAttributeColumn(std::string_view title, int index) override;
  void ListInsertNamedItem(HostHandle list, std::string_view name, int number, int kind) override;
  void ListDeleteAllItems(HostHandle list) override;
  void ClearCurrentVariable() override;

  void TableSelectorAddTable(CVariable& table) override;
  void TableSelectorRemoveTable(std::string_view name) override;
  void TableSelectorDeleteComboEntry(std::string_view text) override;


  static HostHandle HandleOf(const QObject* object);
  static CLeftListCtrl* ListOf(HostHandle handle);

 private:
  static CLeftTreeCtrl* Tree(bool open);
  static CLeftListCtrl* List(bool open);
};
