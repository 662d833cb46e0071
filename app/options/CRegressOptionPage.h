#pragma once
// Options page "回归分析" (11020): what a regression report shows and the
// iteration settings of the iterative estimators (OlsOption).
#include <array>

#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class QCheckBox;
class QLineEdit;

class CRegressOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CRegressOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  CAppOptions& m_options;
  std::array<QCheckBox*, 11> m_checks{};
  QLineEdit* m_pTolerance;
  QLineEdit* m_pMaxIter;
};
