/*
 * Evaluates short typed texts and looks up names in the data sets the user can browse.
 * EvaluateTextToVariable turns a text into a small program, EvaluateProgramText checks it for
 * effects before and after compiling it in a new environment, RunEvaluationEnvironment runs it,
 * and the result is taken from that environment's house. GetVariableForText tries the look-up
 * first and evaluates only when no variable has that name. All evaluations share m_pEnvironment
 * and m_strRefusal, so each one replaces the environment and the refusal of the one before.
 */
#include "services/UiEvaluation.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "util/TextCase.h"
#include "util/WhiteSpaceTrim.h"
#include "services/EffectFreeProgram.h"
#include "services/EnvironmentRelease.h"
#include "eval/MatrixJoin.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/CompileRun.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "lang/ScalarOperators.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// The first output window: the one whose hit line an evaluation resets.
constexpr int kFirstOutputPane = 21;

// A text of digits and points only, with at most a leading sign: a number,
// not a name or expression.
bool IsPlainNumberText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Without this test an empty text or a lone sign would skip the loop and count as a number.
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '.') return false;
  return true;
}

// Replaces the first "trend" in any letter case by "Time".
void ReplaceFirstTrend(std::string& program) {
  static constexpr std::string_view kTrend = "TREND";
  // The sum keeps the bound right for programs shorter than five characters, where subtracting
  // unsigned sizes would wrap around.
  for (std::size_t i = 0; i + kTrend.size() <= program.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < kTrend.size() && match; ++k)
      match = std::toupper(static_cast<unsigned char>(program[i + k])) == kTrend[k];
    if (match) {
      program.replace(i, kTrend.size(), "Time");
      return;
    }
  }
}

bool IsResultKind(int kind) {
  return kind == tok::SCALAR_NAME || kind == tok::MATRIX_NAME || kind == tok::C2DTABLE_NAME ||
         kind == tok::PARAM_MATRIX_NAME;
}

// Only these kinds are compared with their old values in EvaluateTextToVariable; a scalar result
// is returned as it is.
bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }

}  // namespace

CUiEvaluation::CUiEvaluation(UiDataSources sources) : m_sources(std::move(sources)) {}

CUiEvaluation::~CUiEvaluation() { DestroyEnvironment(m_pEnvironment); }

CEnvironment* CUiEvaluation::RecreateEnvironment(std::string_view text, int flag) {
  DestroyEnvironment(m_pEnvironment);
  Host().ResetOutputHitLine();
  const HostHandle output = Host().GetPane(kFirstOutputPane);
  // Calling an empty std::function throws, so an absent source is turned into a null house here.
  CSymbolHouse* project = m_sources.projectHouse ? m_sources.projectHouse() : nullptr;
  m_pEnvironment = CEnvironment::CEnvironmentSilent(project, text, output, flag);
  m_pEnvironment->m_iRunMode = 4;  // idle: no simulation pass
  SetCurrentEnvironment(m_pEnvironment.get());
  // Tips and typed texts are evaluated here: zero divisors and bad
  // logarithms are not errors in it, whatever the strict-calculation option.
  SetApplicationEvaluationEnvironment(m_pEnvironment.get());
  return m_pEnvironment.get();
}

