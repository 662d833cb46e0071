#pragma once
// Options page of one chart record (209): kind 0 the mini chart tip
// ("TipGraph"), 1 the charts of data windows ("GeneralGraph"), 2 the charts
// in result and regression texts ("ResultGraph").
#include <array>

#include "app/controls/CPropertyPage.h"
#include "app/options/OptionPageTools.h"

struct CAppOptions;
struct GraphOptions;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CGraphOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  // captionId 209, 210 or 214 names the page.
  CGraphOptionPage(CAppOptions& options, int captionId, QWidget* parent = nullptr);
  int m_nKind = 1;   // set by the sheet after construction
  bool OnApply() override;

  // Legend place stored <-> combo entry (右, 左, 上, 下).
  static int LegendSelection(int place);
  static int LegendPlace(int selection);

 protected:
  void OnInitDialog() override;

 private:
  GraphOptions& Record();
  void ShowFace();

  CAppOptions& m_options;
  QComboBox* m_pType;
  QComboBox* m_pLegendPlace;
  QComboBox* m_pOrientation;
  QLineEdit* m_pDecimals;
  QLineEdit* m_pFaceText;
  QLineEdit* m_pWidth;
  QLineEdit* m_pHeight;
  std::array<QCheckBox*, 9> m_checks{};
  FontChoice m_font;
};
