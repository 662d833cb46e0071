#pragma once
// The data-file window as the main frame sees it. Its frame widget
// implements DataPaneHost, so pane kinds 6 (its grid) and 7 (its chart)
// follow whichever data-file window is current; the data family registers
// the maker of the quick table dialog, which the main frame toggles.
#include <functional>

class QWidget;

class DataPaneHost {
 public:
  virtual ~DataPaneHost() = default;
  // The grid (kind 6) or the chart (kind 7) of the window; null otherwise.
  virtual QWidget* DataPane(int kind) = 0;
};

// The maker of the quick table dialog (null until the family registers it).
using QuickTableDialogMaker = std::function<QWidget*()>;
void SetQuickTableDialogMaker(QuickTableDialogMaker maker);
const QuickTableDialogMaker& QuickTableDialogMakerCall();
