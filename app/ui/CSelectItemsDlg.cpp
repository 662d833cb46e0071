/*
 * Lets the user tick several entries of a combo box together with two switches. The public fields
 * carry the data both ways: exec() loads them into the widgets each time, and accept() writes the
 * widgets back. Cancel skips accept(), so the caller's fields then stay as they were.
 */
#include "app/ui/CSelectItemsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CSelectItemsDlg::CSelectItemsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CSelectItemsDlg");
  setWindowTitle(QString::fromUtf8("选择"));
  m_pList = new QListWidget(this);
  m_pList->setObjectName("list1097");
  // Each click toggles an item.
  m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
  m_pSeparator = new QCheckBox(QString::fromUtf8("插入分界线"), this);
  m_pSeparator->setObjectName("check1131");
  m_pPageBreak = new QCheckBox(QString::fromUtf8("插入换页"), this);
  m_pPageBreak->setObjectName("check1130");
  auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pList, 1);
  layout->addWidget(m_pSeparator);
  layout->addWidget(m_pPageBreak);
  layout->addLayout(buttons);
  resize(240, 420);
}

int CSelectItemsDlg::exec() {
  m_pPageBreak->setChecked(m_bPageBreak);
  m_pSeparator->setChecked(m_bSeparatorLine);
  m_pList->clear();
  // A combo box of 5 entries gives 3 rows. A missing source gives none, and a box with fewer than
  // two entries gives a negative count, so the loop does not run.
  const int items = m_pSource ? m_pSource->count() - 2 : 0;
  for (int i = 0; i < items; ++i) {
    m_pList->addItem(m_pSource->itemText(i));
    // The selection may be shorter than the list: items past its end start unselected, and surplus
    // bytes are ignored.
    if (static_cast<std::size_t>(i) < m_arrSelection.size() && m_arrSelection[static_cast<std::size_t>(i)])
      m_pList->item(i)->setSelected(true);
  }
  return QDialog::exec();
}

void CSelectItemsDlg::accept() {
  // Rebuilt from scratch, so afterwards it holds exactly one byte per row, whatever length came
  // in.
  m_arrSelection.clear();
  for (int i = 0; i < m_pList->count(); ++i) m_arrSelection.push_back(m_pList->item(i)->isSelected() ? 1 : 0);
  m_bPageBreak = m_pPageBreak->isChecked();
  m_bSeparatorLine = m_pSeparator->isChecked();
  QDialog::accept();
}
