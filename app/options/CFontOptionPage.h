#pragma once
// Options page "字体和其他" (203): the font of dialogs and controls
// (FontOption) and the keyboard watch of the quick table.
#include <functional>

#include "app/controls/CPropertyPage.h"
#include "app/options/OptionPageTools.h"

struct CAppOptions;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CFontOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  explicit CFontOptionPage(CAppOptions& options, QWidget* parent = nullptr);
  bool OnApply() override;

  // Installs (true) or removes (false) the quick table's keyboard watch;
  // called only when the check changed (set by the sheet; may be empty).
  std::function<void(bool on)> setQuickTableHook;

 protected:
  void OnInitDialog() override;

 private:
  void UpdateEnabling();

  CAppOptions& m_options;
  FontChoice m_font;
  QCheckBox* m_pDefault;
  QPushButton* m_pFontButton;
  QLineEdit* m_pFace;
  QCheckBox* m_pQuickTable;
};
