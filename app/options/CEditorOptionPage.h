#pragma once
// Options page of the rich-text views (11003): kind 1 program windows
// ("MathView", caption 211), kind 0 result windows ("ResultView", 212).
#include "app/logic/OptionRecords.h"
#include "app/controls/CPropertyPage.h"

struct CAppOptions;
class CColorSample;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CEditorOptionPage : public CPropertyPage {
  Q_OBJECT
 public:
  CEditorOptionPage(CAppOptions& options, int captionId, QWidget* parent = nullptr);
  int m_nKind = 1;   // set by the sheet after construction
  bool OnApply() override;

 protected:
  void OnInitDialog() override;

 private:
  RichViewOptions& Record();
  void ChooseFormat(CharFormatRecord& format, QLineEdit* description);

  CAppOptions& m_options;
  CharFormatRecord m_textFormat;
  CharFormatRecord m_asciiFormat;
  QCheckBox* m_pWrap;
  QLineEdit* m_pTab;
  QComboBox* m_pDelay;
  QCheckBox* m_pPages;
  QCheckBox* m_pFileName;
  QCheckBox* m_pDate;
  QLineEdit* m_pMainFont;
  QLineEdit* m_pAltFont;
  CColorSample* m_pBackground;
  CColorSample* m_pRunBackground;
};
