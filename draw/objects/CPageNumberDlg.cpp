/*
 * Asks for two page counts: exec() loads the public members into the spin boxes and accept()
 * stores them back, so a caller sets the members before exec() and reads them afterwards, while
 * Cancel leaves them as they were.
 */
#include "draw/objects/CPageNumberDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CPageNumberDlg::CPageNumberDlg(QWidget* parent)
    : QDialog(parent), m_pAcross(new QSpinBox(this)), m_pDown(new QSpinBox(this)) {
  setWindowTitle("Page Number");
  // A value outside the range is limited when exec() sets it: 0 shows as 1.
  for (QSpinBox* box : {m_pAcross, m_pDown}) box->setRange(1, 100);
  m_pAcross->setAccessibleName(QString::fromUtf8("横向页数"));
  m_pDown->setAccessibleName(QString::fromUtf8("纵向页数"));
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("横向页数(&H):"), m_pAcross);
  form->addRow(QString::fromUtf8("纵向页数(&V):"), m_pDown);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept() is virtual, so this connection reaches the override below.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

int CPageNumberDlg::exec() {
  m_pAcross->setValue(m_nAcross);
  m_pDown->setValue(m_nDown);
  return QDialog::exec();
}

void CPageNumberDlg::accept() {
  m_nAcross = m_pAcross->value();
  m_nDown = m_pDown->value();
  QDialog::accept();
}
