/*
 * Shows the progress dialog and polls it for Cancel and Pause from inside long work. CheckCancel
 * runs the event loop once with this object as the application's filter; the filter notes a press
 * in m_press, which CheckCancel then turns into its answer. A pause is not returned but kept until
 * TakePauseRequest reads and clears it.
 */
#include "app/frame/ProgressService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

ProgressService::ProgressService(QWidget* frame, Context context)
    : QObject(frame), m_pFrame(frame), m_context(std::move(context)) {}

ProgressService::~ProgressService() { CloseProgressDialog(); }

void ProgressService::ShowProgressDialog() {
  if (!m_pProgressDlg) m_pProgressDlg = new CProgressDlg(m_pFrame);
  CProgressDlg* dlg = m_pProgressDlg;
  dlg->adjustSize();
  if (m_pFrame && m_pFrame->isVisible()) {
    QPoint centre = m_pFrame->geometry().center();
    dlg->move(centre - QPoint(dlg->width() / 2, dlg->height() / 2));
  }
  dlg->show();
  // The buttons are disabled only for a visible run in fast calculation. hasEnvironment is asked
  // first, so the run questions are skipped without an environment.
  bool buttonsOn = true;
  if (m_context.hasEnvironment() && m_context.isRunning() && !m_context.isSilent() &&
      m_context.fastCalculation())
    buttonsOn = false;
  dlg->cancelButton()->setEnabled(buttonsOn);
  dlg->pauseButton()->setEnabled(buttonsOn);
  dlg->repaint();
}

void ProgressService::CloseProgressDialog() {
  if (m_pProgressDlg) {
    CProgressDlg* dlg = m_pProgressDlg;
    // The pointer is cleared before the delayed deletion, so the next ShowProgressDialog builds a
    // new dialog instead of reusing a dying one.
    m_pProgressDlg = nullptr;
    dlg->hide();
    dlg->deleteLater();
  }
}

bool ProgressService::TakePauseRequest() {
  bool requested = m_bPauseRequested;
  m_bPauseRequested = false;
  return requested;
}

bool ProgressService::CheckCancel() {
  if (m_context.hasEnvironment() && m_context.isSilent()) return false;
  if (m_bPolling) return false;  // a poll from inside a poll's event processing
  if (!m_pProgressDlg) ShowProgressDialog();
  // Escape has hidden the dialog without deleting it, so it is replaced here.
  if (m_pProgressDlg && !m_pProgressDlg->isVisible()) {
    CloseProgressDialog();
    ShowProgressDialog();
  }
  if (!m_pProgressDlg) return false;

  // A press left from an earlier poll must not count again, so this reset comes before the events
  // run.
  m_press = Press::None;
  m_bPolling = true;
  qApp->installEventFilter(this);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(this);
  m_bPolling = false;

  if (m_bCancelRequested) {
    m_bCancelRequested = false;
    CloseProgressDialog();
    return true;
  }
  switch (m_press) {
    case Press::Cancel:
    case Press::CancelKey:
      CloseProgressDialog();
      return true;
    case Press::Pause:
    case Press::PauseKey:
      // A pause needs a running program; otherwise the press is ignored and the dialog stays open.
      // False is returned either way, because the work is not cancelled.
      if (m_context.hasEnvironment() && m_context.isRunning()) {
        CloseProgressDialog();
        m_bPauseRequested = true;
      }
      return false;
    case Press::None:
      return false;
  }
  return false;
}

bool ProgressService::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
      break;
    default:
      return false;
  }
  // Window-level input goes on to the widgets, where it is judged.
  if (watched->isWindowType()) return false;
  // An event handled during the poll may have closed the dialog; input is still swallowed until
  // the poll ends.
  if (!m_pProgressDlg) return true;
  QObject* cancel = m_pProgressDlg->cancelButton();
  QObject* pause = m_pProgressDlg->pauseButton();
  // The first accepted press of a poll wins; later ones cannot change Cancel into Pause.
  if (m_press == Press::None) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      if (watched == cancel && m_pProgressDlg->cancelButton()->isEnabled()) m_press = Press::Cancel;
      if (watched == pause && m_pProgressDlg->pauseButton()->isEnabled()) m_press = Press::Pause;
    } else if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
      if (enter && watched == cancel) m_press = Press::CancelKey;
      if (enter && watched == pause) m_press = Press::PauseKey;
    }
  }
  return true;  // every input event is taken by the poll
}
