#pragma once
// Options page "颜色" (30935): the colours of the nine classes of program
// text, chosen from the colour menu, and the backgrounds of the mini data
// and mini chart tips.
#include <functional>

#include "app/logic/OptionRecords.h"
#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class CColorSample;
class QLabel;
class QListWidget;
class QMenu;

class CColorOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CColorOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

  // The colour of a colour-menu id (6010 Black ... 6025 White; 6026 the
  // text colour of windows).
  static ColorRef MenuColor(int id);
  // A command of the colour menu (6010 to 6026): the selected class takes
  // it; nothing happens while no class is selected.
  void OnColorCommand(int id);
  const CategoryColors& colors() const { return m_colors; }
  QMenu* BuildColorMenu();

  // What OK does to the open windows: recolour the active program text and
  // set the tips' backgrounds (set by the sheet; may be empty).
  std::function<void()> recolourActiveView;
  std::function<void(ColorRef dataTip, ColorRef chartTip)> setTipBackgrounds;

 protected:
  void OnInitDialog() override;

 private:
  void ShowSample();

  CAppOptions& m_options;
  CategoryColors m_colors{};
  QListWidget* m_pList;
  QLabel* m_pSample;
  CColorSample* m_pDataTip;
  CColorSample* m_pChartTip;
};
