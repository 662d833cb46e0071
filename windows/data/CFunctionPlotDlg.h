#pragma once
// The function plot: a modeless dialog that tabulates one of the system's
// built-in numeric functions over one or two ranges of argument values
// into the grid of the current data-file window (opened when none is) and
// draws the curves in its chart. OK computes and leaves the dialog open;
// Cancel while the points are computed stops the computation; closing
// only hides the dialog.
#include <QDialog>
#include <QPointer>
#include <array>

#include "windows/logic/data/FunctionPlot.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class CFunctionPlotDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFunctionPlotDlg(QWidget* parent = nullptr);
  ~CFunctionPlotDlg() override;

  PlotRanges m_aRange;
  QString m_strExpression;

  QComboBox* functionCombo() const { return m_comboFunction; }
  QLineEdit* edit(int id) const;
  QPushButton* okButton() const { return m_pOk; }
  QPushButton* cancelButton() const { return m_pCancel; }

  // The chosen entry's description and the groups it enables.
  void OnSelchangeFunction();
  // A count edit changed: the group's maximum is enabled from 2 on.
  void OnChangeCount(int group);
  // Computes the table and shows it; false when nothing was shown.
  bool Plot();
  bool IsComputing() const { return m_bComputing; }

  // Puts the members into the controls, or takes and checks them (counts
  // 1 to 1000, numbers); false with the message shown and the control
  // focused.
  void UpdateControls();
  bool TakeControls();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void EnableGroups(int n);

  QComboBox* m_comboFunction = nullptr;
  QLineEdit* m_pExpression = nullptr;  // 1080
  QLineEdit* m_editUser = nullptr;     // 5117
  std::array<QLineEdit*, 4> m_pMinimum{}, m_pMaximum{}, m_pCount{};
  QPushButton* m_pOk = nullptr;
  QPushButton* m_pCancel = nullptr;
  bool m_bComputing = false;
  bool m_bCancelRequested = false;
};