int CUiEvaluation::EvaluateProgramText(std::string_view text, int reportErrors) {
  RunFlagScope running;
  // The raw text is checked before the time option is touched. The environment of the previous
  // text is destroyed on a refusal, so that it cannot be run in place of the refused one.
  m_strRefusal = FindEffectBeforeCompile(text);
  if (!m_strRefusal.empty()) {
    DestroyEnvironment(m_pEnvironment);
    return 0;
  }
  // The evaluation sees whole series, not the main frame's current cut.
  const int savedTimeOption =
      m_sources.exchangeTimeOption ? m_sources.exchangeTimeOption(0) : 0;
  // Must stay between the two exchanges: a new environment takes its time-cut flag from the
  // option, and with the saved value still set the series could come out cut.
  CEnvironment* env = RecreateEnvironment(text, 1);
  if (reportErrors) env->m_bSilent = 0;
  try {
    CompileProgram(*env);
  } catch (...) {
    // A throw is counted as one more compile error, so control still reaches the restoring of the
    // time option and then returns 0.
    ++env->m_nCompileErrors;
  }
  if (m_sources.exchangeTimeOption) m_sources.exchangeTimeOption(savedTimeOption);
  if (env->m_nCompileErrors != 0) return 0;

  // The second check sees the compiled statements, before any of them runs. A hit is added to the
  // compile errors, and the environment stays in place for the caller to inspect or destroy.
  m_strRefusal = FindStatementWithEffects(*env);
  if (!m_strRefusal.empty()) {
    ++env->m_nCompileErrors;
    if (reportErrors)
      AppendMessage(*env, "  The " + m_strRefusal +
                              " is not run here: only expressions and assignments are evaluated.\r\n");
    return 0;
  }
  return 1;
}

// Does not look at the compile errors itself, so call it only after EvaluateProgramText returned
// 1. A throw and a counted run error both give 0, and the environment is kept either way.
int CUiEvaluation::RunEvaluationEnvironment() {
  if (!m_pEnvironment) return 0;
  RunFlagScope running;
  try {
    RunCompiledProgram(*m_pEnvironment);
  } catch (...) {
    return 0;
  }
  return m_pEnvironment->m_nRunErrors == 0 ? 1 : 0;
}

CSymbolHouse* CUiEvaluation::GetDataSymbolHouse(int kind, int fallback) {
  CSymbolHouse* project = m_sources.projectHouse ? m_sources.projectHouse() : nullptr;
  CSymbolHouse* house = nullptr;
  if (kind == 0) {
    house = project;
  } else if (kind == 1 || kind == 2) {
    // The cast gives null when there is no result window environment or it is of another type; the
    // fallback below then decides.
    auto* resultEnv = dynamic_cast<CEnvironment*>(Host().ResultWindowEnvironment());
    if (resultEnv && kind == 1) {
      house = resultEnv->m_pHouse.get();
    } else if (resultEnv && !resultEnv->m_aModels.empty() && resultEnv->m_aModels.front()) {
      house = resultEnv->m_aModels.front()->m_pHouse.get();
    }
  }
  // Other kinds arrive here with a null house too, so they get the project's house with fallback
  // and null without it.
  if (!house && fallback) house = project;
  return house;
}

std::string NameNotFoundInDataText(std::string_view name, int kind) {
  static constexpr int kDataNames[3] = {62047, 62048, 62049};
  // The range test guards the table index; for another kind the data's name is left empty.
  const std::string data = kind >= 0 && kind <= 2 ? LoadResourceString(kDataNames[kind]) : std::string();
  return std::string(name) + " not found at " + data + "; 优先查看的数据: 格式栏的“数据”按钮";
}

// Searches in a fixed order and stops at the first hit: the house of the kind, the project's
// house, the key words, then the paused run. A data variable therefore hides a key word of the
// same name.
CVariable* CUiEvaluation::FindVariableInData(std::string_view name, int kind, int fallback,
                                             int keywords) {
  if (CSymbolHouse* house = GetDataSymbolHouse(kind, fallback)) {
    if (CVariable* v = house->GetVariable(name)) return v;
    // GetDataSymbolHouse falls back only when the house is missing; this covers a house that
    // exists but lacks the name. The comparison avoids searching the project's house twice.
    if (fallback) {
      CSymbolHouse* project = GetDataSymbolHouse(0, 0);
      if (project && project != house)
        if (CVariable* v = project->GetVariable(name)) return v;
    }
  }
  if (keywords)
    if (CVariable* v = FindKeyWordEntry(name)) return v;
  // A run paused at a stop point: its house and that house's parent.
  if (fallback)
    if (CSymbolHouse* paused = PausedRunHouse()) return paused->FindVariable(name);
  return nullptr;
}

