/*
 * Runs a model statement: it flattens the model body into a list of equations, sends that list
 * through several passes, fills the series with data and hands the model to the solver and the
 * reports. The passes share their state through the environment, where the run mode names the
 * current pass and the current model, its period and the equation list are kept. The order
 * matters: the register pass comes before the frequency check, data and case values come before
 * the constant adjustment, and the error report comes after the solve. A scope object resets the
 * environment on every way out.
 */
#include "estim/ModelRun.h"

#include <cmath>
#include <memory>
#include <string>

#include "estim/ForecastPreparation.h"
#include "estim/ModelData.h"
#include "estim/ModelPoints.h"
#include "estim/ModelReports.h"
#include "estim/ModelSolver.h"
#include "eval/DerivativeValues.h"
#include "eval/TimeAccess.h"
#include "host/Host.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/NodeKinds.h"
#include "lang/OptionStatements.h"
#include "lang/OutputLines.h"
#include "lang/ParserActions.h"
#include "lang/ProgramNode.h"
#include "lang/StatementRunner.h"
#include "matrix/SizeLimits.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kRegisterPass = 0;
constexpr int kCheckPass = 1;
constexpr int kCasePass = 2;
constexpr int kSolvePass = 3;
constexpr int kIdle = 4;
// A simulation type, compared with the model settings; it shares the number 3 with kSolvePass,
// which is a run mode.
constexpr int kForecast = 3;
// Marks a model variable whose run target is already a model record and not an expression to
// evaluate.
constexpr int kResolvedBase = 99;
constexpr int kSimulationResultTitle = 63019;

// The environment words a run changes. They are given back however the run
// ends, so that after a failed Run later statements are not run as model
// equations and the program's period is its own again.
class ModelRunScope {
 public:
  // Takes its copies at construction, so it must be built before the run changes any of these
  // words.
  explicit ModelRunScope(CEnvironment& env)
      : env_(env),
        simulationMode_(env.m_bSimulationMode),
        housePeriod_(env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod()),
        simulationPeriod_(env.m_CurrentModelTimePoint) {}
  // Simulation mode, common period and model period return to their saved values. The other words
  // are set to fixed rest values, so a derivative flag or elapse count set by the caller before
  // the run is gone afterwards.
  ~ModelRunScope() {
    env_.m_bSimulationMode = simulationMode_;
    env_.m_iRunMode = kIdle;
    if (env_.m_pHouse) env_.m_pHouse->m_tpCommon = housePeriod_;
    env_.m_CurrentModelTimePoint = simulationPeriod_;
    env_.m_bDerivativeRun = 0;
    env_.m_nElapseCount = 0;
    env_.m_iCurrentElapse = 0;
    env_.m_bConstantAdjustment = 0;
    env_.m_iLagOffset = 0;
  }
  ModelRunScope(const ModelRunScope&) = delete;
  ModelRunScope& operator=(const ModelRunScope&) = delete;

 private:
  CEnvironment& env_;
  int simulationMode_;
  TimePeriod housePeriod_;
  TimePeriod simulationPeriod_;
};

// The kind of the variable decides how its value is read: a sub holds a definition that points to
// the body, while for other kinds the value pointer itself is taken as the body. Only variables
// that hold a program tree may be passed.
ProgramNode* BodyOf(const CVariable* variable) {
  if (!variable) return nullptr;
  if (variable->m_nKind == tok::SUB_NAME) {
    const auto* sub = variable->GetValueAs<SubDefinition>();
    return sub ? sub->m_pBody : nullptr;
  }
  return static_cast<ProgramNode*>(variable->GetValuePointer());
}

bool IsSubModel(const ProgramNode* node) {
  return node && node->type == Statement_Type &&
         (node->subtype == Sub_Model_Sub_Node || node->subtype == Sub_Model_Model_Node);
}

void CollectInto(std::vector<ProgramNode*>& equations, ProgramNode* list, int depth);

