#pragma once
// Showing a table, or a set of scalars, in the data sheet (pane kind 6) and
// the chart (pane kind 7) at once. The sheet and chart windows implement
// DataDisplayPane; the variable list keeps the recent names.
#include <vector>

class CMainFrame;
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

// Nonzero when the sheet showed the table; the chart shows it too when its
// window has a size, and the variable goes to the top of the recent names.
int ShowTableInSheetAndGraph(CMainFrame& frame, CVariable* variable);
// Nonzero when the sheet showed the scalars (the chart too when it exists).
int ShowScalarsInSheetAndGraph(CMainFrame& frame, const std::vector<CVariable*>& variables);
