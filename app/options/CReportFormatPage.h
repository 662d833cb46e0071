#pragma once
// Options page "报表式样" (11017): the project's report formats, one per
// line of a multi-line edit.
#include "app/controls/CPropertyPage.h"

class QPlainTextEdit;

class CReportFormatPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CReportFormatPage(QWidget* parent = nullptr);
  bool OnApply() override;
  QPlainTextEdit* edit() const { return m_pEdit; }

 protected:
  void OnInitDialog() override;

 private:
  QPlainTextEdit* m_pEdit;
};
