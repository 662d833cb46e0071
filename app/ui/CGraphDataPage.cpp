/*
 * Edits the text, report format and ratio of an object through public members: OnInitDialog copies
 * them into the controls, and OnApply copies the controls back once the ratio has passed its
 * check. The text can come from the multi-line edit or the variable box, the edit taking
 * precedence. The formats offered come from the process-wide reportFormats map, for which defaults
 * are requested when it is empty.
 */
#include "app/ui/CGraphDataPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "matrix/ReportFormat.h"
#include "app/ui/MessageBox.h"
#include "host/HostTypes.h"
#include "host/ProcessState.h"

CGraphDataPage::CGraphDataPage(const QStringList& variableNames, QWidget* parent)
    : CPropertyPage(30937, "Data", parent), m_variableNames(variableNames) {
  auto* what = new QGroupBox("Variable/Equation/Text", this);
  m_pVariables = new QComboBox(what);
  m_pVariables->setObjectName("combo1148");
  m_pVariables->setEditable(true);
  m_pVariables->setInsertPolicy(QComboBox::NoInsert);
  m_pEdit = new QPlainTextEdit(what);
  m_pEdit->setObjectName("edit1081");
  auto* whatLayout = new QVBoxLayout(what);
  whatLayout->addWidget(m_pVariables);
  whatLayout->addWidget(m_pEdit, 1);

  auto* format = new QGroupBox("Report Format", this);
  m_pFormats = new QComboBox(format);
  m_pFormats->setObjectName("combo5112");
  m_pFormats->setEditable(true);
  m_pFormats->setInsertPolicy(QComboBox::NoInsert);
  auto* formatLayout = new QVBoxLayout(format);
  formatLayout->addWidget(m_pFormats);

  m_pRatio = new QLineEdit(this);
  m_pRatio->setObjectName("edit241");
  m_pRatio->setValidator(new QIntValidator(0, 999999, m_pRatio));
  // The arrows step the edit between 0 and 100; typed values may go further.
  m_pSpin = new QSpinBox(this);
  m_pSpin->setObjectName("spin245");
  m_pSpin->setRange(0, 100);
  m_pSpin->setMaximumWidth(18);
  m_pSpin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  // The link runs one way: typing in the edit does not move the spin box, and OnApply reads only
  // the edit.
  connect(m_pSpin, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int value) { m_pRatio->setText(QString::number(value)); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(what, 0, 0, 1, 3);
  layout->addWidget(format, 1, 0, 1, 3);
  layout->addWidget(new QLabel("Ratio to Row for Report Format or Skip Rows", this), 2, 0);
  layout->addWidget(m_pRatio, 2, 1);
  layout->addWidget(m_pSpin, 2, 2);
  layout->setRowStretch(0, 1);
}

void CGraphDataPage::OnInitDialog() {
  QStringList names = m_variableNames;
  names.sort();
  m_pVariables->addItems(names);
  // Must follow addItems: the first item added to an empty editable combo box becomes current and
  // would replace this text.
  m_pVariables->setEditText(m_strText);
  m_strEditedText = m_strText;
  std::map<int, std::string>& formats = Process().reportFormats;
  if (formats.empty()) SetDefaultReportFormats();
  for (const auto& [key, text] : formats) m_pFormats->addItem(QString::fromStdString(text));
  m_pFormats->setEditText(m_strReportFormat);
  // With signals on, setValue would write the capped value into the edit. A ratio of 250 puts the
  // spin box at 100, while the edit receives the full 250 further down.
  m_pSpin->blockSignals(true);
  m_pSpin->setValue(static_cast<int>(std::min(m_nRatio, 100u)));
  m_pSpin->blockSignals(false);
  // Kind 5 only disables the controls; they are still filled below, and OnApply still reads them.
  if (m_nKind == 5)
    for (QWidget* control : std::initializer_list<QWidget*>{m_pVariables, m_pFormats, m_pSpin, m_pRatio, m_pEdit})
      control->setEnabled(false);
  m_pRatio->setText(QString::number(m_nRatio));
  m_pEdit->setPlainText(m_strEditedText);
}

bool CGraphDataPage::OnApply() {
  bool ok = false;
  const unsigned ratio = m_pRatio->text().trimmed().toUInt(&ok);
  // An empty field fails the conversion and is refused just like 1001, while 1000 passes. No
  // member has been written yet, so a refusal leaves the old values in place.
  if (!ok || ratio > 1000) {
    ShowMessageBox("Please enter an integer between 0 and 1000.", kIconExclamation);
    m_pRatio->setFocus();
    m_pRatio->selectAll();
    return false;
  }
  m_nRatio = ratio;
  m_strEditedText = m_pEdit->toPlainText();
  m_strReportFormat = m_pFormats->currentText();
  // A variable picked in the combo box counts only while the multi-line edit is empty.
  m_strText = !m_strEditedText.isEmpty() ? m_strEditedText : m_pVariables->currentText();
  return true;
}