// Adds the equations of one statement. Sub-models, spliced models and nested lists are replaced by
// their contents at the place where they stand, end and return markers are dropped, and whatever
// remains counts as an equation.
void CollectStatement(std::vector<ProgramNode*>& equations, ProgramNode* statement, int depth) {
  if (!statement) return;
  // For a sub-model statement child2 holds a variable, so inner may be looked into only after the
  // first test has failed.
  ProgramNode* inner = statement->child2.node();
  if (IsSubModel(statement)) {
    CollectInto(equations, BodyOf(statement->child2.variable()), depth + 1);
  } else if (statement->type == Statement_Type && IsSubModel(inner)) {
    CollectInto(equations, BodyOf(inner->child2.variable()), depth + 1);
  } else if (statement->Is(Statement_Type, Load_Model_Node)) {
    CollectInto(equations, statement->child1.node(), depth + 1);
    CollectInto(equations, statement->child2.node(), depth + 1);
  } else if (statement->Is(Statement_Type, Statement_List_Node)) {
    CollectInto(equations, statement, depth + 1);
  } else if (!statement->Is(Statement_Type, End_Model_Node) &&
             !statement->Is(Statement_Type, Load_Model_Return_Node)) {
    equations.push_back(statement);
  }
}

// A list is a chain of links, each holding the earlier part of the list and
// one statement; the chain is walked from its last link.
void CollectInto(std::vector<ProgramNode*>& equations, ProgramNode* list, int depth) {
  // A model that includes itself would never end.
  if (!list || depth > 64) return;
  // The walk meets the statements last to first: for A, B, C it gathers C, B, A, and the reverse
  // loop below restores the written order. Walking the links in a loop also keeps a long list from
  // using up recursion depth; only nesting counts towards the limit.
  std::vector<ProgramNode*> statements;
  ProgramNode* link = list;
  while (link && link->Is(Statement_Type, Statement_List_Node)) {
    statements.push_back(link->child2.node());
    link = link->child1.node();
  }
  if (link) statements.push_back(link);  // a list that starts with a LOADMODEL splice
  for (auto it = statements.rbegin(); it != statements.rend(); ++it) CollectStatement(equations, *it, depth);
}

// Runs the collected equations once, so CollectModelEquations must have filled the list. The mode
// is set first because it tells the pass apart from the others.
void RunPass(CEnvironment& env, ModelRecord& model, int pass) {
  env.m_iRunMode = pass;
  RunModelPass(env, model, env.m_aModelEquations, false);
}

// Lays the dated values of source over own. With own at 1990-2000 and source at 1995-2005, own
// grows to 1990-2005, keeps its values for 1990-1994 and takes the rest from source. A source
// without labels or with a frequency below 1 changes nothing.
void TakeSeriesInto(CEnvironment& env, CVariable* own, const CVariable* source) {
  const Matrix* data = source ? source->GetMatrix() : nullptr;
  if (!own || !data || !data->labels() || data->labels()->m_TimePeriod.frequency < 1) return;
  Matrix* series = own->GetMatrix();
  if (!series || !series->labels()) {
    own->m_pOwner->SetVariableMatrix(data, own);
    return;
  }
  // The union of both periods; the source's values at its dates.
  TimePeriod widened = series->labels()->m_TimePeriod;
  MergeTimePeriod(widened, data->labels()->m_TimePeriod);
  if (!(widened == series->labels()->m_TimePeriod)) {
    // A union that is refused leaves own as it was, without the source's values.
    if (!CheckPeriodLength(widened)) return;
    auto merged = std::make_unique<Matrix>(widened.GetPointCount(), std::max(series->cols(), 1));
    merged->SetLabels(new MatrixLabels(MatrixLabels::CopyForMatrix(*series->labels())), true);
    // The copied labels still carry the old period; the new one must be in place before values are
    // written by date.
    merged->labels()->m_TimePeriod = widened;
    merged->labels()->m_pModel = series->labels()->m_pModel;
    merged->labels()->m_pDefiningNode = series->labels()->m_pDefiningNode;
    merged->labels()->m_ModelPeriod = series->labels()->m_ModelPeriod;
    merged->labels()->m_FixedPeriod = series->labels()->m_FixedPeriod;
    merged->labels()->m_dModelValue = series->labels()->m_dModelValue;
    // Row r belongs to the r-th point of the old period, so row and point advance together.
    TimePeriod point = FirstPointOf(series->labels()->m_TimePeriod);
    for (std::int32_t r = 0; r < series->rows(); ++r, StepToNextPoint(point))
      SetMatrixValueAtTime(env, merged.get(), OnlyThePoint(point), series->data()[r], 0);
    // The variable takes over the merged matrix, so the pointer to the former one must not be used
    // again and is fetched anew.
    CSymbolHouse::KeepVariableMatrix(std::move(merged), own);
    series = own->GetMatrix();
  }
  TimePeriod point = FirstPointOf(data->labels()->m_TimePeriod);
  for (std::int32_t r = 0; r < data->rows(); ++r, StepToNextPoint(point))
    SetMatrixValueAtTime(env, series, OnlyThePoint(point), data->data()[r], 0);
}

