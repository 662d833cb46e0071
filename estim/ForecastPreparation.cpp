/*
 * Prepares the endogenous series of a model for simulation. Points for which actual data exist are
 * marked as fixed, values of an earlier run of the same model and case are copied in, and the gap
 * between actual and computed values is measured at the point just before the simulation starts.
 * The copying and the measuring both take the simulation period from the environment's
 * m_CurrentModelTimePoint, which must therefore be set before they are called. Results are left in
 * the series' matrices and labels, and in the model's report text.
 */
#include "estim/ForecastPreparation.h"

#include <string>

#include "estim/ModelPoints.h"
#include "estim/ModelSolver.h"
#include "eval/TimeAccess.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Equal to kForecast in value but used for another field: this one goes into m_iRunMode, the other
// two into SimulationType.
constexpr int kSolvePass = 3;
constexpr int kPartialTest = 0;
constexpr int kForecast = 3;
constexpr int kFixedFromDataFiles = 63018;
constexpr int kFixedFromProgram = 63016;
constexpr const char* kRule = "\n-------------------------------------------------------------\n";

// Accepts null, so the result of a failed lookup can be passed straight in.
bool IsMatrixKind(const CVariable* v) {
  return v && (v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME);
}

// Fixes the endogenous points that the source series covers from the
// simulation start on, and lists them in the report text under header.
void FixFrom(CEnvironment& env, ModelRecord& model, CSymbolHouse& source, int header) {
  bool first = true;
  const TimePeriod& period = model.m_Period;
  for (CVariable* own : model.m_aLeftSeries) {
    CVariable* data = source.GetVariable(own->GetName());
    // The source can hold the very variable being solved for, which is no source of actual data
    // for itself.
    if (!data || data == own || !data->GetMatrix() || !data->GetMatrix()->labels()) continue;
    const TimePeriod& dataPeriod = data->GetMatrix()->labels()->m_TimePeriod;
    if (dataPeriod.frequency < 1 || dataPeriod.startYear == -1) continue;
    if (PointOrder(dataPeriod.endYear, dataPeriod.endSub) < PointOrder(period.startYear, period.startSub)) continue;
    Matrix* series = own->GetMatrix();
    if (!series || !series->labels()) continue;
    // Runs from the simulation start to the end of the data: with a start in 2000, data for 1990
    // to 2005 fix 2000 to 2005, and data ending in 1999 were skipped above.
    const TimePeriod range(period.startYear, period.startSub, dataPeriod.endYear, dataPeriod.endSub,
                           period.frequency);
    if (series->labels()->m_pDefiningNode) env.m_CurrentLocation = series->labels()->m_pDefiningNode->location;
    MergeTimePeriod(series->labels()->m_FixedPeriod, range);
    // Without a summary the points are still fixed, only not listed. The header waits for the
    // first listed series, so it is absent when there is none.
    if (!model.m_SimulationSettings.ShowSummary) continue;
    if (first) model.m_strText += LoadResourceString(header) + kRule;
    first = false;
    model.m_strText += "\t" + own->GetName() + "," + PaddedName("", 12 - static_cast<int>(own->GetName().size()), 2) +
                       "\t" + range.Format() + "\n";
  }
  if (model.m_SimulationSettings.ShowSummary) model.m_strText += "\n";
}

}  // namespace

// Both passes merge into the same fixed periods, the parent house first and then the program's
// own. Values of a previous run are taken whether or not actuals are used; the result is null when
// no record has this model and case name.
ModelRecord* FixEndogenousWithActuals(CEnvironment& env, ModelRecord& model) {
  CSymbolHouse* project = env.m_pHouse ? env.m_pHouse->m_pParent : nullptr;
  if (model.m_SimulationSettings.UseActualY && project) {
    FixFrom(env, model, *project, kFixedFromDataFiles);
    FixFrom(env, model, *env.m_pHouse, kFixedFromProgram);
  }
  ModelRecord* previous = FindModelRecord(env.m_aPreviousModels, model.m_strModelName, model.m_strCaseName);
  if (previous) TakePreviousRunValues(env, *previous, model);
  return previous;
}

