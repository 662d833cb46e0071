/*
 * Runs each assignment of a model body as an equation, in the way env.m_iRunMode selects.
 * Registering marks the left series with its model and node, and checking evaluates the right side
 * and drops the value. Solving evaluates at env.m_EvaluationTimePoint, writes into the model's
 * copy and clears m_bConverged when the change is too large. CompiledModelEquations is a faster
 * route for matrix equations: Compile comes first, the caller then keeps step in line with the
 * evaluation point, and a target that no longer matches goes back to the ordinary solve.
 */
#include "estim/ModelEquations.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <utility>

#include "eval/TimeAccess.h"
#include "estim/ModelPoints.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Values of env.m_iRunMode that the two runners below act on; in any other mode they evaluate
// nothing and leave the model as it is.
constexpr int kRegisterPass = 0;
constexpr int kCheckPass = 1;
constexpr int kSolvePass = 3;

// A column text can hold several lines, and the first is the name. Setting "x" turns "a\nb\n" into
// "x\nb\n" and an empty text into "x\n".
void SetColumnName(MatrixLabels& labels, std::size_t column, const std::string& text) {
  if (labels.m_ColumnTexts.size() <= column) labels.m_ColumnTexts.resize(column + 1);
  std::string& texts = labels.m_ColumnTexts[column];
  const std::size_t end = texts.find('\n');
  texts = text + (end == std::string::npos ? std::string("\n") : texts.substr(end));
}

// One column per elapse of a derivative model: "Short Term", "1 Elapse", ...
void WidenToElapseColumns(CEnvironment& env, Matrix& series) {
  // Column 0 is the short term, so 3 elapses need 4 columns. A series that is already wider is
  // left alone.
  const int wanted = env.m_nElapseCount + 1;
  if (series.cols() >= wanted) return;
  series.resize(series.rows(), wanted);
  // The labels are used without a test, so the caller must have set them; RegisterMatrixEquation
  // does so just before.
  MatrixLabels& labels = *series.labels();
  SetColumnName(labels, 0, "Short Term");
  for (int i = 1; i < wanted; ++i) {
    const std::string text = std::to_string(i) + " Elapse";
    labels.m_ColumnTexts.resize(static_cast<std::size_t>(wanted));
    labels.m_ColumnTexts[static_cast<std::size_t>(i)] = text + "\n" + text + "\n" + text + "\n";
  }
}

// The simulation period reaches past the series' end: the series gets the
// missing rows (0) and its start stays.
void WidenEndToPeriod(Matrix& series, const TimePeriod& period) {
  TimePeriod& own = series.labels()->m_TimePeriod;
  // The keys compare year before sub-period: an own end of 2020 sub 4 is 2020004 and a period end
  // of 2021 sub 1 is 2021001, so the series is widened.
  if (PointOrder(period.endYear, period.endSub) <= PointOrder(own.endYear, own.endSub)) return;
  TimePeriod widened = own;
  widened.endYear = period.endYear;
  widened.endSub = period.endSub;
  const std::int32_t rows = widened.GetPointCount();
  // The size is tested before anything changes: when it is refused, the rows and the labelled
  // period still agree with each other.
  if (!CheckMatrixSize(rows, series.cols())) return;
  series.resize(rows, series.cols());
  own = widened;
}

// Reports the clash at both places, first at the earlier equation and then at the repeated one,
// but counts it as one run error. The current location stays at the second equation afterwards.
void ReportRepeatedEndogenous(CEnvironment& env, const std::string& name, ProgramNode* first, ProgramNode* again) {
  const SourceLocation here = env.m_CurrentLocation;
  if (first) env.m_CurrentLocation = first->location;
  ReportErrorF(env, "Repeated Endogenous %s: %s, ", name.c_str(), env.GetNodeSourceText(first).c_str());
  env.m_CurrentLocation = again ? again->location : here;
  ReportErrorF(env, "Repeated Endogenous %s: %s, ", name.c_str(), env.GetNodeSourceText(again).c_str());
  ++env.m_nRunErrors;
}

