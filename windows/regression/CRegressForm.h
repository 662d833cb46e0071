#pragma once
// The form of a regression window: the method list, the statement box with
// the recent statements, the help text of the method, the Execute button
// and the grid of the estimated equation's data.
//
// Execute compiles and runs the statement as a one-statement program in an
// environment of its own, whose regression window is this form's frame: the
// regression statement hands its estimated equation to the frame, which
// shows it. Enter anywhere in the form executes; while a statement runs,
// Enter and Execute do nothing.
#include <QString>
#include <functional>
#include <memory>

#include "windows/forms/CSSGraphForm.h"

class CEnvironment;
class CRegressFrame;
class QComboBox;
class QLabel;
class QPushButton;

class CRegressForm : public CSSGraphForm {
  Q_OBJECT
 public:
  static constexpr int kMethodComboId = 1089;
  static constexpr int kEquationComboId = 1092;
  static constexpr int kMethodHelpId = 2041;
  static constexpr int kExecuteId = 5103;
  static constexpr int kGridId = 99003;

  explicit CRegressForm(CRegressFrame* frame, QWidget* parent = nullptr);
  ~CRegressForm() override;

  QComboBox* m_cbMethod = nullptr;
  QComboBox* m_cbEquation = nullptr;
  QLabel* m_pMethodHelp = nullptr;
  QPushButton* m_pExecute = nullptr;
  QString m_strMethodHelp;

  // Fills the method list when it is empty and lays the form out.
  void OnInitialUpdate();
  // Compiles and runs the statement text.
  void Execute();
  bool IsExecuting() const { return m_bExecuting; }
  // The environment of the last Execute (null before the first).
  CEnvironment* Environment() const { return m_pEnvironment.get(); }

  // A method chosen in the list rewrites the statement for it.
  void OnMethodChosen();
  // The method the statement names becomes the chosen one.
  void SelectMethodOfStatement(const QString& statement);
  // The help text of the chosen method.
  void UpdateMethodHelp();
  // The project's recent statements join the list before it opens.
  void MergeProjectStatements();
  // Selects the method entry of a name (any case); false when none.
  bool SelectMethod(const QString& name);

  // Called when Execute has ended (the frame closes then when asked to).
  std::function<void()> onExecuteEnded;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutForm();
  void FitMethodHelp();
  void RememberStatement(const QString& statement);
  void ReleaseEnvironment();

  CRegressFrame* m_pFrame;
  std::unique_ptr<CEnvironment> m_pEnvironment;
  bool m_bExecuting = false;
  bool m_bRewriting = false;
};
