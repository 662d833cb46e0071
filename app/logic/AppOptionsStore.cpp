/*
 * Moves the application's options between the profile and memory, and hands the part the core
 * needs to the process state. Loading reads each value with a fallback, then repairs what was
 * read: exclusive switches are reduced to one, an off-screen frame is dropped, and records that
 * cannot be read are replaced by defaults. Saving writes the values back under the same sections
 * and keys, without checking them again. Publishing is a separate step to be made after loading,
 * since loading alone does not touch the process state.
 */
#include "app/logic/AppOptionsStore.h"

#include <algorithm>

#include "app/logic/Profile.h"
#include "host/ProcessState.h"

namespace {

// The position is the index into m_docOptions, so the order here must match that array. The array
// has six entries; the sixth has no section, and the loops over this table stop at five.
constexpr const char* kDocSections[5] = {"Text", "RTF", "Word6", "Write", "IP"};

// The result tells whether the record was read. The calls in LoadOptions drop it and set no
// fallback of their own, unlike those for the larger records.
bool ReadRect(Profile& profile, const char* section, const char* key, OptionRect& rect) {
  return ReadProfileRecord(profile, section, key, rect);
}

// Replaces the whole record when it cannot be read or when its height factor is zero or negative,
// so a stored factor of 0 discards the other stored fields too. The flag is only ever raised here,
// never cleared, which lets one flag gather the outcome of several calls.
void ReadGraph(Profile& profile, const char* key, GraphOptions& record, bool general,
               std::uint8_t charSet, bool& defaulted) {
  if (!ReadProfileRecord(profile, "GraphOption", key, record) || record.heightFactor <= 0) {
    record = DefaultGraphOptions(charSet, general);
    defaulted = true;
  }
}

}  // namespace

// The fallback for the wrap mode is the type's own default, not the current value, so loading
// again from a profile without the key returns to that default.
void CDocOptions::LoadOptions(Profile& profile, const char* section) {
  m_nWordWrap = profile.GetProfileInt(section, "Wrap", m_nDefWrap);
  profile.GetProfileBinary(section, "Layout2", m_layout);
  profile.GetProfileBinary(section, "LayoutAux2", m_layoutAux);
}

void CDocOptions::SaveOptions(Profile& profile, const char* section) const {
  profile.WriteProfileInt(section, "Wrap", m_nWordWrap);
  // An empty layout is not written, so an entry already in the profile stays as it was.
  if (!m_layout.empty()) profile.WriteProfileBinary(section, "Layout2", m_layout.data(), m_layout.size());
  if (!m_layoutAux.empty())
    profile.WriteProfileBinary(section, "LayoutAux2", m_layoutAux.data(), m_layoutAux.size());
}

// The literal 134 equals the initial m_nCharSet, which LoadOptions passes to the same default
// functions. Change both together, or the defaults before and after loading will differ.
CAppOptions::CAppOptions()
    : m_drawOptions(DefaultDrawOptions(134)),
      m_sheetOptions(DefaultSheetOptions(134)),
      m_fontOptions(DefaultFontOptions(134)),
      m_generalGraph(DefaultGraphOptions(134, true)),
      m_tipGraph(DefaultGraphOptions(134, false)),
      m_resultGraph(DefaultGraphOptions(134, false)),
      m_mathViewOptions(DefaultRichViewOptions(134, false)),
      m_resultViewOptions(DefaultRichViewOptions(134, true)) {
  // Indexed like m_docOptions: Text gets 0, RTF 1, Word6, Write and IP 2, and the unstored sixth
  // 0. Default and current mode are set alike, so the object is usable before any load.
  const int wraps[6] = {0, 1, 2, 2, 2, 0};
  for (int i = 0; i < 6; ++i) m_docOptions[i].m_nDefWrap = m_docOptions[i].m_nWordWrap = wraps[i];
}

// Returns a reference into the array, so edits take effect at once. Edits to entry 1 reach the
// profile with the next save; those to entry 5 last only as long as this object.
CDocOptions& CAppOptions::GetDocOptions(int documentType) {
  return documentType == 4 ? m_docOptions[1] : m_docOptions[5];
}

