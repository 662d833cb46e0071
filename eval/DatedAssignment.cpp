#include "eval/DatedAssignment.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "eval/AddFactors.h"
#include "eval/MatrixAssign.h"
#include "eval/OperationSubtypes.h"
#include "eval/PointProgram.h"
#include "eval/TimeAccess.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/Variable.h"

namespace {

std::int64_t PointKey(std::int32_t year, std::int32_t sub) { return std::int64_t{year} * 100 + sub; }

// The next point of a period: sub-period + 1 below the frequency, else the
// next year's first.
void StepPoint(TimePeriod& point) {
  if (point.startSub < point.frequency) {
    ++point.startSub;
  } else {
    ++point.startYear;
    point.startSub = 1;
  }
  point.endYear = point.startYear;
  point.endSub = point.startSub;
}

bool IsOutOfPeriodError(const CEnvironment& env) {
  const char* message = env.m_szMessage.data();
  return std::strstr(message, "Time index") && std::strstr(message, "out of");
}

// The environment words a dated assignment changes, restored on every exit.
class DatedAssignmentScope {
 public:
  DatedAssignmentScope(CEnvironment& env, const TimePeriod& period, CVariable* target)
      : env_(env),
        simulationMode_(env.m_bSimulationMode),
        modelTimePoint_(env.m_CurrentModelTimePoint),
        evaluationPoint_(env.m_EvaluationTimePoint),
        target_(env.m_pTargetVariable),
        column_(env.m_iTargetColumn) {
    env.m_bSimulationMode = 1;
    env.m_CurrentModelTimePoint = period;
    env.m_pTargetVariable = target;
    // A series with elapse columns is written in the column of the current
    // elapse (a dynamic derivative computes one column per elapse).
    env.m_iTargetColumn = target && target->m_bElapseColumns ? env.m_iCurrentElapse : 0;
  }
  ~DatedAssignmentScope() {
    env_.m_bSimulationMode = simulationMode_;
    env_.m_CurrentModelTimePoint = modelTimePoint_;
    env_.m_EvaluationTimePoint = evaluationPoint_;
    env_.m_pTargetVariable = target_;
    env_.m_iTargetColumn = column_;
  }
  DatedAssignmentScope(const DatedAssignmentScope&) = delete;
  DatedAssignmentScope& operator=(const DatedAssignmentScope&) = delete;

 private:
  CEnvironment& env_;
  int simulationMode_;
  TimePeriod modelTimePoint_;
  TimePeriod evaluationPoint_;
  CVariable* target_;
  int column_;
};

// The left variable of a period assignment; a set-subscripted name stands
// for its one element.
CVariable* PeriodAssignmentTarget(CEnvironment& env, CVariable* left) {
  if (!left || left->m_nKind != tok::ARRAY_MATRIX_NAME) return left;
  std::vector<std::string> names;
  GetSetElementNames(left, names);
  if (names.empty()) {
    RaiseError("Variable %s not found.", left->GetName().c_str());
    return nullptr;
  }
  if (names.size() > 1) {
    RaiseError("SET is not looping. SET must be looping. (%s)", left->GetName().c_str());
    return nullptr;
  }
  CVariable* member = FindSymbol(env, names[0]);
  if (!member) RaiseError("Variable %s not found.", names[0].c_str());
  return member;
}

// Writes of the points of a period into a series whose rows follow the
// points one for one; a point it cannot place (an undated series, a column
// or row outside) is left to SetMatrixValueAtTime, which reports it.
class SeriesPointWriter {
 public:
  SeriesPointWriter(const CEnvironment& env, Matrix& series, const TimePeriod& period, std::int32_t column) {
    std::int64_t row = 0;
    if (!series.IsValid() || column < 0 || column >= series.cols() ||
        !RowAtFirstStep(IndexingPeriod(env, series), period, 0, row))
      return;
    series_ = &series;
    data_ = series.data();
    column_ = series.data() + std::int64_t{column} * series.rows();
    row_ = row;
    rows_ = series.rows();
  }

  // Whether the series is still the one the writer was made for; one grown
  // or replaced meanwhile is written the ordinary way.
  bool IsDirect() const { return column_ && series_->data() == data_ && series_->rows() == rows_; }

  bool Write(std::int64_t step, double value) const {
    const std::int64_t row = row_ + step;
    if (!IsDirect() || row < 0 || row >= rows_) return false;
    column_[row] = value;
    return true;
  }

  // The program's points from step on, up to the first it hands back.
  std::int64_t RunProgram(PointProgram& program, std::int64_t step, std::int64_t end) const {
    return program.RunInto(step, end, column_, row_, rows_);
  }

