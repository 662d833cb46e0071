#pragma once
// The question before a run: what is run and where its results go, and
// the fast-calculation choice (no Cancel, Pause or stop points).
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QPlainTextEdit;

class CRunConfirmDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CRunConfirmDlg(QWidget* parent = nullptr);

  QString m_strMessage;
  bool m_bFastCalculation = false;

  // Loads the fields into the controls and runs the dialog.
  int exec() override;
  void accept() override;

  // While set, the dialog is not shown: the hook gets it (fields loaded)
  // and returns the answer (QDialog::Accepted to run). Returns the hook
  // installed before.
  using Hook = std::function<int(CRunConfirmDlg& dialog)>;
  static Hook SetHook(Hook hook);

  QPlainTextEdit* messageEdit() const { return m_pMessage; }
  QCheckBox* fastBox() const { return m_pFast; }

 private:
  QPlainTextEdit* m_pMessage;
  QCheckBox* m_pFast;
};

// Asks before a run with the dialog; true to run. The fast-calculation
// choice goes into the process options.
bool ConfirmRun(const QString& message, QWidget* parent);
