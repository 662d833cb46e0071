#pragma once
// The running-progress dialog: an animation, Cancel and Pause. It has no
// handlers of its own: the main frame's CheckCancel looks at what the user
// pressed on its two buttons.
#include <QDialog>

class QPushButton;
class QProgressBar;

class CProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CProgressDlg(QWidget* parent);

  QPushButton* cancelButton() const { return m_pCancel; }
  QPushButton* pauseButton() const { return m_pPause; }

 protected:
  // Escape only hides the dialog, as the default Cancel processing does;
  // the next poll then shows a fresh one.
  void reject() override { hide(); }

 private:
  QPushButton* m_pCancel;
  QPushButton* m_pPause;
  QProgressBar* m_pAnimation;
};