 private:
  const Matrix* series_ = nullptr;
  const double* data_ = nullptr;
  double* column_ = nullptr;
  std::int64_t row_ = 0;
  std::int64_t rows_ = 0;
};

NodeTimePoint NodePoint(const TimePeriod& point) {
  return {point.startYear, point.startSub, point.endYear, point.endSub, point.frequency};
}

// The points a dated assignment steps through, counted without stepping:
// only when both ends' sub-periods lie within the frequency and point keys
// grow with the points (frequencies below 100).
bool CountSteps(const TimePeriod& period, std::int64_t& count) {
  const std::int64_t f = period.frequency;
  if (f < 1 || f > 99 || period.startSub < 1 || period.startSub > f || period.endSub < 1 || period.endSub > f)
    return false;
  count = std::max<std::int64_t>(0, period.GetPointCount64());
  return true;
}

// The step-th point of the period (as CountSteps counts them).
TimePeriod PointAtStep(const TimePeriod& period, std::int64_t step) {
  const std::int64_t f = period.frequency;
  const std::int64_t index = std::int64_t{period.startYear} * f + period.startSub - 1 + step;
  const auto year = static_cast<std::int32_t>(index / f);
  const auto sub = static_cast<std::int32_t>(index % f + 1);
  return TimePeriod(year, sub, year, sub, period.frequency);
}

// One point of a dated assignment through the general one-point evaluator.
void AssignPointTheGeneralWay(CEnvironment& env, ProgramNode* expression, const TimePeriod& point, Matrix& series,
                              const SeriesPointWriter& writer, std::int64_t step) {
  env.m_EvaluationTimePoint = point;
  if (expression) expression->evaluationPoint = NodePoint(point);
  double value = 0.0;
  try {
    value = RunNode(env, expression).value;
  } catch (const CalcError&) {
    if (!IsOutOfPeriodError(env)) throw;
    // A read before or after some series' data: the point keeps its value.
    env.m_iLagOffset = 0;
    env.m_szMessage[0] = '\0';
    return;
  }
  if (!writer.Write(step, value)) SetMatrixValueAtTime(env, &series, point, value, env.m_iTargetColumn);
}

}  // namespace

namespace {

// A case of a model run gives an endogenous series its values over the
// period: the solver keeps those points, and the summary lists them.
void FixEndogenousPoints(CEnvironment& env, CVariable* target, const TimePeriod& period) {
  ModelRecord* model = env.m_pCurrentModel;
  if (!model) return;
  const auto& endogenous = model->m_aLeftSeries;
  if (std::find(endogenous.begin(), endogenous.end(), target) == endogenous.end()) return;
  MergeTimePeriod(target->GetMatrix()->labels()->m_FixedPeriod, period);
  if (!model->m_SimulationSettings.ShowSummary) return;
  if (!model->m_bCaseFixedHeader)
    model->m_strText += LoadResourceString(63017) + "\n-------------------------------------------------------------\n";
  model->m_bCaseFixedHeader = 1;
  const std::string& name = target->GetName();
  const std::size_t blanks = name.size() + 2 > 12 ? 2 : 12 - name.size();
  model->m_strText += "\t" + name + "," + std::string(blanks, ' ') + "\t" + period.Format() + "\n";
}

}  // namespace

bool CheckPeriodOrder(const TimePeriod& period) {
  if (PointKey(period.startYear, period.startSub) <= PointKey(period.endYear, period.endSub)) return true;
  RaiseError("Time Period is in reversed order: %s.", period.Format().c_str());
  return false;
}

CVariable* DatedTargetVariable(CEnvironment& env, const std::string& name) {
  if (env.m_iRunMode != 4 && env.m_pCurrentModel) return GetModelMatrix(env, env.m_pCurrentModel, name);
  return GetOrImportMatrix(env, name);
}

std::unique_ptr<Matrix> NewSeriesOverPeriod(CEnvironment& env, const TimePeriod& period) {
  const std::int32_t rows = period.GetPointCount();
  if (!CheckMatrixSize(rows, 1)) return nullptr;
  auto series = std::make_unique<Matrix>(rows, 1);
  if (!series->labels()) series->SetLabels(new MatrixLabels(), true);
  series->labels()->m_TimePeriod = period;
  series->labels()->m_pModel = env.m_pCurrentModel;
  return series;
}

