#pragma once
// The simulation help dialog: the user picks the method, the period, the
// model and its case (found in the project's programs), and for a forecast
// its options and another model whose results it uses; the dialog shows
// the statements that load and run the model and puts them into the
// target program window or a new one.
#include <QDialog>
#include <QPointer>

#include "editor/logic/SimulationHelpText.h"

class CMathView;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CSimuHelpDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSimuHelpDlg(QWidget* parent = nullptr);

  // The program view the statements go into with "add to the current
  // file"; null when the active view is no program view.
  QPointer<CMathView> m_pTargetView;

  int exec() override;
  // The controls' choice and the statements built from it.
  SimulationHelpChoice Choice() const;
  QString ProgramText() const;
  void BuildProgramText();

  QComboBox* m_pScenario = nullptr;     // 5112
  QComboBox* m_pModel = nullptr;        // 1034
  QComboBox* m_pOtherScenario = nullptr;  // 5114
  QComboBox* m_pOtherModel = nullptr;   // 5113
  QComboBox* m_pEnd = nullptr;          // 2033
  QComboBox* m_pStart = nullptr;        // 2032
  QComboBox* m_pMethod = nullptr;       // 2038
  QCheckBox* m_pAutoConst = nullptr;    // 1061
  QCheckBox* m_pUseActual = nullptr;    // 1062
  QPlainTextEdit* m_pText = nullptr;    // 1081
  QCheckBox* m_pUseOther = nullptr;     // 2040
  QPushButton* m_pAddToCurrent = nullptr;  // 3

 private:
  void OnInitDialog();
  void UpdateEnabling();
  void OnAddToNew();
  void OnAddToCurrent();
  static void InsertInto(CMathView* view, const QString& text);
};
