/*
 * Evaluates an expression at each point of a period and stores the results in a variable's second
 * matrix, creating that series or widening it first. FitSeriesToPeriod must run before the scope
 * and the loop copy the period, because it may replace the period's frequency with the series'
 * own. The scope then holds the environment in simulation mode for the loop and puts the former
 * state back even when evaluation throws.
 */
#include "eval/AddFactors.h"

#include <memory>
#include <string>

#include "eval/DatedAssignment.h"
#include "eval/OnePointEvaluation.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/Variable.h"

namespace {

// The environment words an add-factor assignment changes, restored on every exit.
class AddFactorScope {
 public:
  AddFactorScope(CEnvironment& env, const TimePeriod& period, CVariable* target)
      : env_(env),
        simulationMode_(env.m_bSimulationMode),
        modelTimePoint_(env.m_CurrentModelTimePoint),
        evaluationPoint_(env.m_EvaluationTimePoint),
        target_(AddFactorTarget(env)) {
    env.m_bSimulationMode = 1;
    env.m_CurrentModelTimePoint = period;
    SetAddFactorTarget(env, target);
  }
  ~AddFactorScope() {
    env_.m_bSimulationMode = simulationMode_;
    env_.m_CurrentModelTimePoint = modelTimePoint_;
    env_.m_EvaluationTimePoint = evaluationPoint_;
    SetAddFactorTarget(env_, target_);
  }
  AddFactorScope(const AddFactorScope&) = delete;
  AddFactorScope& operator=(const AddFactorScope&) = delete;

 private:
  CEnvironment& env_;
  int simulationMode_;
  TimePeriod modelTimePoint_;
  // The constructor does not change this word; the point loop overwrites it, so it is saved here
  // for the destructor.
  TimePeriod evaluationPoint_;
  CVariable* target_;
};

}  // namespace

void AssignAddFactorOverPeriod(CEnvironment& env, TimePeriod period, ProgramNode* assignment) {
  const CVariable* left = assignment ? assignment->child1.variable() : nullptr;
  if (!left) return;
  const std::string name = left->GetName();
  CVariable* target = DatedTargetVariable(env, name);
  if (!target) return;
  if (!target->m_pSecondMatrix) {
    target->m_pSecondMatrix = NewSeriesOverPeriod(env, period);
    if (!target->m_pSecondMatrix) return;
  }
  Matrix& series = *target->m_pSecondMatrix;
  if (!FitSeriesToPeriod(env, series, name, period)) return;

  ProgramNode* expression = assignment->child2.node();
  AddFactorScope scope(env, period, target);
  TimePeriod point(period.startYear, period.startSub, period.startYear, period.startSub, period.frequency);
  // Points compare as year * 100 + sub-period: 2020 sub-period 4 is 202004 and the next quarterly
  // point, 2021 sub-period 1, is 202101.
  const std::int64_t last = std::int64_t{period.endYear} * 100 + period.endSub;
  while (std::int64_t{point.startYear} * 100 + point.startSub <= last) {
    env.m_EvaluationTimePoint = point;
    if (expression)
      expression->evaluationPoint = {point.startYear, point.startSub, point.endYear, point.endSub,
                                     point.frequency};
    // A CalcError is not caught here: it ends the loop, and the points already written keep their
    // new values.
    const double value = RunNode(env, expression).value;
    SetMatrixValueAtTime(env, &series, point, value, 0);
    if (point.startSub < point.frequency) {
      ++point.startSub;
    } else {
      ++point.startYear;
      point.startSub = 1;
    }
    point.endYear = point.startYear;
    point.endSub = point.startSub;
  }
}