void CAppOptions::LoadOptions(Profile& p, int screenWidth, int screenHeight, bool inchesLocale) {
  m_nCalcSpeed = p.GetProfileInt("Calculation", "Speed", 0);
  m_iLevelIndex = p.GetProfileInt("Options", "m_iLevelIndex", 0);
  m_nFloatNum = p.GetProfileInt("FloatNum", "FloatNum", 6);

  m_bTipData = p.GetProfileInt("Options", "m_bTipData", 1);
  m_bTipGraph = p.GetProfileInt("Options", "m_bTipGraph", 0);
  m_bTipDefine = p.GetProfileInt("Options", "m_bTipDefine", 0);
  m_bCalcErrorStrict = p.GetProfileInt("Options", "m_bCalcErrorStrict", 1);
  // At most one tip kind stays on, the first of data, graph, definition.
  if (m_bTipData) m_bTipGraph = m_bTipDefine = 0;
  // Each test sees what the one before it left, so the order sets the priority. Stored values of
  // 0, 1, 1 for data, graph and definition become 0, 1, 0, and the last test then does nothing.
  if (m_bTipGraph) m_bTipDefine = m_bTipData = 0;
  if (m_bTipDefine) m_bTipGraph = m_bTipData = 0;

  m_iRecentSymbNum = p.GetProfileInt("Options", "m_iRecentSymbNum", 50);
  m_bLoadZeroMatrix = p.GetProfileInt("Options", "m_bLoadZeroMatrix", 1);
  m_iRecentRegressNum = p.GetProfileInt("Options", "m_iRecentRegressNum", 50);
  m_bDerivToModel = p.GetProfileInt("Options", "m_bDerivToModel", 1);
  m_bResultGraph = p.GetProfileInt("Options", "m_bResultGraph", 1);
  m_bModelGraph = p.GetProfileInt("Options", "m_bModelGraph", 1);
  m_iGrowRate = p.GetProfileInt("Options", "m_iGrowRate", 0);
  m_bDataFrameUpDown = p.GetProfileInt("Options", "m_bDataFrameUpDown", 0);

  m_bWordSel = p.GetProfileInt("Options", "WordSel", 1);
  // The locale decides only when no unit is stored: 0 for inches, 1 otherwise.
  m_nUnits = p.GetProfileInt("Options", "Units", inchesLocale ? 0 : 1);
  m_bMaximized = p.GetProfileInt("Options", "Maximized", 0);
  m_bSymbFrameVisible = p.GetProfileInt("Options", "SymbFrameVisible", 0);

  ReadRect(p, "Options", "SymbFrameSize", m_rectSymbFrame);
  // Set afresh on each load, since the profile holds no entry for it.
  m_rectStopBar = {400, 300, 0, 0};
  ReadRect(p, "Options", "FrameRect", m_rectFrame);
  ReadRect(p, "Options", "InfoFrameRect", m_rectInfoFrame);
  // A frame rectangle that shows less than 10 pixels of itself on the
  // screen either way is forgotten.
  int visibleWidth = std::min(m_rectFrame[2], screenWidth) - std::max(m_rectFrame[0], 0);
  int visibleHeight = std::min(m_rectFrame[3], screenHeight) - std::max(m_rectFrame[1], 0);
  // On a 1024 by 768 screen, a frame from 1000 to 1400 across shows 1024 - 1000 = 24 pixels and
  // passes the width test; starting at 1020 it shows 4 and is reset. A reversed rectangle gives a
  // negative size and is reset too, while the all-zero one simply stays zero.
  if (visibleWidth < 10 || visibleHeight < 10) m_rectFrame = {0, 0, 0, 0};
  ReadRect(p, "Options", "SheetMargin", m_rectSheetMargin);

  if (ReadProfileRecord(p, "Options", "OptionModel", m_modelOptions))
    CorrectModelSettings(m_modelOptions);
  else
    m_modelOptions = ModelSettings{};

  for (int i = 0; i < 5; ++i) m_docOptions[i].LoadOptions(p, kDocSections[i]);

  // The correction that follows runs on stored and default records alike, whereas the model
  // settings are corrected only when they were read.
  if (!ReadProfileRecord(p, "Option", "OlsOption", m_olsOptions)) m_olsOptions = OlsOptions{};
  CorrectOlsOptions(m_olsOptions);
  if (!ReadProfileRecord(p, "Option", "DrawOption", m_drawOptions))
    m_drawOptions = DefaultDrawOptions(m_nCharSet);
  if (!ReadProfileRecord(p, "Option", "SheetOption", m_sheetOptions))
    m_sheetOptions = DefaultSheetOptions(m_nCharSet);
  if (!ReadProfileRecord(p, "FontOption", "FontOption", m_fontOptions))
    m_fontOptions = DefaultFontOptions(m_nCharSet);
  // Must be cleared before the three reads, because they only raise it. Afterwards it is true if
  // at least one graph record fell back to its defaults.
  m_bGraphOptionsDefaulted = false;
  ReadGraph(p, "GeneralGraph", m_generalGraph, true, m_nCharSet, m_bGraphOptionsDefaulted);
  ReadGraph(p, "TipGraph", m_tipGraph, false, m_nCharSet, m_bGraphOptionsDefaulted);
  ReadGraph(p, "ResultGraph", m_resultGraph, false, m_nCharSet, m_bGraphOptionsDefaulted);
  if (!ReadProfileRecord(p, "RichViewOption", "MathView", m_mathViewOptions))
    m_mathViewOptions = DefaultRichViewOptions(m_nCharSet, false);
  if (!ReadProfileRecord(p, "RichViewOption", "ResultView", m_resultViewOptions))
    m_resultViewOptions = DefaultRichViewOptions(m_nCharSet, true);
  if (!ReadProfileRecord(p, "Option", "Color", m_categoryColors))
    m_categoryColors = DefaultCategoryColors();

  m_bCase = p.GetProfileInt("FindFile", "m_bCase", 0);
  m_bWord = p.GetProfileInt("FindFile", "m_bWord", 0);
  m_bToPane2 = p.GetProfileInt("FindFile", "m_bToPane2", 0);
  m_iFindWhere = p.GetProfileInt("FindFile", "m_iFindWhere", 0);
  m_bSubFolder = p.GetProfileInt("FindFile", "m_bSubFolder", 0);
}

