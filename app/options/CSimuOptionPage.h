#pragma once
// Options page "模型和模拟" (10001): the simulation method, what a
// forecast does when exogenous data run out, the convergence settings and
// what a simulation shows (OptionModel).
#include <array>

#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CSimuOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CSimuOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  CAppOptions& m_options;
  std::array<QRadioButton*, 4> m_methods{};
  std::array<QRadioButton*, 3> m_missing{};
  std::array<QCheckBox*, 5> m_checks{};
  QLineEdit* m_pTolerance;
  QLineEdit* m_pIterations;
};
