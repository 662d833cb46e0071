#pragma once
// The application's options as the profile keeps them: scalar switches,
// rectangles and the fixed-size records, loaded at start and saved at exit
// under the same sections and keys.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/logic/OptionRecords.h"

class Profile;

using OptionRect = std::array<std::int32_t, 4>;  // left, top, right, bottom

// Per-document-type options of rich-text documents: two bar layouts kept as
// they are and the word-wrap mode.
struct CDocOptions {
  int m_nDefWrap = 0;
  int m_nWordWrap = 0;
  std::vector<std::uint8_t> m_layout;
  std::vector<std::uint8_t> m_layoutAux;
  void LoadOptions(Profile& profile, const char* section);
  void SaveOptions(Profile& profile, const char* section) const;
};

struct CAppOptions {
  std::uint8_t m_nCharSet = 134;
  int m_nCalcSpeed = 0;
  int m_nFloatNum = 6;
  int m_iLevelIndex = 0;
  int m_bTipData = 1;
  int m_bTipGraph = 0;
  int m_bTipDefine = 0;
  int m_bCalcErrorStrict = 1;
  int m_iRecentSymbNum = 50;
  int m_bLoadZeroMatrix = 1;
  int m_iRecentRegressNum = 50;
  int m_bDerivToModel = 1;
  int m_bResultGraph = 1;
  int m_bModelGraph = 1;
  int m_iGrowRate = 0;
  int m_bDataFrameUpDown = 0;
  int m_bWordSel = 1;
  int m_nUnits = 1;
  int m_bMaximized = 0;
  int m_bSymbFrameVisible = 0;
  int m_bCase = 0, m_bWord = 0, m_bToPane2 = 0, m_iFindWhere = 0, m_bSubFolder = 0;
  std::string m_strLastDir;          // written at exit, read by nobody
  OptionRect m_rectSymbFrame{{0, 0, 150, 250}};
  OptionRect m_rectFrame{{0, 0, 0, 0}};
  OptionRect m_rectInfoFrame{{0, 0, 300, 200}};
  OptionRect m_rectSheetMargin{{1800, 1440, 1800, 1440}};
  OptionRect m_rectStopBar{{400, 300, 0, 0}};   // not stored
  ModelSettings m_modelOptions;
  OlsOptions m_olsOptions;
  DrawOptions m_drawOptions;
  SheetOptions m_sheetOptions;
  FontOptions m_fontOptions;
  GraphOptions m_generalGraph;
  GraphOptions m_tipGraph;
  GraphOptions m_resultGraph;
  RichViewOptions m_mathViewOptions;
  RichViewOptions m_resultViewOptions;
  CategoryColors m_categoryColors = DefaultCategoryColors();
  bool m_bGraphOptionsDefaulted = false;
  // Text, RTF, Word6, Write, IP and one that is never stored.
  std::array<CDocOptions, 6> m_docOptions;

  CAppOptions();

  // screenWidth/Height: the screen the frame rectangle must overlap by 10
  // pixels each way; inchesLocale: the user's locale measures in inches.
  void LoadOptions(Profile& profile, int screenWidth, int screenHeight, bool inchesLocale);
  void SaveOptions(Profile& profile) const;
  // The record of a rich-text document type (4 is "RTF"; others the
  // unstored sixth record).
  CDocOptions& GetDocOptions(int documentType);

  // Gives the core the settings it reads (digits, division by zero, the
  // simulation and regression records): the workbench after loading and
  // after the options dialog, the headless runner after reading the profile.
  void PublishCoreOptions() const;
};
