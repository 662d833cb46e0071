/*
 * Adds a row of workbook controls to Qt's file dialog and keeps a sheet count in step with the
 * name being typed. File kind 11 switches the row on; its count comes from ProbeWorkbookForSaving,
 * called at once when the name changes and otherwise from a one-second timer, with the last probed
 * path remembered between the two. A count of -1 blocks a workbook both at the button and in
 * accept(). done() copies the controls into the public members, so callers read those after
 * closing.
 */
#include "app/ui/CDataFileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/logic/FileDialogRules.h"
#include "app/ui/FileDialogLayout.h"
#include "services/WorkbookSheetProbe.h"
#include "app/ui/Str.h"

CDataFileDlg::CDataFileDlg(bool openDialog, bool transpose, bool chart, bool chartAllowed,
                           int sheetCount, int fileKind, QWidget* parent)
    : QFileDialog(parent),
      m_bTranspose(transpose),
      m_bChart(chart),
      m_nFileKind(fileKind),
      m_nSheetCount(sheetCount),
      m_bChartAllowed(chartAllowed) {
  setObjectName("CDataFileDlg");
  // The extra row goes into the dialog's own layout, and its edit and buttons are found by object
  // name; both need Qt's widget dialog, not a native one.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(openDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // A double negative: switching "don't confirm" off means that saving over an existing file asks
  // first.
  if (!openDialog) setOption(QFileDialog::DontConfirmOverwrite, false);
  ShowFileDialogColumnsWhole(*this);

  auto* row = new QWidget(this);
  row->setObjectName("workbookRow");
  m_pTranspose = new QCheckBox(QString::fromUtf8("行列倒置(&R)"), row);
  m_pTranspose->setObjectName("check2000");
  m_pChart = new QCheckBox(QString::fromUtf8("作图(&G)"), row);
  m_pChart->setObjectName("check2001");
  m_pSheetLabel = new QLineEdit(Str(7020), row);
  m_pSheetLabel->setObjectName("edit2002");
  m_pSheetLabel->setReadOnly(true);
  m_pSheetLabel->setFrame(false);
  m_pSheetLabel->setMaximumWidth(70);
  m_pSheets = new QComboBox(row);
  m_pSheets->setObjectName("combo2003");
  m_pSheets->setMinimumContentsLength(4);
  m_pCount = new QLineEdit(row);
  m_pCount->setObjectName("edit2002count");
  m_pCount->setReadOnly(true);
  m_pCount->setFrame(false);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(m_pTranspose);
  rowLayout->addWidget(m_pChart);
  rowLayout->addWidget(m_pSheetLabel);
  rowLayout->addWidget(m_pSheets);
  rowLayout->addWidget(m_pCount);
  rowLayout->addStretch(1);
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());

  m_pTranspose->setChecked(m_bTranspose);
  m_pChart->setChecked(m_bChart);
  UpdateSheetControls();
  if (!m_bChartAllowed) m_pChart->setEnabled(false);
  // Comes after UpdateSheetControls because that call disables the accept button for a count of -1
  // whatever the kind; this one enables it again for kinds other than workbooks.
  EnableWorkbookControls();

  // OnTimer and OnFileNameChange both ask this function for the path, so assigning another one
  // changes what they probe.
  currentPath = [this] { return TypedPath(); };
  // Filter indexes count from 1 while indexOf counts from 0; a filter missing from the list
  // arrives as 0.
  connect(this, &QFileDialog::filterSelected, this,
          [this](const QString& filter) { OnTypeChange(static_cast<int>(nameFilters().indexOf(filter)) + 1); });
  if (auto* nameEdit = findChild<QLineEdit*>("fileNameEdit"))
    connect(nameEdit, &QLineEdit::textChanged, this, &CDataFileDlg::OnFileNameChange);
  m_probeTimer.setInterval(1000);
  connect(&m_probeTimer, &QTimer::timeout, this, &CDataFileDlg::OnTimer);
  m_probeTimer.start();
}

int CDataFileDlg::DoModal() { return exec(); }

QString CDataFileDlg::fileName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

QString CDataFileDlg::TypedPath() const {
  const auto* nameEdit = findChild<QLineEdit*>("fileNameEdit");
  const QString typed = nameEdit ? nameEdit->text().trimmed() : QString();
  if (typed.isEmpty()) return QString();
  // A relative name is taken from the folder on display, "b.xls" in "/data" giving "/data/b.xls";
  // an absolute name is kept as it is.
  return QDir(directory()).absoluteFilePath(typed);
}

