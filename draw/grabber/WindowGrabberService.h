#pragma once
// The workbench's side of the window-text grabber: command 63117 opens the
// one grabber dialog (made once, owned by the main window; OK and Cancel
// only hide it). Where the desktop gives no program the windows of another
// (Wayland), the command says so in its text and stays disabled.
#include <QObject>
#include <QPointer>

#include "app/commands/CommandTarget.h"

class CFindWndDlg;

class WindowGrabberService : public QObject, public CommandTarget {
 public:
  WindowGrabberService();
  ~WindowGrabberService() override;

  bool handleCommand(int id) override;
  bool updateCommand(int id, CommandState& state) override;

  // The dialog once the command has made it.
  CFindWndDlg* Dialog() const { return m_pDialog; }
  static WindowGrabberService* Current();

 private:
  QPointer<CFindWndDlg> m_pDialog;
};
