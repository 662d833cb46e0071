#pragma once
// Showing a table, or a set of scalars, in the data sheet (pane kind 6) and
// the chart (pane kind 7) at once.
#include <vector>

#include "app/shell/DataDisplayPane.h"

class CMainFrame;
class CVariable;

// Nonzero when the sheet showed the table; the chart shows it too when its
// window has a size, and the variable goes to the top of the recent names.
int ShowTableInSheetAndGraph(CMainFrame& frame, CVariable* variable);
// Nonzero when the sheet showed the scalars (the chart too when it exists).
int ShowScalarsInSheetAndGraph(CMainFrame& frame, const std::vector<CVariable*>& variables);
