#pragma once
// The data sheet (pane kind 6) and the chart (pane kind 7) show a table, or
// a set of scalars, through DataDisplayPane; the variable list keeps the
// recent names through RecentNamesList.
#include <vector>

class CVariable;

class DataDisplayPane {
 public:
  virtual ~DataDisplayPane() = default;
  virtual bool ShowTable(CVariable& table) = 0;
  virtual bool ShowScalars(const std::vector<CVariable*>& scalars) = 0;
};

// The list of recent names (the variable list pane).
class RecentNamesList {
 public:
  virtual ~RecentNamesList() = default;
  virtual void AddHistoryEntry(CVariable& variable) = 0;
};
