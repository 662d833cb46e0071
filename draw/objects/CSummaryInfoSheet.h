#pragma once
// The summary information of a drawing in a property sheet of two pages:
// "Summary" (title, subject, author, keywords, comments, template and the
// application's name) and "Statistics" (what saving and printing record).
// OK stores the summary page's texts; the statistics are only shown.
#include <QDialog>
#include <QString>
#include <map>

#include "draw/logic/SummaryInfo.h"

class QLabel;
class QLineEdit;
class QTabWidget;

class CSummaryInfoSheet : public QDialog {
  Q_OBJECT
 public:
  CSummaryInfoSheet(CDocSummaryInfo& summary, QWidget* parent = nullptr);

  void accept() override;
  // The field of a page control (251 title ... 264 security).
  QWidget* field(int id) const;
  QTabWidget* pages() const { return m_pPages; }

 private:
  CDocSummaryInfo& m_summary;
  QTabWidget* m_pPages;
  std::map<int, QWidget*> m_fields;
};

// A FILETIME as the user's locale writes a date and time; empty for zero.
QString FileTimeText(std::uint64_t fileTime);