// Ownership differs by path: a variable found belongs to the house it was found in, an evaluated
// one to the evaluation environment.
CVariable* CUiEvaluation::GetVariableForText(std::string_view text, int kind, int fallback) {
  if (CVariable* v = FindVariableInData(text, kind, fallback, 1)) return v;
  return EvaluateTextToVariable(text);
}

CVariable* CUiEvaluation::EvaluateTextToVariable(std::string_view typed) {
  m_strRefusal.clear();
  if (typed.size() > kMaxTextLength) return nullptr;
  std::string text = TrimWhiteSpace(typed);
  if (text.empty() || IsPlainNumberText(text)) return nullptr;
  // A trailing "=" is dropped before the search for "=" below, so "x=" is evaluated as the
  // expression "x;" and not taken for an assignment.
  if (text.back() == '=') text.pop_back();
  if (text.empty() || text.back() != ';') text += ';';
  if (std::count(text.begin(), text.end(), '\r') > kMaxCarriageReturns) return nullptr;

  const std::size_t equals = text.find('=');
  std::string program;
  bool withResultName = true;
  // Three shapes are told apart: "a+b" and "=a+b" both become "_cb_tmp_name=a+b;", while "y=a+b"
  // runs as typed and its result is looked up by the left side.
  if (equals == std::string::npos) {
    program = std::string(kResultName) + "=" + text;
  } else if (equals == 0) {
    program = std::string(kResultName) + text;
  } else {
    program = text;
    withResultName = false;
  }
  if (program.size() > kMaxProgramLength) return nullptr;
  // Only program is changed: text keeps the typed spelling for the title, and equals stays a valid
  // offset into it.
  ReplaceFirstTrend(program);

  if (!EvaluateProgramText(program, 0)) {
    DestroyEnvironment(m_pEnvironment);
    return nullptr;
  }
  if (!RunEvaluationEnvironment()) return nullptr;

  CSymbolHouse& house = *m_pEnvironment->m_pHouse;
  CVariable* result = nullptr;
  if (withResultName) {
    result = house.FindVariable(kResultName);
  } else {
    // The assigned variable: one the statement assigned whose name the
    // text before "=" mentions. (Estimation statements, whose equations
    // would qualify too, are refused before they run.)
    const std::string left = text.substr(0, equals);
    for (const auto& [key, v] : house.m_mapVariables) {
      // The name may stand anywhere in the left side, and the first match in the map's order wins.
      if (v && v->m_bAssigned && IsResultKind(v->m_nKind) && !v->GetName().empty() &&
          left.find(v->GetName()) != std::string::npos) {
        result = v;
        break;
      }
    }
  }
  if (!result) return nullptr;

  // The expression as typed becomes the result's title.
  if (EqualIgnoringCase(result->GetName(), kResultName)) {
    std::string title = text;
    if (!title.empty() && title.back() == ';') title.pop_back();
    // Go on with the returned pointer, not the one passed in. For "a+b" the title is "a+b",
    // without the added semicolon.
    result = house.RenameVariable(result, title);
  }

  // An assignment to a matrix the current data set holds shows the old and
  // the new values side by side, over the union of their periods.
  if (!withResultName && IsMatrixKind(result->m_nKind) && result->GetMatrix()) {
    CVariable* old = FindVariableInData(result->GetName(), Process().currentDataKind, 1, 1);
    if (old && old != result && old->m_nKind == result->m_nKind && old->GetMatrix()) {
      // Old values come first, new ones after them. Only result receives the joined matrix, so the
      // data set's own variable keeps its values; if the join yields no matrix, result shows the
      // new values alone.
      RunValue joined = JoinVariablesByColumns({old->GetMatrix(), result->GetMatrix()});
      if (joined.GetMatrix()) {
        std::unique_ptr<Matrix> matrix = joined.TakeMatrix();
        CSymbolHouse::KeepVariableMatrix(std::move(matrix), result);
      }
    }
  }
  return result;
}
