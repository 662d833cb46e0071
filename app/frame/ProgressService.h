#pragma once
// The progress service of long work on the user-interface thread.
//
// How the poll works under Qt: CheckCancel lets the event loop run once
// (so the windows repaint and timers tick) while an application-wide event
// filter holds back all user input except presses on the dialog's two
// buttons. A left-button press on Cancel, or Enter on it, cancels; the same
// on Pause asks a running program to pause. Every other key on the buttons
// (Space among them) is swallowed, and input meant for other windows is
// dropped while the poll runs, so nothing else of the interface acts in the
// middle of a calculation.
#include <QObject>
#include <QPointer>
#include <functional>

#include "app/frame/CProgressDlg.h"
#include "app/shell/Progress.h"

class ProgressService : public QObject, public IProgress {
  Q_OBJECT
 public:
  // isRunning: a program is being compiled or run; isSilent: the current
  // environment works in the background; fastCalculation: the "Speed"
  // setting. Each is asked at the time of the call.
  struct Context {
    std::function<bool()> hasEnvironment;
    std::function<bool()> isRunning;
    std::function<bool()> isSilent;
    std::function<bool()> fastCalculation;
  };
  ProgressService(QWidget* frame, Context context);
  ~ProgressService() override;

  void ShowProgressDialog() override;
  bool CheckCancel() override;
  void CloseProgressDialog() override;
  // True once after a Pause taken with a running program.
  bool TakePauseRequest();
  // Asks the next poll to cancel (closing the window during a run).
  void RequestCancel() override { m_bCancelRequested = true; }

  CProgressDlg* dialog() const { return m_pProgressDlg; }
  bool IsProgressDialogOpen() const { return m_pProgressDlg != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Press { None, Cancel, CancelKey, Pause, PauseKey };

  QWidget* m_pFrame;
  Context m_context;
  QPointer<CProgressDlg> m_pProgressDlg;
  bool m_bPolling = false;
  bool m_bCancelRequested = false;
  bool m_bPauseRequested = false;
  Press m_press = Press::None;
};
