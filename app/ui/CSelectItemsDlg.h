#pragma once
// The choice of several items of one table axis (dialog 5166): the items
// are the entries of the caller's combo box but its last two; two report
// switches, "插入分界线" (1131) and "插入换页" (1130), come with them.
#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;

class CSelectItemsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSelectItemsDlg(QWidget* parent = nullptr);

  bool m_bPageBreak = false;       // check box 1130
  bool m_bSeparatorLine = false;   // check box 1131
  QComboBox* m_pSource = nullptr;  // set by the caller before exec()
  // One byte per item, 1 selected; in before exec(), out after OK.
  std::vector<std::uint8_t> m_arrSelection;

  int exec() override;
  void accept() override;
  QListWidget* list() const { return m_pList; }

 private:
  QListWidget* m_pList;
  QCheckBox* m_pPageBreak;
  QCheckBox* m_pSeparator;
};