bool FitSeriesToPeriod(CEnvironment& env, Matrix& series, const std::string& name, TimePeriod& period) {
  if (!series.labels()) series.SetLabels(new MatrixLabels(), true);
  TimePeriod& own = series.labels()->m_TimePeriod;
  if (own.frequency < 1) {
    RaiseError("Matrix %s is not a time series matrix.", name.c_str());
    return false;
  }
  if (own.frequency != period.frequency) period.frequency = own.frequency;
  if (PointKey(period.startYear, period.startSub) < PointKey(own.startYear, own.startSub)) {
    RaiseError("Can't expand the left time point %s of Matrix %s' to earlier time point %s",
               own.FormatStart().c_str(), name.c_str(), period.FormatStart().c_str());
    return false;
  }
  if (PointKey(period.endYear, period.endSub) > PointKey(own.endYear, own.endSub)) {
    const TimePeriod former = own;
    TimePeriod widened = own;
    widened.endYear = period.endYear;
    widened.endSub = period.endSub;
    // A series grows to the same limit as a period written in a program.
    if (!CheckPeriodLength(widened)) return false;
    const std::int32_t rows = widened.GetPointCount();
    if (!CheckMatrixSize(rows, series.cols())) return false;
    series.resize(rows, series.cols());  // new rows are 0
    if (series.rows() != rows) return false;
    series.labels()->m_TimePeriod = widened;
    ModelRecord* model = env.m_pCurrentModel;
    if (model && model->m_SimulationSettings.ShowDetail)
      OutputTextF(env, "\nMatrix %s size is expanded from %s to %s.", name.c_str(), former.Format().c_str(),
                  period.Format().c_str());
  }
  return true;
}

void AssignSeriesOverPeriod(CEnvironment& env, TimePeriod period, CVariable* variable, ProgramNode* expression) {
  if (!variable) return;
  if (const Matrix* existing = variable->GetMatrix()) {
    const MatrixLabels* labels = existing->labels();
    if (labels && labels->m_TimePeriod.frequency >= 1 && labels->m_TimePeriod.frequency != period.frequency)
      period.frequency = labels->m_TimePeriod.frequency;
  }
  const std::string name = variable->GetName();
  CVariable* target = DatedTargetVariable(env, name);
  if (!target) return;
  target->m_bAssigned = 1;
  if (!target->GetMatrix()) {
    std::unique_ptr<Matrix> made = NewSeriesOverPeriod(env, period);
    if (!made) return;
    target->FreeValue();
    if (target->m_nKind != tok::PARAM_MATRIX_NAME) target->m_nKind = tok::MATRIX_NAME;
    Matrix* series = made.release();
    target->StoreValue(series);
    // A new series is named and texted as a matrix assignment names it.
    SetAssignedMatrixTexts(env, name, target, series, nullptr, expression);
  }
  Matrix* series = target->GetMatrix();
  if (!FitSeriesToPeriod(env, *series, name, period)) return;
  target->m_Period = series->labels()->m_TimePeriod;
  TimePeriod& used = series->labels()->m_ModelPeriod;
  if (used.startYear == -1)
    used = period;
  else
    MergeTimePeriod(used, period);

  FixEndogenousPoints(env, target, period);
  DatedAssignmentScope scope(env, period, target);
  // The expression compiled once for the run: stretches of points it can
  // do are written straight into the series; the points it hands back, and
  // every point when it does not compile, take the general evaluator.
  PointProgram program;
  program.Compile(env, expression, period);
  const SeriesPointWriter writer(env, *series, period, env.m_iTargetColumn);
  std::int64_t steps = 0;
  if (program.IsCompiled() && writer.IsDirect() && CountSteps(period, steps)) {
    for (std::int64_t step = 0; step < steps; ++step) {
      if (writer.IsDirect()) step = writer.RunProgram(program, step, steps);
      if (step == steps) break;
      AssignPointTheGeneralWay(env, expression, PointAtStep(period, step), *series, writer, step);
    }
    if (expression && steps > 0) expression->evaluationPoint = NodePoint(PointAtStep(period, steps - 1));
    return;
  }
  TimePeriod point(period.startYear, period.startSub, period.startYear, period.startSub, period.frequency);
  const std::int64_t last = PointKey(period.endYear, period.endSub);
  for (std::int64_t step = 0; PointKey(point.startYear, point.startSub) <= last; StepPoint(point), ++step)
    AssignPointTheGeneralWay(env, expression, point, *series, writer, step);
}

RunValue RunSimulationAssignment(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  if (node->subtype != Forecast_Assign_Node && node->subtype != Constant_Forecast_Assign_Node) {
    RaiseError("missing code for assign simu node type %d", node->subtype);
    return RunValue{};
  }
  if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
  const TimePeriod period = RunNode(env, node->value.node()).timePeriod;
  if (!CheckPeriodOrder(period)) return RunValue{};
  ProgramNode* assignment = node->child1.node();
  if (!assignment) return RunValue{};
  if (node->subtype == Constant_Forecast_Assign_Node) {
    AssignAddFactorOverPeriod(env, period, assignment);
    return RunValue{};
  }
  CVariable* target = PeriodAssignmentTarget(env, assignment->child1.variable());
  if (!target) return RunValue{};
  AssignSeriesOverPeriod(env, period, target, assignment->child2.node());
  return RunValue{};
}

namespace {
const bool registered = RegisterNodeRunner(RunnerId::SimulationAssignment, &RunSimulationAssignment);
}