// Every key that LoadOptions reads is written here, so a new option needs a line in both, with the
// same section and key. The character set, the stop bar rectangle and the sixth document entry are
// left out.
void CAppOptions::SaveOptions(Profile& p) const {
  p.WriteProfileString("Options", "LastDir", m_strLastDir);
  p.WriteProfileInt("Options", "m_bCalcErrorStrict", m_bCalcErrorStrict);
  p.WriteProfileInt("Options", "m_iLevelIndex", m_iLevelIndex);
  p.WriteProfileInt("Options", "m_bDataFrameUpDown", m_bDataFrameUpDown);
  p.WriteProfileInt("Options", "m_bResultGraph", m_bResultGraph);
  p.WriteProfileInt("Options", "m_bModelGraph", m_bModelGraph);
  p.WriteProfileInt("Options", "m_iGrowRate", m_iGrowRate);
  p.WriteProfileInt("Options", "m_bDerivToModel", m_bDerivToModel);
  p.WriteProfileInt("Options", "m_bTipData", m_bTipData);
  p.WriteProfileInt("Options", "m_bTipGraph", m_bTipGraph);
  p.WriteProfileInt("Options", "m_bTipDefine", m_bTipDefine);
  p.WriteProfileInt("Options", "m_iRecentSymbNum", m_iRecentSymbNum);
  p.WriteProfileInt("Options", "m_bLoadZeroMatrix", m_bLoadZeroMatrix);
  p.WriteProfileInt("Options", "m_iRecentRegressNum", m_iRecentRegressNum);
  p.WriteProfileInt("Options", "WordSel", m_bWordSel);
  p.WriteProfileInt("Options", "Units", m_nUnits);
  p.WriteProfileInt("Options", "Maximized", m_bMaximized);
  // Written as it stands, even if off-screen; the visibility test is made at the next load,
  // against the screen of that time.
  WriteProfileRecord(p, "Options", "FrameRect", m_rectFrame);
  WriteProfileRecord(p, "Options", "InfoFrameRect", m_rectInfoFrame);
  WriteProfileRecord(p, "Option", "OlsOption", m_olsOptions);
  WriteProfileRecord(p, "Option", "Color", m_categoryColors);
  p.WriteProfileInt("Options", "SymbFrameVisible", m_bSymbFrameVisible);
  WriteProfileRecord(p, "Options", "SymbFrameSize", m_rectSymbFrame);
  WriteProfileRecord(p, "Options", "SheetMargin", m_rectSheetMargin);
  WriteProfileRecord(p, "Options", "OptionModel", m_modelOptions);
  WriteProfileRecord(p, "Option", "DrawOption", m_drawOptions);
  WriteProfileRecord(p, "Option", "SheetOption", m_sheetOptions);
  WriteProfileRecord(p, "FontOption", "FontOption", m_fontOptions);
  WriteProfileRecord(p, "GraphOption", "TipGraph", m_tipGraph);
  WriteProfileRecord(p, "GraphOption", "GeneralGraph", m_generalGraph);
  WriteProfileRecord(p, "GraphOption", "ResultGraph", m_resultGraph);
  WriteProfileRecord(p, "RichViewOption", "MathView", m_mathViewOptions);
  WriteProfileRecord(p, "RichViewOption", "ResultView", m_resultViewOptions);
  for (int i = 0; i < 5; ++i) m_docOptions[i].SaveOptions(p, kDocSections[i]);
  p.WriteProfileInt("FloatNum", "FloatNum", m_nFloatNum);
  p.WriteProfileInt("FindFile", "m_bCase", m_bCase);
  p.WriteProfileInt("FindFile", "m_bWord", m_bWord);
  p.WriteProfileInt("FindFile", "m_bToPane2", m_bToPane2);
  p.WriteProfileInt("FindFile", "m_iFindWhere", m_iFindWhere);
  p.WriteProfileInt("FindFile", "m_bSubFolder", m_bSubFolder);
  p.WriteProfileInt("Calculation", "Speed", m_nCalcSpeed);
}

// Assigns the current values to the shared process state. Later changes to these members do not
// reach it until this is called again.
void CAppOptions::PublishCoreOptions() const {
  ProcessState& process = Process();
  process.options.floatDigits = m_nFloatNum;
  process.options.fastCalculation = m_nCalcSpeed;
  process.options.calcErrorStrict = m_bCalcErrorStrict;
  process.options.loadZeroMatrix = m_bLoadZeroMatrix;
  // Both records go over whole and unchecked, relying on the corrections made in LoadOptions or by
  // whoever changed them since.
  process.options.optionModel = m_modelOptions;
  process.options.olsOptions = m_olsOptions;
}
