/*
 * Lists the definition lines of a name and either reports the chosen row or opens that definition,
 * depending on how m_nResult was set. The caller fills m_lines and m_nResult, then calls exec,
 * which fixes the mode and fills the list; accept ends both modes. A separate read-only edit hands
 * a double-clicked line to the workbench, which makes the jump.
 */
#include "editor/program/CDefinitionLineDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/controls/CPictureButton.h"
#include "app/shell/Workbench.h"
#include "editor/logic/OutputLocation.h"
#include "host/Host.h"
#include "util/DefinitionLine.h"

CDefinitionLineDlg::CDefinitionLineDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("CDefinitionLineDlg");
  setWindowTitle("Definition Line");
  auto* picture = new CPictureButton(this);
  picture->setEnabled(false);
  picture->LoadPicture(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
  m_pList = new QListWidget(this);
  m_pList->setObjectName("lines");
  m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_pList->setMinimumSize(520, 160);
  m_pFile = new QLabel(this);
  m_pFile->setObjectName("file");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CDefinitionLineDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double-click takes the same path as OK, so both follow the mode rules in accept.
  connect(m_pList, &QListWidget::itemDoubleClicked, this, &CDefinitionLineDlg::accept);
  connect(m_pList, &QListWidget::currentRowChanged, this, &CDefinitionLineDlg::OnSelectionChange);
  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addWidget(m_pFile, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_pList, 1);
  layout->addWidget(buttons);
}

int CDefinitionLineDlg::exec() {
  // m_nResult is both input and output, so the mode is saved before accept can overwrite it. Set
  // it before each call.
  m_bJumpMode = m_nResult == 1;
  m_pList->clear();
  // Filled backwards, so row 0 is the last of m_lines: with 3 lines, row 0 shows index 2. A caller
  // that uses the row as an index into m_lines must turn it round.
  for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it) m_pList->addItem(*it);
  if (m_pList->count() > 0) m_pList->setCurrentRow(0);
  OnSelectionChange();
  return QDialog::exec();
}

void CDefinitionLineDlg::OnSelectionChange() {
  QListWidgetItem* item = m_pList->currentItem();
  // There is no current item while the list is empty or being cleared.
  if (!item) return;
  Workbench().SetStatusText(item->text());
  m_pFile->setText(QString::fromStdU16String(DefinitionLineFileText(item->text().toStdU16String())));
}

void CDefinitionLineDlg::accept() {
  const int row = m_pList->currentRow();
  if (!m_bJumpMode) {
    // Cancel does not come through here and leaves m_nResult at its entry value, so check the
    // return value of exec first.
    m_nResult = row;
    QDialog::accept();
    return;
  }
  // With nothing chosen, jump mode keeps the dialog open.
  if (row < 0) return;
  const std::u16string entry = DefinitionLineEntry(m_pList->item(row)->text().toStdU16String());
  std::string path;
  int position = 0;
  // The location is recorded only after the file has opened; if parsing or opening fails, the
  // dialog still closes.
  if (ParseDefinitionLineEntry(QString::fromStdU16String(entry).toStdString(), path, position) &&
      Host().OpenFileAtPosition(path, position))
    Host().PushCurrentLocation();
  QDialog::accept();
}

CLineJumpEdit::CLineJumpEdit(QWidget* parent) : QPlainTextEdit(parent) { setReadOnly(true); }

void CLineJumpEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // Without a name or any text there is nothing to jump to, so the click keeps its normal effect
  // of selecting a word.
  if (document()->blockCount() < 1 || m_strName.isEmpty() || document()->isEmpty()) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    return;
  }
  // The line comes from the mouse position, counted from 0, and not from where the text cursor
  // stood before.
  const int line = cursorForPosition(event->position().toPoint()).blockNumber();
  Workbench().JumpToDefinition(m_strName, DefinitionOfJumpLine(line));
  if (QWidget* main = Workbench().MainWindow(); main && main->isMinimized()) main->showNormal();
}