// Looks up each right series by name in the parent house. The caller checks that there is a
// parent; a lookup that ends at the model's own variable is passed over.
void TakeActualExogenousData(CEnvironment& env, ModelRecord& model) {
  CSymbolHouse* project = env.m_pHouse->m_pParent;
  for (CVariable* own : model.m_aRightSeries) {
    CVariable* data = project->GetVariable(own->GetName());
    if (data && data != own) TakeSeriesInto(env, own, data);
  }
}

// Right series that the base model does not know keep the values they have.
void TakeBaseModelValues(CEnvironment& env, ModelRecord& model, ModelRecord& base) {
  for (CVariable* own : model.m_aRightSeries) {
    CVariable* data = base.m_pHouse ? base.m_pHouse->GetVariable(own->GetName()) : nullptr;
    if (data && data != own) TakeSeriesInto(env, own, data);
  }
}

void CountDefinitionEquations(ModelRecord& model) {
  model.m_nDefinitionCount = 0;
  for (const CVariable* own : model.m_aLeftSeries)
    if (own->m_bDefinition) ++model.m_nDefinitionCount;
}

void RunModelCase(CEnvironment& env, ModelRecord& model) {
  env.m_iRunMode = kCasePass;
  RunSubBody(env, BodyOf(model.m_pCaseVariable));
}

// The length of a derivative model's recursion: a whole number of at least 0.
void TakeElapseCount(CEnvironment& env, ProgramNode* lengthExpression) {
  env.m_nElapseCount = RecursiveDerivativeLength(env, lengthExpression);
  env.m_bDerivativeRun = 1;
}

// The list item tells how to read the untyped run target: as a finished record, or as an
// expression that FindModelCase evaluates. Null means that there is no base or that its lookup
// failed.
ModelRecord* BaseRecordOf(CEnvironment& env, CVariable* modelVariable) {
  if (!modelVariable || !modelVariable->m_pRunTarget) return nullptr;
  if (modelVariable->m_iListItem == kResolvedBase) return static_cast<ModelRecord*>(modelVariable->m_pRunTarget);
  return FindModelCase(env, static_cast<ProgramNode*>(modelVariable->m_pRunTarget));
}

// The statement supplies only the start and end; the frequency stays that of the common period.
// Without a period expression the common period is used whole.
TimePeriod SimulationPeriodOf(CEnvironment& env, ProgramNode* periodExpression) {
  TimePeriod period = env.m_pHouse->m_tpCommon;
  const int frequency = period.frequency;
  if (periodExpression) {
    const TimePeriod given = RunNode(env, periodExpression).timePeriod;
    period.startYear = given.startYear;
    period.startSub = given.startSub;
    period.endYear = given.endYear;
    period.endSub = given.endSub;
  }
  period.frequency = frequency;
  return period;
}

}  // namespace

