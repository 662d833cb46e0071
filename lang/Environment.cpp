// Construction and destruction of run environments and their bookkeeping.
#include "util/TextCase.h"
#include "lang/Environment.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "host/Host.h"
#include "lang/CurrentEnvironment.h"
#include "lang/LanguageScanner.h"
#include "lang/ModelRecord.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

CSymbolHouse* OwnHouseOf(const CEnvironmentCore* environment) {
  const auto* env = dynamic_cast<const CEnvironment*>(environment);
  return env ? env->m_pHouse.get() : nullptr;
}

// A period whose numbers are all at least 1 (a house period may be unset).
TimePeriod AtLeastOne(TimePeriod period) {
  for (std::int32_t* word :
       {&period.startYear, &period.startSub, &period.endYear, &period.endSub, &period.frequency})
    *word = std::max<std::int32_t>(*word, 1);
  return period;
}

// Evaluation texts typed by the user: carriage returns become line feeds;
// a one-line text that begins with "//" loses them (it is not a comment).
std::string NormaliseEvaluationText(std::string_view text) {
  std::string result(text);
  const bool hadReturn = result.find('\r') != std::string::npos;
  std::replace(result.begin(), result.end(), '\r', '\n');
  if (!hadReturn && result.rfind("//", 0) == 0) result.erase(0, 2);
  return result;
}

// --- what the environment reads of the application ---
// The name of the document a source view shows: its path, or its title when
// it was never saved.
std::string SourceDocumentName(HostHandle view) {
  std::string name = Host().ViewDocumentPath(view);
  if (name.empty()) name = Host().ViewDocumentTitle(view);
  return name;
}

// The whole text of a source view.
std::string SourceViewText(HostHandle view) {
  std::string text;
  if (!Host().ReadViewText(view, text)) text.clear();
  return text;
}

// The main frame's time-period option: on when the main frame has a chosen
// period, which then is the period of new environments.
int MainFrameTimeOption(TimePeriod& period) { return Host().GetMainFramePeriod(period) ? 1 : 0; }

// A silent environment's period also covers the models behind the data the
// panes show: for result and model data (kinds 1 and 2) the models of the
// result window's run environment; the earliest start and the latest end win.
void WidenToDataKindModels(TimePeriod& period) {
  const int dataKind = Process().currentDataKind;
  if (dataKind != 1 && dataKind != 2) return;
  const auto* behind = dynamic_cast<const CEnvironment*>(Host().ResultWindowEnvironment());
  if (!behind) return;
  for (const Owned<ModelRecord>& model : behind->m_aModels)
    if (model) MergeTimePeriod(period, model->m_Period);
}

// Normalisation is skipped while the parser builds the cross-reference.
bool CrossReferenceModeActive() { return CrossReference().active; }

}  // namespace

CEnvironment::CEnvironment() {
  m_bLanguageEnvironment = true;
  if (!HouseServices().environmentHouse) HouseServices().environmentHouse = &OwnHouseOf;
  const AppOptions& options = Process().options;
  m_SimulationSettings = options.optionModel;
  m_aOutputOptions = options.outputOptions;
}

void CEnvironment::MakeOwnHouse(CSymbolHouse* projectHouse) {
  m_pHouse = std::make_unique<CSymbolHouse>();
  m_pHouse->m_pParent = projectHouse;
  if (projectHouse) m_pHouse->m_aAttributeTitles = projectHouse->m_aAttributeTitles;
  m_pHouse->m_pEnvironment = this;
}

CEnvironment::CEnvironment(CSymbolHouse* projectHouse, HostHandle sourceView, HostHandle outputRichEdit,
                           HostHandle messageWindow, std::string_view text, int flags)
    : CEnvironment() {
  m_hSourceView = sourceView;
  m_hOutputRichEdit = outputRichEdit;
  m_hMessageWindow = messageWindow;
  m_iCreationFlags = flags;
  MakeOwnHouse(projectHouse);

  IHost& host = Host();
  if (sourceView && !host.IsRegressionView(sourceView)) {
    m_strCurrentFile = SourceDocumentName(sourceView);
    m_aFilesBeingLoaded.push_back(m_strCurrentFile);
  }
  m_aSourceFiles.push_back(m_strCurrentFile);
  if (sourceView) host.DrawMarginMarks(sourceView);

  if (text.empty() && sourceView) {
    m_strProgramText = SourceViewText(sourceView);
    ResetTokenPosition(1);
  } else {
    // Sized once: a program may carry megabytes of data-block numbers.
    m_strProgramText.reserve(text.size() + 1);
    m_strProgramText.assign(text);
    m_strProgramText += ';';  // a last statement without its semicolon still parses
  }

  TimePeriod chosen;
  m_bTimeOption = MainFrameTimeOption(chosen);
  m_bTimeChecked = m_bTimeOption;
  const TimePeriod period = m_bTimeOption ? chosen
                            : projectHouse ? projectHouse->m_tpCommon
                                           : m_pHouse->m_tpCommon;
  m_pHouse->m_tpCommon = AtLeastOne(period);
  m_DefaultTimePeriod = m_pHouse->m_tpCommon;
}

