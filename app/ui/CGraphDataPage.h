#pragma once
// The "Data" page of the property sheet of a drawn object or of a chart in
// a rich-text view (30937): which variable, equation or text the object
// shows, its report format, and a ratio or a number of rows to skip.
#include <QStringList>

#include "app/controls/CPropertyPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class CGraphDataPage : public CPropertyPage {
  Q_OBJECT
 public:
  // variableNames: the project's variables that hold a value.
  explicit CGraphDataPage(const QStringList& variableNames = {}, QWidget* parent = nullptr);

  // In and out.
  QString m_strText;
  QString m_strReportFormat;
  unsigned m_nRatio = 0;
  // In: the object's kind; kind 5 shows the data controls disabled.
  int m_nKind = 0;
  // The multi-line edit's text; empty after construction.
  QString m_strEditedText;

  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  QStringList m_variableNames;
  QComboBox* m_pVariables;
  QComboBox* m_pFormats;
  QPlainTextEdit* m_pEdit;
  QLineEdit* m_pRatio;
  QSpinBox* m_pSpin;
};