// Takes the model's copy of the left variable into the model. The labels of its series carry the
// registration (model, period and defining node), and m_aLeftSeries lists the copy once.
void RegisterMatrixEquation(CEnvironment& env, ModelRecord& model, ProgramNode* node, CVariable* left) {
  if (env.m_bParametersDeclared) env.m_Nodes.state().definingNodes[left] = node;
  CVariable* own = GetModelMatrix(env, &model, left->GetName());
  if (!own) return;
  Matrix* series = own->GetMatrix();
  if (!series) series = GiveSeriesOverPeriod(own, env.m_CurrentModelTimePoint);
  if (!series) return;
  if (!series->labels()) series->SetLabels(new MatrixLabels(), true);
  MatrixLabels& labels = *series->labels();
  own->m_bElapseColumns = left->m_bElapseColumns;
  if (own->m_bElapseColumns) WidenToElapseColumns(env, *series);
  // The mark is set further down at the first registration, so finding it here means a second
  // equation for the same variable. The later node becomes the copy's equation, while the labels
  // keep the first node and the series is not listed again.
  if (labels.m_pModel == &model) {
    ReportRepeatedEndogenous(env, own->GetName(), labels.m_pDefiningNode, node);
    own->m_pModelEquation = node;
    return;
  }
  own->m_pModelEquation = node;
  // Must come before m_Period is taken from the labels below, or the copy would keep the end it
  // had before the rows were added.
  WidenEndToPeriod(*series, env.m_CurrentModelTimePoint);
  own->m_iModelRole = 2;
  labels.m_pModel = &model;
  model.m_aLeftSeries.push_back(own);
  labels.m_ModelPeriod = env.m_CurrentModelTimePoint;
  labels.m_pDefiningNode = node;
  own->m_bDefinition = node->letFlag;
  own->m_Period = labels.m_TimePeriod;
}

// The right side evaluated over the whole period, its value discarded. A
// left series still missing is given to the model's copy, never to the
// program's variable: a series invented there would stay among the
// program's variables after the run, and the next run's "fix endogenous
// values with actual data" would take its zeros for actual data.
void CheckMatrixEquation(CEnvironment& env, ModelRecord& model, CVariable* left, ProgramNode* right) {
  env.m_EvaluationTimePoint = env.m_CurrentModelTimePoint;
  if (!right) return;
  const TimePeriod& period = env.m_CurrentModelTimePoint;
  // The right side gets the whole span here, while the solve pass gives it one point as both start
  // and end.
  right->evaluationPoint = {period.startYear, period.startSub, period.endYear, period.endSub, period.frequency};
  // A generated node has no line of its own in the source, so the location set for the equation
  // stays in force.
  if (env.m_bTrackLocation && right->location.line != kGeneratedNodeLine) env.m_CurrentLocation = right->location;
  CVariable* own = model.m_pHouse ? model.m_pHouse->GetVariable(left->GetName()) : nullptr;
  if (own && !own->GetMatrix()) GiveSeriesOverPeriod(own, period);
  RunNode(env, right);
}

// The blanks fill the name to a fixed width: a name of 3 characters is followed by 9, one of 10 or
// more by 2. The change is printed in percent.
void WriteDetailLine(CEnvironment& env, const std::string& name, double oldValue, double newValue, double change,
                     bool satisfied) {
  OutputTextF(env, "\t%s,%s  %#.8G,  %#.8G,  %#.8G%s\n", name.c_str(), PaddedName("", 12 - static_cast<int>(name.size()), 2).c_str(),
              oldValue, newValue, change * 100.0, satisfied ? "" : " (Not Satisfied)");
}

// Only ever clears m_bConverged, so one unsettled equation is enough to fail a pass, and whoever
// starts a pass has to set the flag. With a tolerance of 0.001, going from 100 to 100.05 (0.0005)
// is settled and going to 100.2 (0.002) is not. A NaN fails the comparison and so counts as
// unsettled.
void Settle(CEnvironment& env, ModelRecord& model, const std::string& name, double oldValue, double newValue,
            bool writesDetail) {
  const double change = RelativeChange(oldValue, newValue);
  const bool satisfied = std::fabs(change) < model.m_SimulationSettings.Tolerance;
  if (!satisfied) model.m_bConverged = 0;
  if (writesDetail && model.m_SimulationSettings.ShowDetail)
    WriteDetailLine(env, name, oldValue, newValue, change, satisfied);
}

