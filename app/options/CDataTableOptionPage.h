#pragma once
// Options page "数据表格" (11004): decimals, thousands separator, font and
// print switches of the data grid (SheetOption) and the growth notation
// switch.
#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CDataTableOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  CDataTableOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  void FillSizes();

  CAppOptions& m_options;
  QCheckBox* m_pGrowth;
  QCheckBox* m_pSeparator;
  QCheckBox* m_pSpread;
  QLineEdit* m_pDecimals;
  QComboBox* m_pFace;
  QComboBox* m_pSize;
  QCheckBox* m_pPages;
  QCheckBox* m_pDate;
  std::uint8_t m_nCharSet = 134;
};
