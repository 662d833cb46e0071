/*
 * Checks that a model's series cover the periods a forecast needs, lengthens exogenous ones where
 * the settings allow it, and writes the model's summary. The summary prints settings, counts and
 * names, then runs the data check, which walks the variables in the model's house. Short exogenous
 * series go to the extension, which first settles a missing start by recomputing the series and
 * then adds rows at the end. Shortages are reported one by one and counted in the environment, and
 * the summary closes with a single error when the check answers 1.
 */
#include "estim/ModelData.h"

#include <algorithm>
#include <memory>
#include <string>

#include "estim/ModelPoints.h"
#include "eval/TimeAccess.h"
#include "host/Host.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/ModelSeriesMarks.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/SizeLimits.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kForecast = 3;
constexpr int kLackError = 0;
constexpr int kUseLast = 2;
constexpr const char* kLine37 = "-------------------------------------\n";

bool IsMatrixKind(const CVariable* v) { return v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME; }

std::string YesNo(int flag) { return flag ? "Yes" : "No"; }

std::string JoinNames(const std::vector<CVariable*>& variables, bool definitions) {
  std::string text;
  for (const CVariable* v : variables) {
    // The flag is compared with zero first, so that every nonzero value counts as a definition.
    if ((v->m_bDefinition != 0) != definitions) continue;
    if (!text.empty()) text += ", ";
    text += v->GetName();
  }
  return text;
}

// Purely a diagnostic: it prints when the labelled period and the stored rows disagree, say a
// period of 10 points on 12 rows, and changes neither the series nor the check's answer.
void WriteRowMismatch(CEnvironment& env, const CVariable* v) {
  const Matrix* series = v->GetMatrix();
  if (!series || !series->labels()) return;
  const TimePeriod& period = series->labels()->m_TimePeriod;
  if (period.GetPointCount() == series->rows()) return;
  OutputTextF(env, "\nname=%s,Time=%s,TimeRows=%d, Rows=%d%s\n", v->GetName().c_str(), period.Format().c_str(),
              period.GetPointCount(), series->rows(), "no--------");
}

// The check's notices of series filled with zeros or their last value.
class FillNotices {
 public:
  FillNotices(CEnvironment& env, ModelRecord& model) : env_(env), model_(model) {}
  // The heading goes out with the first notice, so a check that fills nothing prints none. The
  // period passed in must be the one from before the extension, because its end is printed as the
  // start of the filled stretch.
  void Write(const std::string& name, const TimePeriod& before) {
    if (!model_.m_SimulationSettings.ShowSummary) return;
    if (!headerWritten_) {
      const int what = model_.m_SimulationSettings.LackOfDataAction == kUseLast ? 11025 : 11024;
      ResourceLine(env_, "\n", 11023, " ");
      ResourceLine(env_, "", what, ".\n");
      OutputText(env_, "-------------------------------------------------------------\n");
      headerWritten_ = true;
    }
    OutputText(env_, "\t" + PaddedName(name, 20, 1) + "From " + before.FormatEnd() + " to " +
                         model_.m_Period.FormatEnd() + "\n");
  }

 private:
  CEnvironment& env_;
  ModelRecord& model_;
  bool headerWritten_ = false;
};

// The relation sign is printed directly before the required period: "=" where the whole period
// must be covered, ">" where the start is what falls short. Each call also adds one to the run's
// error count.
void ReportShortage(CEnvironment& env, int textId, const std::string& name, const TimePeriod& data,
                    const std::string& required, const char* relation) {
  ReportErrorF(env, "%s %s, Current=%s, Required%s%s", LoadResourceString(textId).c_str(), name.c_str(),
               data.Format().c_str(), relation, required.c_str());
  ++env.m_nRunErrors;
}

// The series of a variable recomputed over a longer period by its defining
// statement outside the model; null when that gives no series.
std::unique_ptr<Matrix> RecomputeFurtherBack(CEnvironment& env, ModelRecord& model, ProgramNode* definition) {
  // The destructor puts the modes and the common period back on every way out, including the early
  // return and an exception from the statement.
  struct Restore {
    CEnvironment& env;
    int mode = env.m_bSimulationMode;
    int pass = env.m_iRunMode;
    TimePeriod housePeriod = env.m_pHouse->m_tpCommon;
    ~Restore() {
      env.m_bSimulationMode = mode;
      env.m_iRunMode = pass;
      env.m_pHouse->m_tpCommon = housePeriod;
    }
  } restore{env};
  env.m_bSimulationMode = 0;
  env.m_iRunMode = 4;
  // A reference and not a copy: the steps move the house's own common period, which is in force
  // while the statement runs. With a most lag of 4 it goes back four points.
  TimePeriod& period = env.m_pHouse->m_tpCommon;
  for (int k = 0; k < model.m_nMostLag; ++k) StepToPreviousPoint(period);
  const RunValue value = RunNode(env, definition->child2.node());
  const Matrix* computed = value.GetMatrix();
  if (!computed || !computed->labels()) return nullptr;
  // The result is copied because value ends with this function; the caller owns the copy.
  return std::make_unique<Matrix>(*computed);
}

}  // namespace

