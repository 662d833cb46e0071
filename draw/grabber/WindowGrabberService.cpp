/*
 * Connects the grabber dialog to the command system. The installer makes one service under the
 * main window, and the service registers itself as a command target for as long as it lives. The
 * dialog is made at the first use of the command and shown again after that.
 */
#include "draw/grabber/WindowGrabberService.h"

#include "app/commands/Cmd.h"
#include "app/commands/CommandRouter.h"
#include "app/shell/WindowInstaller.h"
#include "app/shell/Workbench.h"
#include "draw/grabber/CFindWndDlg.h"
#include "draw/grabber/X11Windows.h"

namespace {

WindowGrabberService*& CurrentService() {
  static WindowGrabberService* current = nullptr;
  return current;
}

const WindowInstaller kGrabberInstaller("window-text grabber", 60, [](IWorkbench& workbench, CDocManager&) {
  // A second run of the installer must not register a second target for the same command.
  if (CurrentService()) return;
  auto* service = new WindowGrabberService;
  service->setParent(workbench.MainWindow());
});

}  // namespace

WindowGrabberService::WindowGrabberService() {
  CurrentService() = this;
  CommandRouter::AddWorkbenchTarget(this);
}

WindowGrabberService::~WindowGrabberService() {
  CommandRouter::RemoveWorkbenchTarget(this);
  if (CurrentService() == this) CurrentService() = nullptr;
}

WindowGrabberService* WindowGrabberService::Current() { return CurrentService(); }

bool WindowGrabberService::updateCommand(int id, CommandState& state) {
  if (id != CmdId(Cmd::WindowTextGrabber)) return false;
  state.enabled = X11WindowsAvailable();
  if (!state.enabled) state.text = QString::fromUtf8("窗口文字间谍(&W)... (这个桌面不允许读取其他程序的窗口)");
  return true;
}

bool WindowGrabberService::handleCommand(int id) {
  if (id != CmdId(Cmd::WindowTextGrabber)) return false;
  // The command counts as handled even where no windows can be read, so it is not offered on to
  // other targets.
  if (!X11WindowsAvailable()) return true;
  if (!m_pDialog) m_pDialog = new CFindWndDlg(Workbench().MainWindow());
  m_pDialog->show();
  m_pDialog->raise();
  m_pDialog->activateWindow();
  return true;
}
