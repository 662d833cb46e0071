/*
 * Edits the process-wide report formats as plain text, one format per line. The map keys are not
 * shown: loading follows key order, and applying numbers the lines again from 0.
 */
#include "app/options/CReportFormatPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "matrix/ReportFormat.h"
#include "app/ui/Str.h"
#include "host/ProcessState.h"

CReportFormatPage::CReportFormatPage(QWidget* parent) : CPropertyPage(11017, Str(11017), parent) {
  m_pEdit = new QPlainTextEdit(this);
  m_pEdit->setObjectName("edit1081");
  m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* note = new QLabel(
      QString::fromUtf8("注1: 只对时序列有效.     注2: ^ 表示增长率,     /   表示倍数"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pEdit, 1);
  layout->addWidget(note);
}

void CReportFormatPage::OnInitDialog() {
  std::map<int, std::string>& formats = Process().reportFormats;
  // Defaults are requested before the text is built, and the reference then sees whatever was put
  // into the same map.
  if (formats.empty()) SetDefaultReportFormats();
  QString text;
  for (const auto& [key, format] : formats) text += QString::fromStdString(format) + "\n";
  m_pEdit->setPlainText(text);
}

bool CReportFormatPage::OnApply() {
  const QString text = m_pEdit->toPlainText();
  // An empty edit leaves the formats as they were.
  if (text.isEmpty()) return true;
  std::map<int, std::string>& formats = Process().reportFormats;
  formats.clear();
  int key = 0;
  for (const QString& line : text.split(QRegularExpression("[\r\n]"))) {
    const QString format = line.trimmed();
    // Blank lines take no key, so the keys stay consecutive: formats stored under 3 and 7 come
    // back as 0 and 1.
    if (!format.isEmpty()) formats[key++] = format.toStdString();
  }
  return true;
}