void FlushModelReportText(CEnvironment& env, ModelRecord& model) {
  OutputText(env, "\n\n" + model.m_strText + "\n");
  // Emptied once printed, so that the data check, which flushes any text still waiting, does not
  // print it twice.
  model.m_strText.clear();
}

// Works on the model's own variable of that name, not necessarily the one passed in. False means
// either that nothing was left to widen or that the extension was refused, so a caller cannot tell
// the two apart from the answer; CheckModelData uses it only to decide on a notice.
bool ExtendExogenousData(CEnvironment& env, ModelRecord& model, CVariable* variable) {
  if (!variable) return false;
  CVariable* own = GetModelMatrix(env, &model, variable->GetName());
  if (!own) return false;
  if (!own->GetMatrix() && variable->GetMatrix()) model.m_pHouse->SetVariableMatrix(variable->GetMatrix(), own);
  Matrix* series = own->GetMatrix();
  if (!series || !series->labels()) return false;
  own->m_iModelRole = 1;
  series->labels()->m_pModel = &model;
  // The model's list of exogenous series must point to the variable that is about to be extended;
  // otherwise later readers of the list would still see the other one.
  std::replace(model.m_aRightSeries.begin(), model.m_aRightSeries.end(), variable, own);
  const TimePeriod& wanted = model.m_Period;
  const std::string name = own->GetName();

  // Rows count from 1, so a result below 1 means the model period starts before the first data
  // row. Points missing at the start are never filled with zeros or a repeated value: they can
  // only come from the defining statement found outside the model, and without one the extension
  // is refused.
  if (RowOfTimePoint(series->labels()->m_TimePeriod, wanted) < 1) {
    CVariable* outside = FindSymbol(env, name);
    ProgramNode* definition = outside ? env.DefiningNode(outside) : nullptr;
    std::unique_ptr<Matrix> longer = definition ? RecomputeFurtherBack(env, model, definition) : nullptr;
    if (!longer) {
      RaiseError("Extropolating data into the past is not allowed: %s, %s -> %s", name.c_str(),
                 series->labels()->m_TimePeriod.FormatStart().c_str(), wanted.FormatStart().c_str());
      return false;
    }
    // The old values win where both have rows.
    const TimePeriod oldPeriod = series->labels()->m_TimePeriod;
    TimePeriod point = FirstPointOf(oldPeriod);
    // The date advances together with the row, so each old value lands on its own date. With
    // yearly data from 2000 and a recomputed series from 1996, the first old value goes to row 5.
    // Old dates outside the longer series are passed over.
    for (std::int32_t r = 0; r < series->rows(); ++r, StepToNextPoint(point)) {
      const std::int32_t row = RowOfTimePoint(longer->labels()->m_TimePeriod, point);
      if (row >= 1 && row <= longer->rows()) SetMatrixValueAtTime(env, longer.get(), point, series->data()[r], 0);
    }
    // The variable takes over the longer matrix, so the series pointer has to be fetched again,
    // and the new labels need their link to the model set once more.
    CSymbolHouse::KeepVariableMatrix(std::move(longer), own);
    series = own->GetMatrix();
    series->labels()->m_pModel = &model;
    if (RowOfTimePoint(series->labels()->m_TimePeriod, wanted) < 1) return true;
  }

  const TimePeriod before = series->labels()->m_TimePeriod;
  TimePeriod widened = before;
  MergeTimePeriod(widened, wanted);
  // A lag reaching far before the data widens no further than the longest
  // period a program may write.
  if (!CheckPeriodLength(widened)) return false;
  const std::int32_t rows = widened.GetPointCount();
  // When the merged period has as many points as there are rows, no storage changes; only the
  // label is corrected, and the answer is true only if it differed.
  if (rows == series->rows()) return widened != before ? (series->labels()->m_TimePeriod = widened, true) : false;
  if (!CheckMatrixSize(rows, series->cols())) return false;
  const std::int32_t oldRows = series->rows();
  // The start was settled above, so the new rows all belong at the end and old rows keep their
  // positions. Data for 2000 to 2010 and a model period of 2005 to 2015 give 16 rows, of which the
  // last five repeat the 2010 value under kUseLast.
  series->resize(rows, series->cols());
  if (model.m_SimulationSettings.LackOfDataAction == kUseLast && oldRows > 0) {
    const double last = series->data()[oldRows - 1];
    for (std::int32_t r = oldRows; r < rows; ++r) series->data()[r] = last;
  }
  series->labels()->m_TimePeriod = widened;
  // The variable carries a period of its own, which must stay in step with the matrix labels.
  own->m_Period = widened;
  return true;
}

