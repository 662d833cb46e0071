/*
 * Filters the application's events before their widgets get them and turns a few keys into actions
 * on the run, the output bar and the dock tabs. eventFilter sorts the events: mouse moves and key
 * presses update the tip state kept in the application object, and key presses go on to
 * OnKeyPress. A result of true ends the event there, while false lets it travel on to its widget.
 */
#include "app/application/AppInputRules.h"

#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "app/application/CCorbellineApp.h"
#include "app/commands/Cmd.h"
#include "app/frame/CMainFrame.h"
#include "host/ProcessState.h"

namespace {

// F5 without Shift continues a paused run (F6 and Shift+F5 are the
// stop-point bar's own shortcuts).
bool IsContinueKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_F5 && !(key->modifiers() & Qt::ShiftModifier);
}

bool Contains(QWidget* outer, QWidget* inner) {
  return outer && inner && (outer == inner || outer->isAncestorOf(inner));
}

}  // namespace

AppInputRules::AppInputRules(CCorbellineApp& app)
    : QObject(&app), now([] { return QDateTime::currentMSecsSinceEpoch(); }), m_app(app) {}

bool AppInputRules::CycleTab(QTabWidget* tabs, bool backwards) {
  if (!tabs || tabs->count() == 0) return false;
  int n = tabs->count();
  // Stepping back adds n - 1 instead of subtracting 1, which keeps the sum from going negative:
  // with 4 tabs, index 0 gives (0 + 3) % 4 = 3.
  tabs->setCurrentIndex((tabs->currentIndex() + (backwards ? n - 1 : 1)) % n);
  return true;
}

bool AppInputRules::eventFilter(QObject* watched, QEvent* event) {
  // Each input event is judged once, where it reaches a widget.
  if (!watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
      if (now() - m_app.m_dwLastKeyTick > 1000) m_app.m_bTipsOn = true;
      return false;
    case QEvent::ShortcutOverride: {
      // While a run waits at a stop point, F5 continues it rather than
      // being taken by the run command's shortcut.
      auto* key = static_cast<QKeyEvent*>(event);
      if (m_app.IsRunPaused() && IsContinueKey(key)) {
        // Accepting the override makes Qt send F5 as a plain KeyPress instead of a shortcut;
        // OnKeyPress then continues the run.
        event->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress:
      // A key press that a widget ignores is offered to its parents in turn, so only its stop at
      // the focus widget counts.
      if (watched != QApplication::focusWidget() && QApplication::focusWidget()) return false;
      m_app.m_dwLastKeyTick = now();
      m_app.m_bTipsOn = false;
      return OnKeyPress(static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

bool AppInputRules::OnKeyPress(QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers();
  if (m_app.IsRunPaused() && IsContinueKey(key)) {
    Process().stopCommand = 0;
    return true;
  }
  CMainFrame* frame = m_app.GetMainFrame();
  if (!frame) return false;
  QWidget* focus = QApplication::focusWidget();
  QWidget* outputBar = frame->m_wndOutputBar;
  QWidget* leftBar = frame->m_wndLeftBar;

  if ((mods & Qt::ControlModifier) && Contains(outputBar, focus) &&
      (key->key() == Qt::Key_V || key->key() == Qt::Key_X || key->key() == Qt::Key_Z) &&
      qobject_cast<QPlainTextEdit*>(focus))
    return true;  // the output windows are read: nothing is pasted, cut or undone

  if (key->key() == Qt::Key_Escape) {
    if (Contains(frame, focus) && outputBar && outputBar->isVisible())
      frame->SendCommand(CmdId(Cmd::ViewOutputBar));
    return false;
  }
  if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (mods & Qt::ControlModifier) &&
      focus) {
    bool backwards = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    // The trailing true swallows the key even when CycleTab finds no tabs to turn.
    if (leftBar && leftBar->isVisible() && Contains(leftBar, focus))
      return CycleTab(frame->leftTabs(), backwards) || true;
    if (outputBar && outputBar->isVisible() && Contains(outputBar, focus))
      return CycleTab(frame->outputTabs(), backwards) || true;
  }
  return false;
}
