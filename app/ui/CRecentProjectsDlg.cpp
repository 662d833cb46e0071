#include "app/ui/CRecentProjectsDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CRecentProjectsDlg::CRecentProjectsDlg(const QStringList& projects, QWidget* parent) : QDialog(parent) {
  setObjectName("CRecentProjectsDlg");
  setWindowTitle(QString::fromUtf8("最近使用过的工程文件"));
  m_pList = new QListWidget(this);
  m_pList->setObjectName("list1133");
  m_pList->addItems(projects);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pList);
  layout->addWidget(buttons);
  resize(460, 260);
}

QString CRecentProjectsDlg::chosenPath() const {
  QListWidgetItem* item = m_pList->currentItem();
  return item ? item->text() : QString();
}