// Answers 1 when a shortage was reported and 0 otherwise; runs other than forecasts are not
// checked. A short endogenous start is an error under every setting, while a short exogenous
// series counts as one only under kLackError and is otherwise extended.
int CheckModelData(CEnvironment& env, ModelRecord& model) {
  if (model.m_SimulationSettings.SimulationType != kForecast) return 0;
  int answer = 0;
  FillNotices notices(env, model);
  const int action = model.m_SimulationSettings.LackOfDataAction;
  // Copied first: extending a series may add copies to the house.
  std::vector<std::pair<std::string, CVariable*>> entries(model.m_pHouse->m_mapVariables.begin(),
                                                          model.m_pHouse->m_mapVariables.end());
  for (const auto& [key, v] : entries) {
    if (!v) {
      ReportWarningF(env,
                     "%s is used neither as an Exogenous vairable nor as an Endogenous vairable. This may be the "
                     "situation that %s is used as a Scalar, not a Matrix.",
                     key.c_str(), key.c_str());
      OutputTextF(env,
                  "\n!!Warning: %s is used neither as an Exogenous vairable nor as an Endogenous vairable. This may "
                  "be the situation that %s is used as a Scalar, not a Matrix.",
                  key.c_str(), key.c_str());
      continue;
    }
    if (!IsMatrixKind(v) || !v->GetMatrix() || !v->GetMatrix()->labels()) continue;
    MatrixLabels& labels = *v->GetMatrix()->labels();
    // Errors reported for this variable then point to the statement that defines it; after the
    // loop the location moves to the model's run statement.
    if (labels.m_pDefiningNode) env.m_CurrentLocation = labels.m_pDefiningNode->location;
    const std::string& name = v->GetName();
    const TimePeriod& required = v->m_RequiredPeriod;
    if (v->m_iModelRole == 2) {
      // Only the start is tested here, since the later points are what the forecast solves for. A
      // required start year of -1 skips the test, as does a variable with elapse columns.
      if (!v->m_bElapseColumns && required.startYear != -1 && IsStartBefore(labels.m_TimePeriod, required)) {
        ReportShortage(env, 11021, name, labels.m_TimePeriod, required.FormatStart(), ">");
        answer = 1;
      }
    } else if (v->m_iModelRole == 1) {
      if (!TimePeriodCovers(labels.m_TimePeriod, model.m_Period)) {
        if (action == kLackError) {
          ReportShortage(env, 11022, name, labels.m_TimePeriod, model.m_Period.Format(), "=");
          answer = 1;
        } else {
          // Copied before the call, because the extension rewrites the labels this period is read
          // from.
          const TimePeriod before = v->GetMatrix()->labels()->m_TimePeriod;
          if (ExtendExogenousData(env, model, v)) notices.Write(name, before);
        }
      }
      // Read through the variable again: the extension may have replaced the matrix, and the
      // labels reference taken above would then belong to the old one.
      const TimePeriod data = v->GetMatrix()->labels()->m_TimePeriod;
      if (required.startYear != -1 && IsStartBefore(data, required)) {
        if (action == kLackError) {
          ReportShortage(env, 11022, name, data, required.Format(), ">");
          answer = 1;
        } else if (ExtendExogenousData(env, model, v)) {
          notices.Write(name, data);
        }
      }
    } else {
      continue;
    }
    // Placed after any extension, so the comparison sees the series in its final state; variables
    // with neither role have already been skipped.
    WriteRowMismatch(env, v);
  }
  if (model.m_pRunNode) env.m_CurrentLocation = model.m_pRunNode->location;
  if (!model.m_strText.empty() && model.m_SimulationSettings.ShowSummary) FlushModelReportText(env, model);
  return answer;
}