// The end of a solve at point: the old value read, the add factor and the
// constant adjustment added to the evaluated value, the sum written and
// the change settled.
void WriteSolvedValue(CEnvironment& env, ModelRecord& model, CVariable* own, Matrix* series,
                      const TimePeriod& point, double value, int column) {
  // Read before the write below replaces it: the change is measured against what the cell held
  // until now.
  const double oldValue = GetMatrixValueAtTime(env, series, point, 0, own->GetName(), column);
  if (own->m_pSecondMatrix)
    value += GetMatrixValueAtTimeOrZero(env, own->m_pSecondMatrix.get(), point, 0, own->GetName());
  const ModelSettings& settings = model.m_SimulationSettings;
  // A Let equation is a definition and takes no constant adjustment, although the add factor above
  // does apply to it.
  if (settings.AutoConst && settings.SimulationType == 3 && !own->m_bDefinition)
    value += series->labels()->m_dModelValue;
  SetMatrixValueAtTime(env, series, point, value, column);
  // The constant adjustment pass prints no detail lines, but its changes still count for
  // convergence.
  Settle(env, model, own->GetName(), oldValue, value, !model.m_bConstantAdjustmentPass);
}

// The ordinary solve at one point. Without a program the one-point evaluator does the work; when a
// program is passed, compiled must be passed too, since its period and step are read.
void SolveMatrixEquation(CEnvironment& env, ModelRecord& model, CVariable* left, ProgramNode* right,
                         CompiledModelEquations* compiled = nullptr, PointProgram* program = nullptr) {
  CVariable* own = model.ModelCopyOf(left);
  if (!own) return;
  env.m_pCurrentLeftVariable = own;
  Matrix* series = own->GetMatrix();
  if (!series || !series->labels()) return;
  const TimePeriod point = OnlyThePoint(env.m_EvaluationTimePoint);
  // A fixed point keeps its value and returns before Settle, so it cannot hold back convergence.
  if (IsPointInPeriod(series->labels()->m_FixedPeriod, point)) return;
  if (right) right->evaluationPoint = {point.startYear, point.startSub, point.endYear, point.endSub, point.frequency};
  double value = 0.0;
  // The program reads series in place, so it is compiled again over the whole period when those
  // reads are out of date.
  if (program && !program->ReadsAreCurrent()) program->CompileForModel(env, right, compiled->period);
  const PointProgram::Result fast =
      program && program->IsCompiled() ? program->Evaluate(compiled->step) : PointProgram::Result{0.0, false};
  if (fast.ok) {
    value = fast.value;
  } else {
    // Raised because the evaluator may move series; targets checked under the old number are then
    // checked again before their next use.
    if (compiled) ++compiled->generation;
    value = RunNode(env, right).value;
  }
  WriteSolvedValue(env, model, own, series, point, value, ModelColumn(env, own));
}

}  // namespace

// Testing for equality first keeps 0 / 0 out of the second case. From 200 to 210 the result is
// 0.05; from 0 to any other finite value it is 1, a change of 100 percent. The sign follows the
// old value as well, so Settle takes the magnitude.
double RelativeChange(double oldValue, double newValue) {
  if (newValue == oldValue) return 0.0;
  if (oldValue == 0.0) return (newValue - oldValue) / newValue;
  return (newValue - oldValue) / oldValue;
}