// Without reset the equations are appended to those already in the list.
void CollectModelEquations(std::vector<ProgramNode*>& equations, ProgramNode* body, bool reset) {
  if (reset) equations.clear();
  CollectInto(equations, body, 0);
}

ModelRecord* FindModelCase(CEnvironment& env, ProgramNode* scopeNode) {
  const RunValue value = RunNode(env, scopeNode);
  const DataScope* scope = value.dataScope;
  if (!scope) {
    RaiseError("Failed to get Model Scope Name");
    return nullptr;
  }
  // Any index other than -1 is refused, since the lookup needs a model name and a case name.
  if (scope->m_iIndex != -1) {
    RaiseError("Use model and case name to specify your wished model (e.g. MyModel[MyCase])");
    return nullptr;
  }
  ModelRecord* found = FindModelRecord(env.m_aModels, scope->m_ModelName, scope->m_SubName);
  if (!found)
    RaiseError("Model Case of %s[%s] not found", scope->m_ModelName.c_str(), scope->m_SubName.c_str());
  return found;
}

// Returns 1 for a model without left series, which is cut down to a single point and made a
// forecast, and 0 otherwise. Only the first left series is asked for its frequency; one without
// labels or with a frequency below 1 leaves the model's frequency alone.
int CheckModelFrequency(CEnvironment& env, ModelRecord& model) {
  if (model.m_aLeftSeries.empty()) {
    model.m_Period = TimePeriod(1, 1, 1, 1, 1);
    env.m_CurrentModelTimePoint = model.m_Period;
    model.m_SimulationSettings.SimulationType = kForecast;
    return 1;
  }
  const Matrix* series = model.m_aLeftSeries.front()->GetMatrix();
  const int seriesFrequency = series && series->labels() ? series->labels()->m_TimePeriod.frequency : 0;
  if (seriesFrequency >= 1 && seriesFrequency != model.m_Period.frequency) {
    ReportWarningF(env,
                   "Frequency of project data is %d, while some of the model variables is %d. Model choose the "
                   "latter one, i.e., %d",
                   model.m_Period.frequency, seriesFrequency, seriesFrequency);
    // The three periods are separate copies, so each needs the new frequency; their start and end
    // stay as they are.
    model.m_Period.frequency = seriesFrequency;
    env.m_CurrentModelTimePoint.frequency = seriesFrequency;
    env.m_EvaluationTimePoint.frequency = seriesFrequency;
  }
  return 0;
}

