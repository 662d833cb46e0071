#include "app/ui/CFileDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/ui/FileDialogLayout.h"
#include "app/ui/Str.h"

CFileDlg::CFileDlg(bool openDialog, const QString& defaultExtension, const QString& fileName,
                   const QStringList& filters, int& openFileKind, QWidget* parent)
    : QFileDialog(parent), m_nOpenFileKind(openFileKind) {
  setObjectName("CFileDlg");
  // Our own controls go into the dialog, so it is Qt's dialog, not the
  // desktop's.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(openDialog ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
  if (!defaultExtension.isEmpty()) setDefaultSuffix(defaultExtension);
  if (!filters.isEmpty()) setNameFilters(filters);
  if (!fileName.isEmpty()) selectFile(fileName);

  auto* row = new QWidget(this);
  row->setObjectName("openKindRow");
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(row);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(Str(62030 + i), row);
    radio->setObjectName(QString("radio%1").arg(1000 + i));
    group->addButton(radio, i);
    rowLayout->addWidget(radio);
    m_radios[static_cast<std::size_t>(i)] = radio;
    connect(radio, &QRadioButton::clicked, this, [this, i] { OnRadioClicked(i); });
  }
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
  ShowFileDialogColumnsWhole(*this);

  connect(this, &QFileDialog::filterSelected, this,
          [this](const QString& filter) { OnTypeChange(static_cast<int>(nameFilters().indexOf(filter)) + 1); });
  if (auto* nameEdit = findChild<QLineEdit*>("fileNameEdit")) {
    // Every change of the name (typed, or taken from the completion list)
    // chooses the kind, as a file picked in the list does.
    connect(nameEdit, &QLineEdit::textChanged, this, &CFileDlg::OnFileNameChange);
    // A typed name of an existing file can be opened even while the filter
    // hides it from the list (the dialog's own rule asks the list); after
    // the dialog's rule, and once more when it may have run again.
    connect(nameEdit, &QLineEdit::textChanged, this, &CFileDlg::EnableOpenForTypedFiles);
    connect(nameEdit, &QLineEdit::textChanged, this, &CFileDlg::EnableOpenForTypedFiles, Qt::QueuedConnection);
  }
  // A file picked in the list, not typed, chooses its kind as well (else a
  // program picked under the project radio would be opened as a project).
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
    const QFileInfo info(path);
    if (!path.isEmpty() && !info.isDir()) OnFileNameChange(info.fileName());
  });

  // The kind remembered from the last time chooses the radio and the filter.
  m_nCurrentKind = m_nOpenFileKind == -1 ? 0 : m_nOpenFileKind;
  m_state.checked = {{false, false, false, false}};
  const int checked = m_nOpenFileKind >= 0 && m_nOpenFileKind <= 3 ? m_nOpenFileKind : 0;
  m_state.checked[static_cast<std::size_t>(checked)] = true;
  SetRadiosForKind(m_nCurrentKind);
}

int CFileDlg::DoModal() {
  const QStringList filters = nameFilters();
  if (m_nOpenFileKind != -1 && m_nOpenFileKind < filters.size()) selectNameFilter(filters[m_nOpenFileKind]);
  return exec();
}

void CFileDlg::SetRadiosForKind(int kind) {
  m_nOpenFileKind = SetOpenKindRadios(m_state, kind);
  for (int i = 0; i < 4; ++i) {
    QRadioButton* radio = m_radios[static_cast<std::size_t>(i)];
    radio->setEnabled(m_state.enabled[static_cast<std::size_t>(i)]);
    radio->setChecked(m_state.checked[static_cast<std::size_t>(i)]);
  }
}

void CFileDlg::OnTypeChange(int filterIndex) {
  m_nCurrentKind = OpenKindForFilterIndex(filterIndex);
  SetRadiosForKind(m_nCurrentKind);
}

void CFileDlg::OnFileNameChange(const QString& name) {
  if (name.isEmpty()) return;
  m_nCurrentKind = OpenKindForFileName(name.toStdString());
  SetRadiosForKind(m_nCurrentKind);
}

QStringList CFileDlg::TypedFiles() const {
  auto* nameEdit = findChild<QLineEdit*>("fileNameEdit");
  const QString text = nameEdit ? nameEdit->text().trimmed() : QString();
  QStringList names;
  if (text.startsWith('"')) {
    // Several names, each in quotes: "a.txt" "b.txt".
    for (const QString& part : text.split('"', Qt::SkipEmptyParts))
      if (!part.trimmed().isEmpty()) names << part;
  } else if (!text.isEmpty()) {
    names << text;
  }
  QStringList files;
  for (const QString& name : names) {
    const QFileInfo info(name);
    files << (info.isAbsolute() ? name : QDir(directory()).filePath(name));
  }
  return files;
}

void CFileDlg::EnableOpenForTypedFiles() {
  if (acceptMode() != QFileDialog::AcceptOpen) return;
  auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
  QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
  if (!open || open->isEnabled()) return;
  const QStringList files = TypedFiles();
  if (files.isEmpty()) return;
  for (const QString& file : files)
    if (!QFileInfo(file).isFile()) return;
  open->setEnabled(true);
}

void CFileDlg::OnRadioClicked(int index) {
  // Radio k shows filter entry k + 1 (counted from 1) and opens as kind k.
  for (int i = 0; i < 4; ++i) m_state.checked[static_cast<std::size_t>(i)] = i == index;
  const QStringList filters = nameFilters();
  if (index < filters.size()) selectNameFilter(filters[index]);
  m_nOpenFileKind = index;
}

void CFileDlg::done(int result) {
  m_nOpenFileKind = -1;
  for (int i = 0; i < 4; ++i)
    if (m_radios[static_cast<std::size_t>(i)]->isChecked()) m_nOpenFileKind = i;
  QFileDialog::done(result);
}