// The variable takes over the new matrix, so the returned pointer is borrowed. Null is returned
// after the error for an empty period, and callers have to test for it.
Matrix* GiveSeriesOverPeriod(CVariable* variable, const TimePeriod& period) {
  const std::int32_t rows = period.GetPointCount();
  if (rows < 1) {
    RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d", rows, 1);
    return nullptr;
  }
  auto series = std::make_unique<Matrix>(rows, 1);
  series->SetLabels(new MatrixLabels(), true);
  series->labels()->m_TimePeriod = period;
  SetColumnName(*series->labels(), 0, variable->GetName());
  series->set_name(variable->GetName());
  CSymbolHouse::KeepVariableMatrix(std::move(series), variable);
  // A parameter matrix keeps its kind; a variable of any other kind becomes a plain matrix name.
  if (variable->m_nKind != tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
  return variable->GetMatrix();
}

int ModelColumn(const CEnvironment& env, const CVariable* variable) {
  return variable && variable->m_bElapseColumns ? env.m_iCurrentElapse : 0;
}

// The returned value is empty in every mode, as the effect lies in the model. The current left
// variable is first the program's own; a solve replaces it with the model's copy.
RunValue RunMatrixModelEquation(CEnvironment& env, ProgramNode* node) {
  CVariable* left = node ? node->child1.variable() : nullptr;
  ModelRecord* model = env.m_pCurrentModel;
  env.m_pCurrentLeftVariable = left;
  if (!left || !model) return RunValue{};
  if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
  ProgramNode* right = node->child2.node();
  switch (env.m_iRunMode) {
    case kRegisterPass: RegisterMatrixEquation(env, *model, node, left); break;
    case kCheckPass: CheckMatrixEquation(env, *model, left, right); break;
    case kSolvePass: SolveMatrixEquation(env, *model, left, right); break;
    default: break;  // a plain assignment of a case Sub changes nothing
  }
  return RunValue{};
}

// The scalar counterpart has no period, fixed points, add factor or constant adjustment: a solve
// replaces the one value and settles the change. The model's symbol house is needed because the
// solve looks up the copy there by name.
RunValue RunScalarModelEquation(CEnvironment& env, ProgramNode* node) {
  CVariable* left = node ? node->child1.variable() : nullptr;
  ModelRecord* model = env.m_pCurrentModel;
  env.m_pCurrentLeftVariable = left;
  if (!left || !model || !model->m_pHouse) return RunValue{};
  if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
  ProgramNode* right = node->child2.node();
  switch (env.m_iRunMode) {
    case kRegisterPass: {
      CVariable* own = GetModelScalar(env, model, left->GetName());
      if (!own) break;
      // m_pModelEquation, set below, shows that an earlier equation owns this scalar. The second
      // one is refused and the first stays, whereas for a matrix the later node takes over.
      if (own->m_pModelEquation) {
        RaiseError("%s comes to left side for the second time.", own->GetName().c_str());
        break;
      }
      own->m_iModelRole = 2;
      model->m_aLeftScalars.push_back(own);
      own->m_pRunTarget = model;
      own->m_pModelEquation = node;
      break;
    }
    case kCheckPass:
      if (right && env.m_bTrackLocation && right->location.line != kGeneratedNodeLine)
        env.m_CurrentLocation = right->location;
      RunNode(env, right);
      break;
    case kSolvePass: {
      CVariable* own = model->m_pHouse->GetVariable(left->GetName());
      if (!own) break;
      const double value = RunNode(env, right).value;
      const double oldValue = own->GetScalar();
      own->SetScalar(value);
      // Detail is written in the constant adjustment pass too, unlike for matrix equations.
      Settle(env, *model, own->GetName(), oldValue, value, true);
      break;
    }
    default: break;
  }
  return RunValue{};
}

namespace {

// The end of a solve whose target series the evaluation moved: the old
// value, the add factor, the constant adjustment and the new value go
// through the ordinary reads and writes.
void SolveMovedTarget(CEnvironment& env, ModelRecord& model, CVariable* own, double value, int column) {
  const TimePeriod point = OnlyThePoint(env.m_EvaluationTimePoint);
  // Fetched anew from the variable, because the pointers kept in the target are out of date. The
  // value is passed in, so the right side is not evaluated a second time.
  Matrix* series = own->GetMatrix();
  if (!series || !series->labels()) return;
  WriteSolvedValue(env, model, own, series, point, value, column);
}

// The solve of a compiled equation whose target series is where it was
// compiled: the same steps as SolveMatrixEquation, with the old and the new
// value read and written in place. False when the target has moved; the
// caller then solves the ordinary way.
// A matrix assignment that solves for its left series (not a forecast
// assignment).
bool IsMatrixEquation(const ProgramNode* node) {
  return node && node->type == MatrixAssign_Type && node->subtype != Forecast_Assign_Node &&
         node->subtype != Constant_Forecast_Assign_Node;
}

// True means the equation is dealt with, a fixed point included. Each false is returned before the
// right side is evaluated, so the caller can start over without running it twice.
bool SolveAtTarget(CEnvironment& env, ModelRecord& model, CompiledModelEquations& compiled, std::size_t index,
                   ProgramNode* right) {
  CompiledModelEquations::Target& target = compiled.targets[index];
  CVariable* own = target.own;
  if (!own) return false;
  PointProgram& program = compiled.programs[index];
  // Series move only when something other than a compiled equation ran
  // (the generation then differs), or at any time when the list holds
  // other statements.
  if (!compiled.onlyEquations || compiled.checked[index] != compiled.generation) {
    // Holds goes first: it shows that the kept series pointer is still the variable's matrix
    // before that pointer is followed.
    if (!target.Holds(own->GetMatrix()) || !target.series->labels()) return false;
    if (!program.ReadsAreCurrent()) program.CompileForModel(env, right, compiled.period);
    // Stamped with the current generation, so later passes skip these checks until the generation
    // rises.
    compiled.checked[index] = compiled.generation;
  }
  // The step counts points from the start of the period: with a first row of 4 and step 2 the row
  // is 6.
  const std::int64_t row = target.firstRow + compiled.step;
  const int column = target.elapseColumns ? env.m_iCurrentElapse : 0;
  if (row < 0 || row >= target.rows || column < 0 || column >= target.cols) return false;
  env.m_pCurrentLeftVariable = own;
  const TimePeriod& point = env.m_EvaluationTimePoint;
  // Null stands for "use the copies in the target". With other statements in the list the live
  // labels are read, since those statements may change them.
  const MatrixLabels* labels = compiled.onlyEquations ? nullptr : target.series->labels();
  if (IsPointInPeriod(labels ? labels->m_FixedPeriod : target.fixed, point)) return true;
  const PointProgram::Result fast =
      program.IsCompiled() ? program.Evaluate(compiled.step) : PointProgram::Result{0.0, false};
  double value = fast.value;
  if (!fast.ok) {
    if (right) right->evaluationPoint = {point.startYear, point.startSub, point.startYear, point.startSub, point.frequency};
    ++compiled.generation;
    value = RunNode(env, right).value;
    // The evaluator may have moved the series: then write the ordinary way.
    if (!target.Holds(own->GetMatrix())) return SolveMovedTarget(env, model, own, value, column), true;
  }
  // Elements lie column by column: with 10 rows, column 2 and row 3 give element 23. The reference
  // is taken after the evaluation, once the storage is known to be in place.
  double& cell = target.data[column * target.rows + row];
  const double oldValue = cell;
  const Matrix* addFactor = labels ? own->m_pSecondMatrix.get() : target.addFactor;
  // Looked up by date rather than by row, as the add-factor series may start at another point than
  // the target.
  if (addFactor) value += GetMatrixValueAtTimeOrZero(env, addFactor, OnlyThePoint(point), 0, own->GetName());
  const ModelSettings& settings = model.m_SimulationSettings;
  if (settings.AutoConst && settings.SimulationType == 3 && !target.definition)
    value += labels ? labels->m_dModelValue : target.modelValue;
  cell = value;
  Settle(env, model, own->GetName(), oldValue, value, !model.m_bConstantAdjustmentPass);
  return true;
}

}  // namespace

// The matrix pointer alone is not enough: a resize can keep the object and change its storage or
// shape, and either would make the kept row and data pointer wrong.
bool CompiledModelEquations::Target::Holds(const Matrix* m) const {
  return m && m == series && m->data() == data && m->rows() == rows && m->cols() == cols;
}

void CompiledModelEquations::Compile(CEnvironment& env, const std::vector<ProgramNode*>& equations,
                                     const TimePeriod& simulationPeriod) {
  period = simulationPeriod;
  step = 0;
  // Programs kept from an earlier solve are compiled again in place, so that
  // their code keeps its storage.
  programs.resize(equations.size());
  targets.assign(equations.size(), Target{});
  // Zero differs from the starting generation of 1, so every target is checked at its first use.
  checked.assign(equations.size(), 0);
  generation = 1;
  leftTargets.clear();
  byOwn_.clear();
  ModelRecord* model = env.m_pCurrentModel;
  onlyEquations = true;
  for (const ProgramNode* node : equations) {
    // Scalar equations count as equations although they are not compiled. A null entry or any
    // other node turns the flag off, and live labels are then read in every pass.
    const bool scalarEquation = node && node->Is(ElementAssign_Type, Scalar_Assign_Node);
    if (!IsMatrixEquation(node) && !scalarEquation) onlyEquations = false;
  }
  for (std::size_t i = 0; i < equations.size(); ++i) {
    ProgramNode* node = equations[i];
    const bool equation = model && IsMatrixEquation(node);
    // An entry skipped here or below keeps an empty target, whose null own sends it to the
    // ordinary solve. Programs and targets thus stay parallel to the equation list.
    if (!programs[i].CompileForModel(env, equation ? node->child2.node() : nullptr, period)) continue;
    CVariable* left = node->child1.variable();
    CVariable* own = left ? model->ModelCopyOf(left) : nullptr;
    Matrix* series = own ? own->GetMatrix() : nullptr;
    std::int64_t firstRow = 0;
    if (!series || !series->labels() || !series->IsValid() ||
        !RowAtFirstStep(IndexingPeriod(env, *series), period, 0, firstRow))
      continue;
    Target& target = targets[i];
    target.own = own;
    target.series = series;
    target.data = series->data();
    target.rows = series->rows();
    target.cols = series->cols();
    target.firstRow = firstRow;
    // These copies are taken once: if the list holds only equations, a later change to the fixed
    // points, the adjustment or the add factor is not seen until the next Compile.
    target.fixed = series->labels()->m_FixedPeriod;
    target.modelValue = series->labels()->m_dModelValue;
    target.addFactor = own->m_pSecondMatrix.get();
    target.definition = own->m_bDefinition != 0;
    target.elapseColumns = own->m_bElapseColumns != 0;
    byOwn_.emplace_back(own, i);
  }
  // Sorted pairs instead of a map: kept storage, so a run allocates nothing
  // here once the solver has run a model of this size.
  std::sort(byOwn_.begin(), byOwn_.end());
  if (model)
    for (const CVariable* own : model->m_aLeftSeries) {
      // Index 0 sorts before every other index of the same variable, so the search lands on its
      // first equation. The order of the addresses has no meaning beyond this lookup.
      const auto found = std::lower_bound(byOwn_.begin(), byOwn_.end(), std::make_pair(own, std::size_t{0}));
      // The largest index marks a series without a target; CarryForward turns it away with its
      // bounds test.
      leftTargets.push_back(found != byOwn_.end() && found->first == own ? found->second : static_cast<std::size_t>(-1));
    }
}

// The caller must have moved both step and the evaluation point to the new point already: the row
// comes from the one, the test for fixed points from the other.
bool CompiledModelEquations::CarryForward(const CEnvironment& env, std::size_t left) {
  if (left >= leftTargets.size() || leftTargets[left] >= targets.size()) return false;
  const std::size_t index = leftTargets[left];
  const Target& target = targets[index];
  // The generation is compared but not stamped here, since the program's reads were not looked at;
  // the next solve still has to check them.
  if ((!onlyEquations || checked[index] != generation) &&
      (!target.Holds(target.own->GetMatrix()) || !target.series->labels()))
    return false;
  const std::int64_t row = target.firstRow + step;
  const int column = target.elapseColumns ? env.m_iCurrentElapse : 0;
  // Row 0 is refused because the value is read from the row before it, which for column 1 would be
  // the last cell of column 0.
  if (row < 1 || row >= target.rows || column < 0 || column >= target.cols) return false;
  const TimePeriod& fixed = onlyEquations ? target.fixed : target.series->labels()->m_FixedPeriod;
  if (IsPointInPeriod(fixed, env.m_EvaluationTimePoint)) return true;
  double* cells = target.data + static_cast<std::int64_t>(column) * target.rows;
  cells[row] = cells[row - 1];
  return true;
}

// The pointer goes into the programs vector and holds until the next Compile, which may resize it.
PointProgram* CompiledModelEquations::ProgramFor(std::size_t index) {
  if (index >= programs.size() || !programs[index].IsCompiled()) return nullptr;
  return &programs[index];
}

// Does not look at the run mode, so it belongs in the solve pass only. The index must be one of
// the compiled list, as it is used without a test.
RunValue SolveCompiledMatrixEquation(CEnvironment& env, ProgramNode* node, CompiledModelEquations& compiled,
                                     std::size_t index) {
  return RunInNodeFrame<RunValue>(env, node, [&] {
    CVariable* left = node->child1.variable();
    ModelRecord* model = env.m_pCurrentModel;
    env.m_pCurrentLeftVariable = left;
    if (!left || !model) return RunValue{};
    if (env.m_bTrackLocation) env.m_CurrentLocation = node->location;
    if (!SolveAtTarget(env, *model, compiled, index, node->child2.node()))
      SolveMatrixEquation(env, *model, left, node->child2.node(), &compiled, &compiled.programs[index]);
    return RunValue{};
  });
}

namespace {
// The constants exist for their initializers, which enter the runners with the dispatcher during
// static initialization.
const bool registeredMatrix = RegisterNodeRunner(RunnerId::MatrixModelEquation, &RunMatrixModelEquation);
const bool registeredScalar = RegisterNodeRunner(RunnerId::ScalarModelEquation, &RunScalarModelEquation);
}  // namespace