void PrintModelSummary(CEnvironment& env, ModelRecord& model) {
  const ModelSettings& s = model.m_SimulationSettings;
  const bool forecast = s.SimulationType == kForecast;
  OutputText(env, "\n");
  // The counter rises even without an output window, and before it is used, so each summary's
  // heading gets a new number.
  ++env.m_nModelBookmarks;
  if (env.m_hOutputRichEdit) Host().InsertBookmarkHeading(env.m_hOutputRichEdit, 10001, env.m_nModelBookmarks, "");
  ResourceLine(env, "\n", 63001, "\n");
  OutputText(env, "----------------------------------------\n");
  ResourceLine(env, "\t", 63002, " = " + model.m_strModelName + "\n");
  ResourceLine(env, "\t", 63003, " = " + model.m_strCaseName + "\n");
  ResourceLine(env, "\t", 63004, " = " + model.GetSimulationTypeName(1) + "\n");
  ResourceLine(env, "\t", 63005,
                        " = " + model.m_Period.Format() + " (Most Lag = " + std::to_string(model.m_nMostLag) + ")\n");
  if (forecast) {
    ResourceLine(env, "\t", 63006,
                          model.m_pBase ? " = Yes, " + model.m_pBase->m_strModelName + "[" +
                                              model.m_pBase->m_strCaseName + "]\n"
                                        : std::string(" = No\n"));
    ResourceLine(env, "\t", 63007, " = " + YesNo(s.AutoConst) + "\n");
    ResourceLine(env, "\t", 63000, " = " + YesNo(s.UseActualY) + "\n");
    ResourceLine(env, "\t", 63008, " = " + YesNo(s.UseActualX) + "\n");
  }
  char tolerance[96];
  // The tolerance is shown as a fraction and as a percentage: 0.001 prints as 0.001000 (=
  // 0.100000%).
  std::snprintf(tolerance, sizeof tolerance, " = %f (= %f%%)\n", s.Tolerance, s.Tolerance * 100.0);
  ResourceLine(env, "\t", 63009, tolerance);
  ResourceLine(env, "\t", 63010, "= " + std::to_string(s.IterationLimit) + "\n\n");
  const int endogenous = static_cast<int>(model.m_aLeftSeries.size());
  const int exogenous = static_cast<int>(model.m_aRightSeries.size());
  // This count comes from the model, while the name lists below go by each variable's own flag, so
  // the two have to agree. With 12 endogenous series, 5 of them definitions, and 8 exogenous ones,
  // the total is 20 and the behavioural equations number 7.
  const int definitions = model.m_nDefinitionCount;
  ResourceLine(env, "", 63011, " = " + std::to_string(endogenous + exogenous) + "\n");
  OutputText(env, "---------------------------------\n");
  ResourceLine(env, "\t", 63012, " = " + std::to_string(endogenous) + "\n");
  ResourceLine(env, "\t\t", 63014, " = " + std::to_string(endogenous - definitions) + "\n");
  ResourceLine(env, "\t\t", 63015, " = " + std::to_string(definitions) + "\n");
  ResourceLine(env, "\t", 63013, " = " + std::to_string(exogenous) + "\n");
  if (s.ShowSummary) {
    ResourceLine(env, "\n", 63014, " = " + std::to_string(endogenous - definitions) + "\n");
    OutputText(env, kLine37);
    OutputText(env, JoinNames(model.m_aLeftSeries, false));
    ResourceLine(env, "\n\n", 63015, " = " + std::to_string(definitions) + "\n");
    OutputText(env, kLine37);
    bool first = true;
    // Written name by name instead of through JoinNames, so that a row mismatch appears right
    // after the definition it concerns.
    for (CVariable* v : model.m_aLeftSeries) {
      if (!v->m_bDefinition) continue;
      if (!first) OutputText(env, ", ");
      first = false;
      OutputText(env, v->GetName());
      WriteRowMismatch(env, v);
    }
    if (!env.m_bDerivativeRun) {
      // The project's data is looked up in the parent of the current house. Without a parent,
      // every endogenous series of the plain matrix kind is listed as missing; parameter matrices
      // are left out. The list is a warning and does not affect the data check.
      CSymbolHouse* project = env.m_pHouse ? env.m_pHouse->m_pParent : nullptr;
      std::string missing;
      for (CVariable* v : model.m_aLeftSeries)
        if (v->m_nKind == tok::MATRIX_NAME && !(project && project->GetVariable(v->GetName())))
          missing += v->GetName() + ", ";
      if (!missing.empty()) {
        OutputText(env, "\n\nThe following endogeneous variables can not be found in project data files(Warnings)\n");
        OutputText(env, kLine37);
        OutputText(env, missing);
      }
    }
    ResourceLine(env, "\n\n", 63013, " = " + std::to_string(exogenous) + "\n");
    OutputText(env, kLine37);
    std::string names;
    for (CVariable* v : model.m_aRightSeries) names += (names.empty() ? "" : ", ") + v->GetName();
    OutputText(env, names + "\n");
  }
  // The check comes last so that its notices and shortages follow the summary, and this one error
  // closes them. It runs whether or not the detailed lists were asked for, and it may lengthen
  // series, so the counts and names above describe the model before any filling.
  if (CheckModelData(env, model) == 1)
    RaiseError("%s[%s], Data Is Not Enough For This Simulation.", model.m_strModelName.c_str(),
               model.m_strCaseName.c_str());
}
