#pragma once
// The number of pages of a drawing across and down, each 1 to 100.
#include <QDialog>

class QSpinBox;

class CPageNumberDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CPageNumberDlg(QWidget* parent = nullptr);

  // In and out; 1 after construction.
  int m_nAcross = 1;
  int m_nDown = 1;

  int exec() override;
  void accept() override;
  QSpinBox* acrossBox() const { return m_pAcross; }
  QSpinBox* downBox() const { return m_pDown; }

 private:
  QSpinBox* m_pAcross;
  QSpinBox* m_pDown;
};