void TakePreviousRunValues(CEnvironment& env, ModelRecord& previous, ModelRecord& current) {
  if (!previous.m_pHouse) return;
  const TimePeriod& period = env.m_CurrentModelTimePoint;
  for (CVariable* own : current.m_aLeftSeries) {
    if (!IsMatrixKind(own) || !own->GetMatrix()) continue;
    CVariable* before = previous.m_pHouse->GetVariable(own->GetName());
    if (!before || !before->GetMatrix()) continue;
    TimePeriod point = FirstPointOf(period);
    for (;;) {
      // Rows are looked up afresh in both matrices, since the two may start at different times.
      // Rows count from 1, and a point outside either matrix leaves the current value untouched.
      const TimePeriod at = OnlyThePoint(point);
      const std::int32_t from = RowOfTimePoint(IndexingPeriod(env, *before->GetMatrix()), at);
      const std::int32_t to = RowOfTimePoint(IndexingPeriod(env, *own->GetMatrix()), at);
      if (from >= 1 && from <= before->GetMatrix()->rows() && to >= 1 && to <= own->GetMatrix()->rows())
        SetMatrixValueAtTime(env, own->GetMatrix(), at,
                             GetMatrixValueAtTimeOrZero(env, before->GetMatrix(), at, 0, own->GetName()), 0);
      // Tested after the copy, so that the last point of the period is copied too.
      if (IsLastPoint(period, point)) break;
      StepToNextPoint(point);
    }
  }
}

void AdjustModelConstants(CEnvironment& env, ModelRecord& model) {
  TimePeriod base = env.m_CurrentModelTimePoint;
  StepToPreviousPoint(base);
  const TimePeriod basePoint = OnlyThePoint(base);
  // Saves the two time points on construction, before they are changed below, and puts them back
  // on every way out, an exception included. SimulationType is set to kForecast, whatever it was
  // before.
  struct Restore {
    CEnvironment& env;
    ModelRecord& model;
    TimePeriod period = env.m_CurrentModelTimePoint;
    TimePeriod point = env.m_EvaluationTimePoint;
    ~Restore() {
      env.m_CurrentModelTimePoint = period;
      env.m_EvaluationTimePoint = point;
      model.m_bConstantAdjustmentPass = 0;
      env.m_bConstantAdjustment = 0;
      model.m_SimulationSettings.SimulationType = kForecast;
    }
  } restore{env, model};
  model.m_SimulationSettings.SimulationType = kPartialTest;
  model.m_bConstantAdjustmentPass = 1;
  env.m_bConstantAdjustment = 1;
  // Only the start moves back, by one point; the end of the period stays.
  env.m_CurrentModelTimePoint.startYear = base.startYear;
  env.m_CurrentModelTimePoint.startSub = base.startSub;
  env.m_EvaluationTimePoint = env.m_CurrentModelTimePoint;
  env.m_iRunMode = kSolvePass;
  RunModelPass(env, model, env.m_aModelEquations, false);
  // Put back here rather than left to the destructor, so that the loop below runs with the
  // simulation's own period. The adjustment flags stay on until the function returns.
  env.m_CurrentModelTimePoint = restore.period;
  env.m_EvaluationTimePoint = restore.point;

  for (CVariable* own : model.m_aLeftSeries) {
    if (own->m_bDefinition) continue;
    Matrix* series = own->GetMatrix();
    CVariable* actual = env.m_pHouse ? env.m_pHouse->FindVariable(own->GetName()) : nullptr;
    if (!series || !IsMatrixKind(actual) || !actual->GetMatrix() || !actual->GetMatrix()->labels()) continue;
    Matrix* data = actual->GetMatrix();
    const std::int32_t dataRow = RowOfTimePoint(data->labels()->m_TimePeriod, basePoint);
    const std::int32_t ownRow = RowOfTimePoint(IndexingPeriod(env, *series), basePoint);
    // The base point must lie inside both matrices; otherwise the series keeps its computed value
    // and gets no adjustment.
    if (dataRow < 1 || dataRow > data->rows() || ownRow < 1 || ownRow > series->rows()) continue;
    const double actualValue = GetMatrixValueAtTimeOrZero(env, data, basePoint, 0, own->GetName());
    const double computed = GetMatrixValueAtTimeOrZero(env, series, basePoint, 0, own->GetName());
    // The gap the model leaves at the base point: an actual value of 105 against a computed 102
    // stores 3. The computed value has to be read before the next statement overwrites it with the
    // actual one.
    series->labels()->m_dModelValue = actualValue - computed;
    SetMatrixValueAtTime(env, series, basePoint, actualValue, 0);
  }
}
