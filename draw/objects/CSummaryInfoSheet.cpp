/*
 * Shows a summary's properties on two pages and stores the edited texts. Two tables pair a control
 * id with a property and a label; the constructor walks them, makes one widget per entry and files
 * it in m_fields under its id. accept() finds the edits again through those ids and writes them
 * into the caller's summary, which the sheet holds by reference and which must therefore outlive
 * it. Cancel writes nothing.
 */
#include "draw/objects/CSummaryInfoSheet.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/Str.h"

namespace {

constexpr int kOptionsCaption = 5240;

struct FieldSpec {
  int id;
  CDocSummaryInfo::PropertyId property;
  const char* label;
};

// The summary page: editable texts, and the application's name shown.
const FieldSpec kSummaryFields[] = {
    {251, CDocSummaryInfo::kTitle, "标题(&T):"},       {252, CDocSummaryInfo::kSubject, "主题(&S):"},
    {247, CDocSummaryInfo::kAuthor, "作者(&A):"},      {249, CDocSummaryInfo::kKeywords, "关键词(&K):"},
    {250, CDocSummaryInfo::kComments, "备注(&C):"},    {253, CDocSummaryInfo::kTemplate, "模板(&E):"},
    {263, CDocSummaryInfo::kAppName, "应用程序:"},
};

// These entries become plain labels filled by StatisticText(); accept() does not read them.
const FieldSpec kStatisticsFields[] = {
    {254, CDocSummaryInfo::kLastAuthor, "最后保存者:"}, {255, CDocSummaryInfo::kRevision, "修订号:"},
    {256, CDocSummaryInfo::kEditTime, "编辑时间:"},     {257, CDocSummaryInfo::kLastPrinted, "最后打印:"},
    {258, CDocSummaryInfo::kCreated, "创建时间:"},      {259, CDocSummaryInfo::kLastSaved, "最后保存:"},
    {260, CDocSummaryInfo::kPageCount, "页数:"},        {261, CDocSummaryInfo::kWordCount, "字数:"},
    {262, CDocSummaryInfo::kCharCount, "字符数:"},      {264, CDocSummaryInfo::kSecurity, "安全级别:"},
};

// Picks the getter that fits the property: text, editing time, file time, and a number for the
// remaining ids. A new text or time property needs its own case, or it would be read as a number.
QString StatisticText(const CDocSummaryInfo& s, CDocSummaryInfo::PropertyId id) {
  switch (id) {
    case CDocSummaryInfo::kLastAuthor:
    case CDocSummaryInfo::kRevision: return QString::fromStdString(s.GetText(id));
    case CDocSummaryInfo::kEditTime: return QString::fromStdString(s.GetEditTimeText());
    case CDocSummaryInfo::kLastPrinted:
    case CDocSummaryInfo::kCreated:
    case CDocSummaryInfo::kLastSaved: return FileTimeText(s.GetTime(id));
    default: return QString::fromStdString(s.GetNumberText(id));
  }
}

}  // namespace

QString FileTimeText(std::uint64_t fileTime) {
  if (fileTime == 0) return {};
  // A FILETIME counts steps of 100 ns from 1601; the subtraction moves the start to 1970 and the
  // division gives milliseconds. 116444736010000000 leaves 10000000, which is 1000 ms, one second
  // into 1970 in UTC.
  const qint64 ms = static_cast<qint64>((fileTime - 116444736000000000ull) / 10000ull);
  return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
}

CSummaryInfoSheet::CSummaryInfoSheet(CDocSummaryInfo& summary, QWidget* parent)
    : QDialog(parent), m_summary(summary), m_pPages(new QTabWidget(this)) {
  setWindowTitle(Str(kOptionsCaption));
  setAccessibleName(Str(kOptionsCaption));
  auto* summaryPage = new QWidget;
  auto* summaryForm = new QFormLayout(summaryPage);
  for (const FieldSpec& f : kSummaryFields) {
    QWidget* w;
    const QString text = QString::fromStdString(summary.GetText(f.property));
    // The application's name is a label and not an edit, so accept() must not read field 263.
    if (f.id == 263) {
      w = new QLabel(text);
    } else {
      auto* edit = new QLineEdit(text);
      edit->setMinimumWidth(260);
      w = edit;
    }
    // The accessible name drops the mnemonic mark and the colon: "标题(&T):" becomes "标题(T)".
    w->setAccessibleName(QString::fromUtf8(f.label).remove('&').remove(':'));
    summaryForm->addRow(QString::fromUtf8(f.label), w);
    m_fields[f.id] = w;
  }
  auto* statisticsPage = new QWidget;
  auto* statisticsForm = new QFormLayout(statisticsPage);
  for (const FieldSpec& f : kStatisticsFields) {
    auto* label = new QLabel(StatisticText(summary, f.property));
    label->setAccessibleName(QString::fromUtf8(f.label).remove(':'));
    statisticsForm->addRow(QString::fromUtf8(f.label), label);
    m_fields[f.id] = label;
  }
  // The pages were made without a parent; addTab() takes them over.
  m_pPages->addTab(summaryPage, "Summary");
  m_pPages->addTab(statisticsPage, "Statistics");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pPages);
  layout->addWidget(buttons);
}

QWidget* CSummaryInfoSheet::field(int id) const {
  auto it = m_fields.find(id);
  return it == m_fields.end() ? nullptr : it->second;
}

void CSummaryInfoSheet::accept() {
  // The cast is unchecked and holds only for ids to which the constructor gave a QLineEdit; for an
  // unknown id, operator[] would insert a null pointer.
  auto text = [this](int id) { return static_cast<QLineEdit*>(m_fields[id])->text().toStdString(); };
  m_summary.SetText(CDocSummaryInfo::kAuthor, text(247));
  m_summary.SetText(CDocSummaryInfo::kKeywords, text(249));
  m_summary.SetText(CDocSummaryInfo::kSubject, text(252));
  m_summary.SetText(CDocSummaryInfo::kComments, text(250));
  m_summary.SetText(CDocSummaryInfo::kTemplate, text(253));
  m_summary.SetText(CDocSummaryInfo::kTitle, text(251));
  QDialog::accept();
}