RunValue RunModel(CEnvironment& env, ProgramNode* node) {
  if (!node || !env.m_pHouse) return RunValue{};
  // Built before simulation mode is switched on, so that the early returns below also restore the
  // old mode.
  ModelRunScope scope(env);
  env.m_bSimulationMode = 1;
  CVariable* modelVariable = node->child1.variable();
  CVariable* caseVariable = node->child2.variable();
  const std::string modelName = modelVariable ? modelVariable->GetName() : std::string();
  const std::string caseName = caseVariable ? caseVariable->GetName() : std::string("Untitled");

  // A recursive derivative solve sets the elapse count and the derivative
  // flag itself before it runs its automatic model.
  const bool derivativeModel = (modelVariable && modelVariable->m_pDerivModelExpression) || env.m_bDerivativeRun;
  // With the flag still off, derivativeModel can only be true through the expression, so
  // modelVariable is not null here.
  if (derivativeModel && !env.m_bDerivativeRun) TakeElapseCount(env, modelVariable->m_pDerivModelExpression);

  // The environment owns the record, so the plain pointer stays usable in this run after the move.
  ModelRecord* record = env.KeepModelRecord(std::make_unique<ModelRecord>(modelName, caseName, &env));
  ModelRecord& model = *record;
  env.m_pCurrentModel = record;
  model.m_pCaseVariable = caseVariable;
  model.m_bDerivativeModel = derivativeModel ? 1 : 0;
  model.m_pHouse->m_pSourceEnvironment = &env;
  model.m_pRunNode = node;
  AppendMessage(env, "Calculating Model " + modelName + "[" + caseName + "] ...\r\n");

  if (ModelRecord* base = BaseRecordOf(env, modelVariable)) {
    // The new record is already kept, so a base expression that names this same model and case can
    // lead back to it.
    if (base == record) {
      RaiseError("Can not run a model on itselft, %s[%s]", modelName.c_str(), caseName.c_str());
      return RunValue{};
    }
    model.m_pBase = base;
  }
  if (ProgramNode* options = node->child3.node()) ApplyModelOptions(env, model.m_SimulationSettings, options);
  ModelSettings& settings = model.m_SimulationSettings;

  CollectModelEquations(env.m_aModelEquations, BodyOf(modelVariable), true);

  const TimePeriod period = SimulationPeriodOf(env, node->value.node());
  model.m_Period = period;
  // The location is moved to the statement first, so that the error points at it.
  if (period.GetPointCount() < 1 || period.startYear == -1) {
    env.m_CurrentLocation = node->location;
    RaiseError("Time period %s of model %s error.", period.Format().c_str(), modelName.c_str());
    return RunValue{};
  }
  env.m_CurrentModelTimePoint = period;
  env.m_EvaluationTimePoint = period;

  Host().SetStatusText("Setting Model...");
  RunPass(env, model, kRegisterPass);
  // Errors that returned are only counted, so the count is tested before later steps build on the
  // registered series.
  if (env.m_nRunErrors > 0) {
    RaiseError("Model %s has erros", modelName.c_str());
    return RunValue{};
  }

  const int onePoint = CheckModelFrequency(env, model);
  ModelRecord* previousRun = nullptr;
  // settings refers into the record, so a forecast type forced by CheckModelFrequency is already
  // seen here.
  if (settings.SimulationType == kForecast) previousRun = FixEndogenousWithActuals(env, model);

  env.m_EvaluationTimePoint = env.m_CurrentModelTimePoint;
  RunPass(env, model, kCheckPass);
  const bool forecast = settings.SimulationType == kForecast;
  // Later sources win: the case runs on top of the actual data, and the base model's values then
  // replace those of right series at the dates the base covers.
  if (forecast && settings.UseActualX && env.m_pHouse->m_pParent) TakeActualExogenousData(env, model);
  if (caseVariable) RunModelCase(env, model);
  if (forecast && model.m_pBase) TakeBaseModelValues(env, model, *model.m_pBase);
  CountDefinitionEquations(model);
  PrintModelSummary(env, model);
  if (!onePoint && settings.AutoConst && forecast) AdjustModelConstants(env, model);

  env.m_iRunMode = kSolvePass;
  env.m_EvaluationTimePoint = env.m_CurrentModelTimePoint;
  if (forecast && settings.AutoConst) PrintConstantAdjustments(env, &model);
  if (settings.ShowSummary) {
    OutputText(env, "\n");
    ResourceLine(env, "", kSimulationResultTitle, "\n-------------------------------------------------------------\n");
  }
  if (onePoint) settings.SimulationType = kForecast;
  SolveModel(env, previousRun);

  env.m_nElapseCount = 0;
  // The derivative flag is still up here because only the scope clears it, so derivative runs get
  // no error report.
  if (settings.SimulationType != kForecast && !env.m_bDerivativeRun)
    ReportModelErrorRates(env, model, env.m_CurrentModelTimePoint);
  return RunValue{};
}

namespace {
// The value itself is not read; its initializer ties the runner id to RunModel when static objects
// are set up.
const bool registered = RegisterNodeRunner(RunnerId::RunModel, &RunModel);
}  // namespace