QPushButton* CDataFileDlg::AcceptButton() const {
  auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
  if (!buttons) return nullptr;
  // The box holds either Open or Save, depending on the accept mode. Callers must expect null.
  QPushButton* ok = buttons->button(QDialogButtonBox::Open);
  return ok ? ok : buttons->button(QDialogButtonBox::Save);
}

bool CDataFileDlg::okAllowed() const { return m_nFileKind != 11 || m_nSheetCount != -1; }

void CDataFileDlg::UpdateSheetControls() {
  m_pCount->setText(Str(7021) + QString::number(m_nSheetCount));
  m_pSheets->clear();
  // There is one entry more than the sheets in use: a count of 3 lists 1 to 4 and selects index 3,
  // the entry "4". A count of 0 lists only "1", and -1 leaves the list empty with nothing
  // selected.
  for (int n = 1; n <= m_nSheetCount + 1; ++n) m_pSheets->addItem(QString::number(n));
  // The first sheet not in use is offered.
  m_pSheets->setCurrentIndex(m_nSheetCount >= 0 ? m_nSheetCount : -1);
  if (QPushButton* ok = AcceptButton()) ok->setEnabled(m_nSheetCount != -1);
}

void CDataFileDlg::EnableWorkbookControls() {
  const bool workbook = m_nFileKind == 11;
  for (QWidget* control : std::initializer_list<QWidget*>{m_pTranspose, m_pChart, m_pSheetLabel, m_pSheets, m_pCount})
    control->setEnabled(workbook);
  if (workbook) {
    UpdateSheetControls();
    // The loop above has just enabled the chart box with the rest of the row, so the restriction
    // has to be applied again after it.
    if (!m_bChartAllowed) m_pChart->setEnabled(false);
  } else if (QPushButton* ok = AcceptButton()) {
    // An earlier workbook probe may have left the button disabled, and its count has no bearing on
    // other kinds.
    ok->setEnabled(true);
  }
}

void CDataFileDlg::OnTypeChange(int filterIndex) {
  // No probe happens here. After a switch to workbooks the old count stays until the next timer
  // tick finds a path other than the remembered one.
  m_nFileKind = DataFileKindForFilterIndex(filterIndex);
  EnableWorkbookControls();
}

void CDataFileDlg::OnFileNameChange(const QString& name) {
  // The argument only tells whether there is a name at all; the path to probe comes from
  // currentPath.
  if (m_nFileKind != 11 || name.trimmed().isEmpty()) return;
  // The name is probed at once, as the timer would, and remembered so the
  // timer does not probe it again.
  const std::string path = WorkbookProbePath(currentPath().toStdString());
  m_strRememberedPath = QString::fromStdString(path);
  m_nSheetCount = ProbeWorkbookForSaving(path);
  UpdateSheetControls();
}

void CDataFileDlg::OnTimer() {
  if (m_nFileKind != 11) return;
  const QString typed = currentPath();
  // An empty name stays an empty path. It equals the initial remembered path, so the constructor's
  // count stands until there is a name.
  const QString path = typed.isEmpty() ? QString() : QString::fromStdString(WorkbookProbePath(typed.toStdString()));
  // The same path is not probed again, so a book unlocked meanwhile keeps
  // its count until another name is chosen.
  if (path.compare(m_strRememberedPath, Qt::CaseInsensitive) == 0) return;
  m_strRememberedPath = path;
  const int count = ProbeWorkbookForSaving(path.toStdString());
  // UpdateSheetControls rebuilds the list and moves the selection, so an unchanged count must not
  // call it, or the user's chosen sheet would be lost.
  if (count != m_nSheetCount) {
    m_nSheetCount = count;
    UpdateSheetControls();
  }
}

void CDataFileDlg::accept() {
  // The dialog can also be accepted without the button, for example by a double click in the file
  // list, so the rule is tested here as well.
  if (!okAllowed()) return;
  QFileDialog::accept();
}

void CDataFileDlg::done(int result) {
  // Both accepting and cancelling end here, so the members are written in either case. The index
  // counts from 0: the entry "4" is stored as 3.
  m_nChosenSheet = m_pSheets->currentIndex();
  m_bTranspose = m_pTranspose->isChecked();
  m_bChart = m_pChart->isChecked();
  m_probeTimer.stop();
  QFileDialog::done(result);
}
