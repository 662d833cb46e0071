#pragma once
// The two dialogs of the table selector's calculations: the operator
// dialog (an operator and a number) and the calculation dialog (items A
// chosen in the list, an item B, the operator, the number and the kind of
// calculation), which shows the statements it will carry out.
#include <QDialog>

#include "panes/logic/TableSelection.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CTableOperatorDlg : public QDialog {
  Q_OBJECT
 public:
  CTableOperatorDlg(int op, double number, bool numberEnabled, QWidget* parent = nullptr);
  int m_nOperator;
  double m_dNumber;
  QButtonGroup* operators() const { return m_pOperators; }
  QLineEdit* numberEdit() const { return m_pNumber; }
  void accept() override;

 private:
  QButtonGroup* m_pOperators;
  QLineEdit* m_pNumber;
};

class CTableCalculationDlg : public QDialog {
  Q_OBJECT
 public:
  CTableCalculationDlg(const std::vector<std::string>& items, const SelectionFlags& flags, int op, int kind,
                       double number, bool numberEnabled, QWidget* parent = nullptr);
  int m_nOperator;
  int m_nKind;
  int m_nItemB = -1;
  double m_dNumber;
  // Recomputes the statements from the controls.
  void UpdateStatements();
  QString statements() const;
  QListWidget* itemsB() const { return m_pItemsB; }
  QComboBox* operatorCombo() const { return m_pOperator; }
  QButtonGroup* kinds() const { return m_pKinds; }
  QLineEdit* numberEdit() const { return m_pNumber; }
  QPushButton* okButton() const { return m_pOk; }
  void accept() override;

 private:
  std::vector<std::string> m_items;
  SelectionFlags m_flags;
  QListWidget* m_pItemsB;
  QListWidget* m_pItemsA;
  QComboBox* m_pOperator;
  QButtonGroup* m_pKinds;
  QLineEdit* m_pNumber;
  QPlainTextEdit* m_pStatements;
  QPushButton* m_pOk;
};
