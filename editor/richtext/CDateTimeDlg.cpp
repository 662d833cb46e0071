/*
 * Offers the current moment in several text forms and keeps the one chosen. exec() fills the list
 * afresh each time it runs, and accept() copies the current row into m_strSel, which the caller
 * reads afterwards.
 */
#include "editor/richtext/CDateTimeDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ended by {0, 0}, since GetHelpIDs() hands out a bare pointer without a length.
const HelpIdPair kHelpIds[] = {{5113, 1001}, {5145, 1001}, {1, 1001}, {2, 1001}, {0, 0}};

}  // namespace

CDateTimeDlg::CDateTimeDlg(QWidget* parent) : CContextHelpDialog(parent) {
  setObjectName("CDateTimeDlg");
  setWindowTitle("Date and Time");
  auto* label = new QLabel(QString::fromUtf8("选择日期形式(&A):"), this);
  label->setObjectName("static5145");
  m_pList = new QListWidget(this);
  m_pList->setObjectName("list5113");
  m_pList->setAccessibleName(QString::fromUtf8("日期形式"));
  label->setBuddy(m_pList);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("button1");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("button2");
  // accept() is virtual, so OK reaches the override below and stores the choice although the slot
  // is named through QDialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* left = new QVBoxLayout;
  left->addWidget(label);
  left->addWidget(m_pList, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons);
  resize(360, 260);
}

const HelpIdPair* CDateTimeDlg::GetHelpIDs() const { return kHelpIds; }

QStringList CDateTimeDlg::DateTimeTexts(const QDateTime& moment, const QLocale& locale) {
  QStringList texts;
  auto add = [&texts](const QString& text) {
    // The first of two equal texts keeps its place: if the short and narrow dates both read
    // 1/2/24, one row appears.
    if (!text.isEmpty() && !texts.contains(text)) texts << text;
  };
  const QDate date = moment.date();
  const QTime time = moment.time();
  add(locale.toString(date, QLocale::ShortFormat));
  add(locale.toString(date, QLocale::NarrowFormat));
  add(locale.toString(date, QLocale::LongFormat));
  add(locale.toString(time, QLocale::ShortFormat));
  add(locale.toString(time, QLocale::LongFormat));
  return texts;
}

int CDateTimeDlg::exec() {
  // Without this a second exec() would append to the rows of the first.
  m_pList->clear();
  m_pList->addItems(DateTimeTexts(QDateTime::currentDateTime(), QLocale()));
  // Preselects the first form, so pressing OK at once still yields a text.
  if (m_pList->count() > 0) m_pList->setCurrentRow(0);
  return CContextHelpDialog::exec();
}

void CDateTimeDlg::accept() {
  // With no current row m_strSel keeps its former value, and the dialog is accepted all the same.
  if (QListWidgetItem* item = m_pList->currentItem()) m_strSel = item->text();
  CContextHelpDialog::accept();
}
