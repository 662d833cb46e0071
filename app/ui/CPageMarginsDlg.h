#pragma once
// The four page margins of a printout (dialog 5178), asked when the
// system's page setup cannot run (no printer). Lengths are twips, shown in
// the application's current length unit.
#include <QDialog>

#include "app/logic/LengthUnits.h"

class QLineEdit;

class CPageMarginsDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kNoValue = 0x7FFFFFFF;
  static constexpr int kLimit = 31680;   // 22 inches either way

  CPageMarginsDlg(const LengthUnitTable& units, int currentUnit, QWidget* parent = nullptr);

  // In and out, twips; all 0 after construction.
  int m_nTopMargin = 0;
  int m_nRightMargin = 0;
  int m_nLeftMargin = 0;
  int m_nBottomMargin = 0;

  int exec() override;
  void accept() override;
  QLineEdit* edit(int id) const;

 private:
  bool ReadMargin(QLineEdit* edit, int& twips);

  const LengthUnitTable& m_units;
  int m_nUnit;
};
