/*
 * Runs a modeless find or replace dialog that hands its texts and options to the view it was
 * opened for. Show() reuses the open dialog when both view and kind match, and otherwise closes it
 * and builds another. The constructor takes the starting history and options from the workbench;
 * after that the button handlers read the fields at each click. Dialog and view are both held by
 * guarded pointers, so a closed dialog is forgotten once deleted, and the handlers do nothing when
 * the view is gone.
 */
#include "editor/richtext/CFindReplaceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/Workbench.h"
#include "app/ui/FindTextBox.h"
#include "editor/richtext/CWordPadView.h"

namespace {

QPointer<CFindReplaceDlg>& OpenDialog() {
  static QPointer<CFindReplaceDlg> dialog;
  return dialog;
}

QComboBox* TextBox(QWidget* parent, const char* name, const QStringList& history) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // Pressing Enter must not add the typed text to the list; the rows are just the history passed
  // in.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(history);
  box->setMinimumWidth(240);
  return box;
}

}  // namespace

// The parent is the view's window, not the view, so the dialog can outlive the view; that is why
// m_pView is guarded and tested before use.
CFindReplaceDlg::CFindReplaceDlg(CWordPadView* view, bool replace, const QString& findText)
    : QDialog(view ? view->window() : nullptr), m_pView(view) {
  setObjectName(replace ? "replaceDialog" : "findDialog");
  setWindowTitle(QString::fromUtf8(replace ? "替换" : "查找"));
  // Closing deletes the dialog, which in turn clears the guarded pointer that Current() returns.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout;
  m_pFind = TextBox(this, "findText", Workbench().TextHistory(0));
  MakeFindTextBox(m_pFind);
  FillFindTextBox(m_pFind, findText);
  m_pFind->setAccessibleName(QString::fromUtf8("查找内容"));
  form->addRow(QString::fromUtf8("查找内容(&N):"), m_pFind);
  if (replace) {
    m_pReplace = TextBox(this, "replaceText", {});
    m_pReplace->setAccessibleName(QString::fromUtf8("替换为"));
    form->addRow(QString::fromUtf8("替换为(&P):"), m_pReplace);
  }
  bool matchCase = false, wholeWord = false;
  Workbench().FindOptions(matchCase, wholeWord);
  m_pWholeWord = new QCheckBox(QString::fromUtf8("全字匹配(&W)"), this);
  m_pWholeWord->setObjectName("wholeWord");
  m_pWholeWord->setChecked(wholeWord);
  m_pMatchCase = new QCheckBox(QString::fromUtf8("区分大小写(&C)"), this);
  m_pMatchCase->setObjectName("matchCase");
  m_pMatchCase->setChecked(matchCase);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(m_pWholeWord);
  left->addWidget(m_pMatchCase);
  left->addStretch(1);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* next = buttons->addButton(QString::fromUtf8("查找下一个(&F)"), QDialogButtonBox::ActionRole);
  next->setObjectName("findNext");
  next->setDefault(true);
  connect(next, &QPushButton::clicked, this, &CFindReplaceDlg::OnFindNext);
  if (replace) {
    QPushButton* one = buttons->addButton(QString::fromUtf8("替换(&R)"), QDialogButtonBox::ActionRole);
    one->setObjectName("replace");
    connect(one, &QPushButton::clicked, this, &CFindReplaceDlg::OnReplace);
    QPushButton* all = buttons->addButton(QString::fromUtf8("全部替换(&A)"), QDialogButtonBox::ActionRole);
    all->setObjectName("replaceAll");
    connect(all, &QPushButton::clicked, this, &CFindReplaceDlg::OnReplaceAll);
  }
  QPushButton* cancel = buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons);
}

CFindReplaceDlg* CFindReplaceDlg::Current() { return OpenDialog(); }

CFindReplaceDlg* CFindReplaceDlg::Show(CWordPadView* view, bool replace, const QString& findText) {
  QPointer<CFindReplaceDlg>& open = OpenDialog();
  // The replacement box exists only in the replace form, so its presence tells which kind is open.
  const bool isReplace = open && open->m_pReplace;
  if (open && (open->m_pView != view || isReplace != replace)) {
    open->close();
    // close() merely schedules the deletion, so the pointer is still set here; unless it is
    // cleared, the closing dialog would be shown again below.
    open = nullptr;
  }
  // For a reused dialog an empty findText leaves the search field as the user left it.
  if (!open) open = new CFindReplaceDlg(view, replace, findText);
  else if (!findText.isEmpty()) FillFindTextBox(open->m_pFind, findText);
  open->show();
  open->raise();
  open->activateWindow();
  return open;
}

void CFindReplaceDlg::OnFindNext() {
  if (!m_pView) return;
  const QString text = m_pFind->currentText();
  if (text.isEmpty()) return;
  if (!m_pView->FindText(text, m_pMatchCase->isChecked(), m_pWholeWord->isChecked())) {
    m_pView->m_nReplaceCount = -1;
    m_pView->OnTextNotFound(text);
  }
}

void CFindReplaceDlg::OnReplace() {
  // m_pReplace is null in the find-only form, so a direct call to this method there does nothing.
  if (!m_pView || !m_pReplace) return;
  m_pView->OnReplaceSel(m_pFind->currentText(), true, m_pMatchCase->isChecked(), m_pWholeWord->isChecked(),
                        m_pReplace->currentText());
}

void CFindReplaceDlg::OnReplaceAll() {
  if (!m_pView || !m_pReplace) return;
  // Unlike the two handlers above, this one records the search text and both options in the
  // workbench itself, before the view starts replacing.
  Workbench().AddTextHistory(0, m_pFind->currentText());
  Workbench().SetFindOptions(m_pMatchCase->isChecked(), m_pWholeWord->isChecked());
  m_pView->OnReplaceAll(m_pFind->currentText(), m_pReplace->currentText(), m_pMatchCase->isChecked(),
                        m_pWholeWord->isChecked());
}
