#include "eval/DatedAssignment.h"

#include <cstring>
#include <vector>

#include "eval/AddFactors.h"
#include "eval/MatrixAssign.h"
#include "eval/OperationSubtypes.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "lang/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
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
    if (env.m_iRunMode == 4) env.m_iTargetColumn = 0;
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

  DatedAssignmentScope scope(env, period, target);
  TimePeriod point(period.startYear, period.startSub, period.startYear, period.startSub, period.frequency);
  const std::int64_t last = PointKey(period.endYear, period.endSub);
  for (; PointKey(point.startYear, point.startSub) <= last; StepPoint(point)) {
    env.m_EvaluationTimePoint = point;
    if (expression) {
      expression->evaluationPoint = {point.startYear, point.startSub, point.endYear, point.endSub,
                                     point.frequency};
    }
    double value = 0.0;
    try {
      value = RunNode(env, expression).value;
    } catch (const CalcError&) {
      if (!IsOutOfPeriodError(env)) throw;
      // A read before or after some series' data: the point keeps its value.
      env.m_iLagOffset = 0;
      env.m_szMessage[0] = '\0';
      continue;
    }
    SetMatrixValueAtTime(env, series, point, value, env.m_iTargetColumn);
  }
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