std::unique_ptr<CEnvironment> CEnvironment::CEnvironmentSilent(CSymbolHouse* projectHouse,
                                                               std::string_view text,
                                                               HostHandle messageWindow, int normalise) {
  std::unique_ptr<CEnvironment> env(new CEnvironment());
  env->m_bSilent = 1;
  env->m_hMessageWindow = messageWindow;
  env->m_iDefaultNameKind = tok::BLANK_NAME;
  env->MakeOwnHouse(projectHouse);
  env->m_strProgramText =
      normalise && !CrossReferenceModeActive() ? NormaliseEvaluationText(text) : std::string(text);

  TimePeriod period;
  env->m_bTimeOption = MainFrameTimeOption(period);
  env->m_bTimeChecked = env->m_bTimeOption;
  if (!env->m_bTimeOption) {
    period = projectHouse ? projectHouse->m_tpCommon : env->m_pHouse->m_tpCommon;
    WidenToDataKindModels(period);
  }
  env->m_pHouse->m_tpCommon = AtLeastOne(period);
  env->m_DefaultTimePeriod = env->m_pHouse->m_tpCommon;
  return env;
}

CEnvironment::~CEnvironment() {
  // A program window's environment ends any stopped run; and the process
  // never keeps pointing at a destroyed environment.
  ProcessState& process = Process();
  if (!m_bSilent || process.stoppedEnvironment == this) {
    process.stoppedNode = nullptr;
    process.stoppedEnvironment = nullptr;
  }
  if (process.currentEnvironment == this) process.currentEnvironment = nullptr;

  FreeNodes();
  m_aNumberBuffer.clear();
  m_aFilesBeingLoaded.clear();
  // Parameters go back to their plain kinds before the house that may hold
  // them is deleted.
  for (CVariable* variable : m_ParameterList) {
    if (!variable) continue;
    if (variable->m_nKind == tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
    else if (variable->m_nKind == tok::PARAM_SCALAR_NAME) variable->m_nKind = tok::SCALAR_NAME;
  }
  m_ParameterList.clear();
  m_pHouse.reset();

  m_TempMatrices.clear();
  m_FrameworkObjects.clear();
  m_PlainTexts.clear();
  m_NumberCells.clear();
  m_FrameworkObjects2.clear();
  m_RunSubRecords.clear();
  m_pDeriv = nullptr;
  m_DerivEngines.clear();
  m_HeapTexts.clear();
  m_StatementTexts.clear();
  m_GroupEntries.clear();

  m_pCurrentModel = nullptr;
  m_aModelWork.clear();
  m_aModels.clear();
  m_aPreviousModels.clear();
}

ProgramNode* CEnvironment::NewNode(const SourceLocation& first, const SourceLocation& last, std::int32_t type,
                                   std::int32_t subtype, NodeSlot value, NodeSlot child1, NodeSlot child2,
                                   NodeSlot child3, NodeSlot child4) {
  // The assigned flag of a defining assignment's variable is left alone:
  // the grammar actions set it before they make the node.
  return m_Nodes.NewNode(first, last, type, subtype, value, child1, child2, child3, child4);
}

void CEnvironment::FreeNodes() {
  m_Nodes.FreeAll();
  m_CompiledFiles.clear();
  m_ReturnPointMap.clear();
  m_aReturnPoints.clear();
  m_pPendingLoadModel = nullptr;
}

ProgramNode* CEnvironment::DefiningNode(const CVariable* variable) const {
  const auto& map = m_Nodes.state().definingNodes;
  const auto found = map.find(variable);
  return found == map.end() ? nullptr : found->second;
}

int CEnvironment::AddSourceFile(std::string_view path) {
  for (std::size_t i = 0; i < m_aSourceFiles.size(); ++i)
    if (EqualIgnoringCase(m_aSourceFiles[i], path)) return static_cast<int>(i);
  m_aSourceFiles.emplace_back(path);
  return static_cast<int>(m_aSourceFiles.size() - 1);
}

Matrix* CEnvironment::AddTempMatrix(std::unique_ptr<Matrix> matrix) {
  Matrix* raw = matrix.get();
  if (raw) m_TempMatrices.emplace_back(std::move(matrix));
  return raw;
}

std::unique_ptr<Matrix> CEnvironment::ReleaseTempMatrix(const Matrix* matrix) {
  if (!matrix) return nullptr;
  // A statement's newest temporaries stand last.
  for (auto it = m_TempMatrices.rbegin(); it != m_TempMatrices.rend(); ++it) {
    if (it->get() != matrix) continue;
    std::unique_ptr<Matrix> released = it->release();
    m_TempMatrices.erase(std::next(it).base());
    return released;
  }
  return nullptr;
}

const char* CEnvironment::KeepPlainText(std::string_view text) {
  return m_PlainTexts.emplace_back(text).c_str();
}

double* CEnvironment::NewNumberCell(double value) { return &m_NumberCells.emplace_back(value); }

const char* CEnvironment::KeepHeapText(std::string text) {
  return m_HeapTexts.emplace_back(std::move(text)).c_str();
}

const char* CEnvironment::KeepStatementText(std::string text) {
  return m_StatementTexts.emplace_back(std::move(text)).c_str();
}

CEnvironment::SourceViewFile CEnvironment::SourceViewDocument() const {
  SourceViewFile file;
  if (!m_hSourceView || Host().IsRegressionView(m_hSourceView)) return file;
  file.usable = true;
  file.path = SourceDocumentName(m_hSourceView);
  return file;
}
