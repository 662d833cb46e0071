#pragma once
// The workbench's side of find in files: command 10095 (opens the find
// dialog, or stops the folder search that runs), the one folder-search
// controller, and the double-click on a find pane (or F4 and Shift+F4)
// that opens the place a record names.
#include <QObject>
#include <QPointer>
#include <memory>

#include "app/commands/CommandTarget.h"

class CFindThread;
class QPlainTextEdit;

class FindInFilesService : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  FindInFilesService();
  ~FindInFilesService() override;
  // The service of the running workbench (made by the installer), else one
  // made on first use.
  static FindInFilesService& Instance();

  CFindThread& Thread() { return *m_pThread; }
  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // Command 10095: stop the running search, or run the dialog.
  void OnFindInProjectFiles();
  // F4 and Shift+F4 (10096, 10097) on the find pane the output bar shows:
  // the next (previous) record that names a place opens it. False when
  // no find pane is shown.
  bool StepThroughRecords(bool forward);

  // Lets a double-click on a find pane open the record under it, unless
  // the pane's edit opens its lines itself.
  void WatchFindPane(QPlainTextEdit* pane);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<CFindThread> m_pThread;
};
