#pragma once
// Options page "描画图形" (10217): font, fill and line colours, print
// switches and the size factors of inserted objects (DrawOption).
#include "app/controls/CPropertyPage.h"
#include "app/options/OptionPageTools.h"

struct CAppOptions;
class QCheckBox;
class QLineEdit;

class CDrawOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CDrawOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  CAppOptions& m_options;
  FontChoice m_font;
  QLineEdit* m_pFontText;
  CColorSample* m_pFill;
  CColorSample* m_pLine;
  QCheckBox* m_pPages;
  QCheckBox* m_pFileName;
  QCheckBox* m_pDate;
  QLineEdit* m_pWidth;
  QLineEdit* m_pHeight;
};
