/*
 * Asks for confirmation before a run and carries the fast-calculation choice both ways. ConfirmRun
 * seeds the dialog's fields from the process options, exec copies the fields into the controls,
 * and accept copies the checkbox back for the caller to read. An installed hook can answer in
 * place of the user. The options are written only after acceptance.
 */
#include "editor/program/CRunConfirmDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/controls/CPictureButton.h"
#include "app/logic/AppOptionsStore.h"
#include "app/shell/Workbench.h"
#include "app/ui/GuardedDialog.h"
#include "host/ProcessState.h"

namespace {

// Function-local storage gives one hook shared by all dialogs, created on first use; an empty one
// means the question is shown.
CRunConfirmDlg::Hook& InstalledHook() {
  static CRunConfirmDlg::Hook hook;
  return hook;
}

}  // namespace

CRunConfirmDlg::CRunConfirmDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CRunConfirmDlg");
  setWindowTitle("Corbelline");
  auto* picture = new CPictureButton(this);
  picture->setEnabled(false);
  picture->LoadPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  m_pMessage = new QPlainTextEdit(this);
  m_pMessage->setObjectName("message");
  m_pMessage->setReadOnly(true);
  m_pMessage->setAccessibleName(QString::fromUtf8("运行确认"));
  m_pMessage->setMinimumSize(420, 130);
  m_pFast = new QCheckBox(QString::fromUtf8("高速计算(没有中断功能)"), this);
  m_pFast->setObjectName("fastCalculation");
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setText(QString::fromUtf8("确定"));
  ok->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CRunConfirmDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CRunConfirmDlg::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addWidget(m_pMessage, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_pFast);
  layout->addWidget(buttons);
}

CRunConfirmDlg::Hook CRunConfirmDlg::SetHook(Hook hook) {
  Hook before = std::move(InstalledHook());
  InstalledHook() = std::move(hook);
  return before;
}

int CRunConfirmDlg::exec() {
  QString text = m_strMessage;
  text.replace("\r\n", "\n");
  m_pMessage->setPlainText(text);
  m_pFast->setChecked(m_bFastCalculation);
  if (InstalledHook()) {
    // The hook may change the checkbox, so an accepting answer goes through accept() as a click
    // would; otherwise the field would keep the value it was loaded with.
    const int answer = InstalledHook()(*this);
    if (answer == QDialog::Accepted) accept();
    return answer;
  }
  return QDialog::exec();
}

void CRunConfirmDlg::accept() {
  m_bFastCalculation = m_pFast->isChecked();
  QDialog::accept();
}

bool ConfirmRun(const QString& message, QWidget* parent) {
  // On the heap: the program's window may go while the question is up.
  GuardedDialog<CRunConfirmDlg> dialog(parent);
  dialog->m_strMessage = message;
  dialog->m_bFastCalculation = Process().options.fastCalculation != 0;
  // Cancelling leaves here before either option is written, so a changed checkbox is dropped.
  if (dialog.Exec() != QDialog::Accepted) return false;
  // The choice is the calculation-speed option from now on.
  Workbench().Options().m_nCalcSpeed = dialog->m_bFastCalculation ? 1 : 0;
  // The next question takes its checkbox from this copy, so it must change together with the
  // stored option.
  Process().options.fastCalculation = dialog->m_bFastCalculation ? 1 : 0;
  return true;
}
