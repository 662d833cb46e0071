/*
 * Builds the list of possible command targets anew for each call and offers the command to them in
 * turn. execute stops at the first target that handles it, query at the first that claims it, and
 * both pass over a target already carrying out the same command. Besides the targets found from
 * the focus and the active child window, two registered lists take part: one static and shared by
 * every router, one per router. Neither owns its targets, so a target must be removed before it is
 * destroyed.
 */
#include "app/commands/CommandRouter.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

#include "app/commands/Cmd.h"
#include "app/commands/WorkFocus.h"
#include "app/shell/Document.h"
#include "host/ProcessState.h"

namespace {

// A function-local static is created at first use, so targets can register before a router exists.
std::vector<CommandTarget*>& WorkbenchTargets() {
  static std::vector<CommandTarget*> targets;
  return targets;
}

}  // namespace

void CommandRouter::AddWorkbenchTarget(CommandTarget* target) {
  std::vector<CommandTarget*>& targets = WorkbenchTargets();
  if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
}

void CommandRouter::RemoveWorkbenchTarget(CommandTarget* target) {
  std::vector<CommandTarget*>& targets = WorkbenchTargets();
  targets.erase(std::remove(targets.begin(), targets.end(), target), targets.end());
}

CommandRouter::CommandRouter(QMdiArea* mdiArea, QWidget* mainWindow, CommandTarget* application)
    : m_mdiArea(mdiArea), m_mainWindow(mainWindow), m_application(application) {
  WatchMenuBarFocus();
}

std::vector<CommandTarget*> CommandRouter::chain() const {
  std::vector<CommandTarget*> targets;
  auto add = [&targets](CommandTarget* t) {
    // The first place counts: a view found among the focus widget's ancestors is not added again
    // as the active child's view.
    if (t && std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
  };
  // The focus widget and its ancestors up to (not including) the main
  // window, which comes after the active child's own links.
  for (QWidget* w = WorkFocusWidget(); w && w != m_mainWindow; w = w->parentWidget())
    add(dynamic_cast<CommandTarget*>(w));
  if (m_mdiArea) {
    if (QMdiSubWindow* child = m_mdiArea->activeSubWindow()) {
      QWidget* view = child->widget();
      add(dynamic_cast<CommandTarget*>(view));
      if (auto* docView = dynamic_cast<DocumentView*>(view)) add(docView->viewDocument());
      add(dynamic_cast<CommandTarget*>(child));
    }
  }
  add(dynamic_cast<CommandTarget*>(m_mainWindow.data()));
  for (CommandTarget* target : WorkbenchTargets()) add(target);
  add(m_application);
  for (CommandTarget* t : m_familyTargets) add(t);
  return targets;
}

void CommandRouter::AddFamilyTarget(CommandTarget* target) {
  if (target && std::find(m_familyTargets.begin(), m_familyTargets.end(), target) == m_familyTargets.end())
    m_familyTargets.push_back(target);
}

void CommandRouter::RemoveFamilyTarget(CommandTarget* target) {
  m_familyTargets.erase(std::remove(m_familyTargets.begin(), m_familyTargets.end(), target), m_familyTargets.end());
}

bool CommandRouter::IsRunning(int id, const CommandTarget* target) const {
  return std::any_of(m_running.begin(), m_running.end(),
                     [&](const Running& r) { return r.id == id && r.target == target; });
}

bool CommandRouter::execute(int id) const {
  for (CommandTarget* target : chain()) {
    if (IsRunning(id, target)) continue;
    m_running.push_back({id, target});
    // Done removes the entry on every way out of this pass, an exception included. Nested calls
    // pop their own entries first, so the last one belongs to this pass. If a target handles
    // command 5 by calling execute(5), it is skipped there and the others are asked.
    struct Done {
      std::vector<Running>& running;
      ~Done() { running.pop_back(); }
    } done{m_running};
    if (target->handleCommand(id)) return true;
  }
  return false;
}

CommandState CommandRouter::query(int id) const {
  // Run and continue stay disabled while a program runs or waits at a stop
  // point, whatever window has the focus.
  if ((id == CmdId(Cmd::RunProgram) || id == CmdId(Cmd::ContinueProgram)) &&
      (Process().runFlag != 0 || Process().stoppedEnvironment != nullptr)) {
    CommandState busy;
    busy.enabled = false;
    return busy;
  }
  for (CommandTarget* target : chain()) {
    if (IsRunning(id, target)) continue;
    // Each target gets a fresh state, so what one writes without claiming the command is dropped.
    CommandState state;
    if (target->updateCommand(id, state)) return state;
  }
  CommandState none;
  none.enabled = false;
  return none;
}
