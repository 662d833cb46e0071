#pragma once
// Options page "输出和输入" (10003): printed digits, lengths of the recent
// lists, loading of all-zero workbook variables, division by zero,
// derivatives of simultaneous equations and the attribute level shown.
#include <QStringList>

#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class COutputOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  // attributeTitles: the attribute titles of the project's data; all but
  // the last are offered as levels.
  COutputOptionPage(CAppOptions& options, const QStringList& attributeTitles, QWidget* parent = nullptr);
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  CAppOptions& m_options;
  QStringList m_attributeTitles;
  QLineEdit* m_pDigits;
  QLineEdit* m_pRecentSymb;
  QLineEdit* m_pRecentRegress;
  QCheckBox* m_pLoadZero;
  QCheckBox* m_pStrict;
  QRadioButton* m_pSubstitute;
  QRadioButton* m_pSimultaneous;
  QComboBox* m_pLevel;
};
