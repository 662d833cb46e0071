#include "eval/MatrixAssign.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/ElementAssignment.h"
#include "eval/KeptLookups.h"
#include "eval/MatrixAssignRecursive.h"
#include "eval/DefinitionChooser.h"
#include "eval/MatrixEvaluation.h"
#include "eval/TimeAccess.h"
#include "lang/CompiledBlocks.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/GeneralNodes.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarExpressions.h"
#include "lang/ParserActions.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Variable.h"

namespace {

// SetAssignedMatrixTexts with the source's column texts given by themselves
// (null without a source or its labels); sourceIsTarget when the source is
// the target itself, whose texts then stay where they are.
void SetAssignedTexts(CEnvironment& env, std::string_view name, Matrix* target, const CStringArray* sourceTexts,
                      bool sourceIsTarget, const ProgramNode* rightSide);

// Makes the statement the target's defining node while the program
// declares parameters or states derivatives (the derivative engine follows
// these links).
void RecordDefiningNode(CEnvironment& env, CVariable* variable, ProgramNode* node) {
  if (!env.m_bParametersDeclared || !variable) return;
  const int accepted = CheckAssignmentSource(node, nullptr);
  env.m_Nodes.state().definingNodes[variable] = accepted == 1 ? node : nullptr;
}

void CollectAssigned(CEnvironment& env, CVariable* variable) {
  if (env.m_bCollectLoaded && variable) env.m_aLoadedVariables.push_back(variable);
}

// The environment's own variable of the name, made as a matrix when absent.
CVariable* OwnMatrixVariable(CEnvironment& env, const std::string& name) {
  if (!env.m_pHouse) return nullptr;
  if (CVariable* own = env.m_pHouse->GetVariable(name)) return own;
  return env.m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
}

TimePeriod HousePeriod(const CEnvironment& env) {
  return env.m_pHouse ? env.m_pHouse->m_tpCommon : env.m_DefaultTimePeriod;
}

// A zeroed one-column matrix over the house's period for a variable that
// has no matrix yet; false when the period has no points (error raised).
bool GiveNewSeries(CEnvironment& env, CVariable* variable) {
  const TimePeriod period = HousePeriod(env);
  const std::int32_t rows = period.GetPointCount();
  if (!CheckMatrixSize(rows, 1)) return false;
  auto series = std::make_unique<Matrix>(rows, 1);
  series->labels()->m_TimePeriod = period;
  variable->FreeValue();
  if (variable->m_nKind != tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
  variable->StoreValue(series.release());
  variable->m_Period = period;
  return true;
}

// The variable takes its own copy of the right side's matrix; the
// right side itself is never kept (no two variables share a matrix).
Matrix* GiveCopy(CEnvironment& env, CVariable* variable, const Matrix* source) {
  if (!env.m_pHouse || !variable) return nullptr;
  // The old value is freed by its own kind before the kind becomes a
  // matrix kind.
  env.m_pHouse->SetVariableMatrix(source, variable);
  if (variable->m_nKind != tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
  return variable->GetMatrix();
}

// The right side's matrix when it is a fresh temporary (flag 1) that the
// environment holds and nothing else looks into: taken out of the
// temporaries and made exactly what a copy of it would be (the empty name,
// labels as MatrixLabels::CopyForMatrix gives them), so the variable can
// keep it instead of a copy. Null when the right side must be copied; it
// always is while the temporaries are kept, as their holders may still
// read them after the statement.
std::unique_ptr<Matrix> TakeFreshResult(CEnvironment& env, const RunValue& right, const CVariable* variable) {
  const Matrix* fresh = right.GetMatrix();
  if (!fresh || right.IsNewMatrix() != 1 || !env.m_pHouse || !variable || variable->GetMatrix() == fresh)
    return nullptr;
  if (!fresh->IsValid() || fresh->watchdog().is_engaged() || TemporaryMatricesKept(env)) return nullptr;
  std::unique_ptr<Matrix> taken = env.ReleaseTempMatrix(fresh);
  if (!taken) return nullptr;
  taken->set_name(std::string_view());
  const MatrixLabels* labels = taken->labels();
  taken->SetLabels(labels ? new MatrixLabels(MatrixLabels::CopyForMatrix(*labels)) : new MatrixLabels(), true);
  return taken;
}

// The variable keeps the taken right side as its value, as GiveCopy would
// keep a copy of it.
Matrix* GiveTaken(CVariable* variable, std::unique_ptr<Matrix> taken) {
  CSymbolHouse::KeepVariableMatrix(std::move(taken), variable);
  if (variable->m_nKind != tok::PARAM_MATRIX_NAME) variable->m_nKind = tok::MATRIX_NAME;
  return variable->GetMatrix();
}

// The right side's matrix, kept alive across the assignment: when it is the
// target's own matrix (X = X), which the assignment frees, a copy of it.
const Matrix* StableSource(const RunValue& right, const CVariable* variable, std::unique_ptr<Matrix>& holder) {
  const Matrix* source = right.GetMatrix();
  if (source && variable && variable->GetMatrix() == source) {
    holder = std::make_unique<Matrix>(*source);
    return holder.get();
  }
  return source;
}

// Column texts, row names and name from a two-dimensional table.
void TakeTableTexts(Matrix& target, const CVariable& tableVariable) {
  const C2DTable* table = tableVariable.GetValueAs<C2DTable>();
  if (!table || !target.labels()) return;
  MatrixLabels& labels = *target.labels();
  labels.m_ColumnTexts.clear();
  const CStringArray& columns = table->m_aItems[0];
  for (std::size_t i = 0; i < columns.size(); ++i) CopyArrayString(labels.m_ColumnTexts, static_cast<int>(i), columns, static_cast<int>(i));
  labels.m_RowNames = table->m_aItems[1];
  target.set_name(table->m_strName);
}

// Writes value into every column of rows first..last (1-based) through the
// bound-checked access.
void FillRows(Matrix& m, std::int32_t first, std::int32_t last, double value) {
  MatrixDirectAccess access(m);
  for (std::int32_t c = 0; c < m.cols(); ++c)
    for (std::int32_t r = first; r <= last; ++r)
      access.element(m.row_lower_bound() + r - 1, m.col_lower_bound() + c) = value;
}

void AssignWholeMatrix(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed) return;
  RecordDefiningNode(env, parsed, node);
  ProgramNode* rightSide = node->child2.node();
  RunValue right = EvaluateMatrixExpression(env, rightSide);
  const std::string name = parsed->GetName();
  CVariable* variable = OwnMatrixVariable(env, name);
  if (!variable) return;
  env.m_pTargetVariable = variable;
  std::unique_ptr<Matrix> holder;
  Matrix* target = nullptr;
  const Matrix* source = nullptr;
  // The column texts of a taken right side as they were before the
  // assignment changes them (what a copied right side keeps).
  CStringArray takenTexts;
  bool took = false;
  if (std::unique_ptr<Matrix> taken = TakeFreshResult(env, right, variable)) {
    took = true;
    takenTexts = taken->labels()->m_ColumnTexts;
    target = GiveTaken(variable, std::move(taken));
  } else {
    source = StableSource(right, variable, holder);
    target = GiveCopy(env, variable, source);
  }
  if (!target) return;
  const CVariable* table = right.sourceVariable;
  if (table && table->m_nKind == tok::C2DTABLE_NAME)
    TakeTableTexts(*target, *table);
  else if (took)
    SetAssignedTexts(env, name, target, &takenTexts, false, rightSide);
  else
    SetAssignedMatrixTexts(env, name, variable, target, source, rightSide);
  // name(text) = m: the comment of the first column. The text stands in the
  // third child for a new name and in the value word for an existing one.
  ProgramNode* comment = node->child3.node() ? node->child3.node() : node->value.node();
  if (comment) {
    const RunValue text = RunNode(env, comment);
    if (target->labels()) SetArrayField(target->labels()->m_ColumnTexts, 0, 1, text.text ? text.text : "");
  }
  if (target->labels()) SetWordAtGrow(target->labels()->m_ColumnCodes, 0, 2);
  variable->m_bAssigned = 1;
  CollectAssigned(env, variable);
}

void AssignRecursiveSeries(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed) return;
  RecordDefiningNode(env, parsed, node);
  CVariable* target = env.m_pHouse ? env.m_pHouse->GetVariable(parsed->GetName()) : nullptr;
  if (!target) target = parsed;
  RunRecursiveSeriesAssignment(env, node, target);
  SetAssignedMatrixTexts(env, target->GetName(), target, target->GetMatrix(), nullptr, node->child2.node());
}

void AssignScalar(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed) return;
  RecordDefiningNode(env, parsed, node);
  const double value = RunNode(env, node->child2.node()).value;
  const std::string name = parsed->GetName();
  CVariable* variable = GetOrImportMatrix(env, name);
  if (!variable) return;
  if (!variable->GetMatrix() && !GiveNewSeries(env, variable)) return;
  Matrix* m = variable->GetMatrix();
  SetAssignedMatrixTexts(env, name, variable, m, nullptr, node->child2.node());
  env.m_pTargetVariable = variable;
  variable->m_bAssigned = 1;
  if (!m->labels()) m->SetLabels(new MatrixLabels(), true);
  TimePeriod& period = m->labels()->m_TimePeriod;
  if (ProgramNode* pointNode = node->value.node()) {
    const TimePeriod point = RunNode(env, pointNode).timePeriod;
    const std::int32_t row = RowOfTimePoint(period, point);
    if (row < 1) {
      RaiseError("Can't expand the left time point %s of Matrix %s' to earlier time point %s",
                 period.FormatStart().c_str(), name.c_str(), point.FormatStart().c_str());
      return;
    }
    if (row > m->rows()) {
      // A write after the end grows the series forward; new rows are 0. It
      // grows to the same limit as a period written in a program.
      TimePeriod widened = period;
      widened.endYear = point.endYear;
      widened.endSub = point.endSub;
      if (!CheckPeriodLength(widened)) return;
      m->resize(row, m->cols());
      if (m->rows() != row) return;  // the resize was refused with an error
      period.endYear = point.endYear;
      period.endSub = point.endSub;
      variable->m_Period = period;
    }
    FillRows(*m, row, row, value);
  } else {
    // A dated matrix takes the scalar over the points of its period; an
    // undated one (whose period counts a single point) in every row.
    const std::int32_t last = period.frequency >= 1 ? period.GetPointCount() : m->rows();
    FillRows(*m, 1, last, value);
  }
  CollectAssigned(env, variable);
}

// The one variable a set-subscripted name stands for now; null after the
// set message.
CVariable* ArrayMemberVariable(CEnvironment& env, CVariable* arrayVariable, std::string& memberName) {
  std::vector<std::string> names;
  GetSetElementNames(arrayVariable, names);
  if (names.size() != 1) {
    RaiseError("Set %s must be looping when assigning value, unless its element number is 1.",
               arrayVariable->GetName().c_str());
    return nullptr;
  }
  memberName = names.front();
  return OwnMatrixVariable(env, memberName);
}

void AssignArrayMatrix(CEnvironment& env, ProgramNode* node) {
  CVariable* arrayVariable = node->child1.variable();
  if (!arrayVariable) return;
  std::string name;
  CVariable* variable = ArrayMemberVariable(env, arrayVariable, name);
  if (!variable) return;
  ProgramNode* rightSide = node->child2.node();
  RunValue right = EvaluateMatrixExpression(env, rightSide);
  std::unique_ptr<Matrix> holder;
  const Matrix* source = StableSource(right, variable, holder);
  Matrix* target = GiveCopy(env, variable, source);
  SetAssignedMatrixTexts(env, name, variable, target, source, rightSide);
}

void AssignArrayScalar(CEnvironment& env, ProgramNode* node) {
  CVariable* arrayVariable = node->child1.variable();
  if (!arrayVariable) return;
  std::string name;
  CVariable* variable = ArrayMemberVariable(env, arrayVariable, name);
  if (!variable) return;
  const double value = RunNode(env, node->child2.node()).value;
  if (!variable->GetMatrix() && !GiveNewSeries(env, variable)) return;
  Matrix* m = variable->GetMatrix();
  std::fill(m->data(), m->data() + m->element_count(), value);
  SetAssignedMatrixTexts(env, name, variable, m, nullptr, node->child2.node());
}

struct ElementTargetLookup {};

void AssignElement(CEnvironment& env, ProgramNode* node) {
  CVariable* parsed = node->child1.variable();
  if (!parsed) return;
  RecordDefiningNode(env, parsed, node);
  const std::string name = parsed->GetName();
  // A loop of element writes looks the matrix up on its first pass only.
  CVariable* variable =
      env.m_pHouse ? FindKept<ElementTargetLookup>(*env.m_pHouse, parsed, [&] { return GetOrImportMatrix(env, name); })
                   : nullptr;
  if (!variable) return;
  // The cell carries the column in its first and the row in its second word.
  const TimePeriod cell = RunNode(env, node->value.node()).timePeriod;
  const double value = RunScalarNumber(env, node->child2.node());
  Matrix* m = variable->GetMatrix();
  if (!m) {
    RaiseError("Matrix %s has not data.", name.c_str());
    return;
  }
  {
    MatrixDirectAccess access(*m);
    access.element(cell.startSub, cell.startYear) = value;
  }
  SetAssignedMatrixTexts(env, name, variable, m, nullptr, nullptr);
  CollectAssigned(env, variable);
}

[[maybe_unused]] const bool registered = RegisterNodeRunner(RunnerId::MatrixAssignment, &RunMatrixAssignment);

// --- element writes in compiled statement lists ---

// What an element write's texts step left behind, so that the next write
// into the same matrix can tell the step would change nothing: the matrix,
// its name and first column text as the step set them, and the project
// house that had no variable of the name.
struct SettledTexts {
  const Matrix* matrix = nullptr;
  std::int32_t cols = 0;
  std::string name;
  std::string firstText;
  const CSymbolHouse* project = nullptr;
  std::uint64_t projectGeneration = 0;
};

bool TextsSettled(const CEnvironment& env, const SettledTexts& settled, const Matrix& m) {
  if (settled.matrix != &m || m.cols() != settled.cols || !m.labels() || settled.name != m.name()) return false;
  const CSymbolHouse* project = env.m_pHouse->m_pParent;
  if (project != settled.project || (project && project->NameGeneration() != settled.projectGeneration)) return false;
  if (m.cols() != 1) return true;
  const CStringArray& texts = m.labels()->m_ColumnTexts;
  return !texts.empty() && texts.front() == settled.firstText;
}

void SettleTexts(CEnvironment& env, SettledTexts& settled, const std::string& name, Matrix& m) {
  settled = SettledTexts{};
  CSymbolHouse* project = env.m_pHouse->m_pParent;
  // A project variable of the name lends its texts: they are copied again
  // on every write.
  if (project && project->GetVariable(name)) return;
  if (!m.labels() || (m.cols() == 1 && m.labels()->m_ColumnTexts.empty())) return;
  settled.matrix = &m;
  settled.cols = m.cols();
  settled.name = m.name();
  if (m.cols() == 1) settled.firstText = m.labels()->m_ColumnTexts.front();
  settled.project = project;
  settled.projectGeneration = project ? project->NameGeneration() : 0;
}

// m[row, col] = value with its indices and value compiled (step.first the
// value, second and third the row and the column) and its matrix kept
// while the houses keep their names. The texts the write sets are set only
// when they could change. Anything else (simulation mode, declared
// parameters, a collected load, an expression the compiled program does
// not evaluate, a name that may mean another variable now) runs the
// statement through the node path before anything is stored.
void RunCompiledElementWrite(CEnvironment& env, CompiledStep& step) {
  ProgramNode* node = step.statement;
  CVariable* parsed = node->child1.variable();
  CSymbolHouse* house = env.m_pHouse.get();
  CVariable* variable = house && env.m_bSimulationMode != 1 && !env.m_bParametersDeclared && !env.m_bCollectLoaded
                            ? step.target.Find(house, parsed)
                            : nullptr;
  double row = 0.0, col = 0.0, value = 0.0;
  Matrix* m = variable ? variable->GetMatrix() : nullptr;
  if (!m || !step.second.TryEvaluate(env, row) || !step.third.TryEvaluate(env, col) ||
      !step.first.TryEvaluate(env, value)) {
    RunStepThroughNodesKeepingTarget(env, step);
    return;
  }
  {
    MatrixDirectAccess access(*m);
    access.element(TruncateToInt(row), TruncateToInt(col)) = value;
  }
  auto* settled = static_cast<SettledTexts*>(step.state.get());
  if (!TextsSettled(env, *settled, *m)) {
    const std::string& name = parsed->GetName();
    SetAssignedMatrixTexts(env, name, variable, m, nullptr, nullptr);
    SettleTexts(env, *settled, name, *m);
  }
  if (!env.m_TempMatrices.empty()) FreeTemporaryMatrices(env);
}

// Only an element write whose indices and value have no side effects is
// compiled, so the node path can always take the statement over.
bool CompileMatrixAssignStep(ProgramNode* statement, CompiledStep& step) {
  ProgramNode* cell = statement->value.node();
  if (statement->subtype != Matrix_Cell_Assign_Node || !statement->child1.variable() || !cell ||
      !cell->Is(General_Type, Cell_Node) || FindNodeRunner(RunnerId::MatrixAssignment) != &RunMatrixAssignment ||
      FindNodeRunner(RunnerId::GeneralNode) != &RunGeneralNode)
    return false;
  step.first.Compile(statement->child2.node());
  step.second.Compile(cell->child1.node());
  step.third.Compile(cell->child2.node());
  if (!step.first.IsPure() || !step.second.IsPure() || !step.third.IsPure()) return false;
  step.state = std::make_shared<SettledTexts>();
  step.run = &RunCompiledElementWrite;
  return true;
}

[[maybe_unused]] const bool stepRegistered = RegisterStepCompiler(MatrixAssign_Type, &CompileMatrixAssignStep);

}  // namespace

RunValue RunMatrixAssignment(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  switch (node->subtype) {
    case Matrix_Assign_Node: AssignWholeMatrix(env, node); break;
    case Matrix_Assign_With_Lag_Node: AssignRecursiveSeries(env, node); break;
    case Matrix_Assign_Scalar_Node: AssignScalar(env, node); break;
    case Array_Matrix_Assign_Node: AssignArrayMatrix(env, node); break;
    case Array_Matrix_Assign_Scalar_Node: AssignArrayScalar(env, node); break;
    case Matrix_Cell_Assign_Node: AssignElement(env, node); break;
    default:
      RaiseError("missing code for assign matrix node type %d", node->subtype);
      return RunValue{};
  }
  FreeTemporaryMatrices(env);
  return RunValue{};
}

void SetAssignedMatrixTexts(CEnvironment& env, std::string_view name, CVariable* /*variable*/, Matrix* target,
                            const Matrix* source, const ProgramNode* rightSide) {
  if (!target) return;
  const CStringArray* sourceTexts = source && source->labels() ? &source->labels()->m_ColumnTexts : nullptr;
  SetAssignedTexts(env, name, target, sourceTexts, source == target, rightSide);
}

namespace {

void SetAssignedTexts(CEnvironment& env, std::string_view name, Matrix* target, const CStringArray* sourceTexts,
                      bool sourceIsTarget, const ProgramNode* rightSide) {
  if (!target) return;
  target->set_name(name);
  if (!target->labels()) target->SetLabels(new MatrixLabels(), true);
  CStringArray& texts = target->labels()->m_ColumnTexts;
  CSymbolHouse* project = env.m_pHouse ? env.m_pHouse->m_pParent : nullptr;
  CVariable* projectVariable = project ? project->GetVariable(name) : nullptr;
  const Matrix* projectMatrix = projectVariable ? projectVariable->GetMatrix() : nullptr;
  if (projectMatrix && projectMatrix != target) {
    if (projectMatrix->labels()) texts = projectMatrix->labels()->m_ColumnTexts;
  } else if (sourceTexts && !sourceIsTarget) {
    texts = *sourceTexts;
  }
  if (rightSide) {
    std::vector<ExpressionTerm> terms;
    CollectExpressionTerms(terms, rightSide, 0, false);
    const int field = env.m_pHouse ? static_cast<int>(env.m_pHouse->m_aAttributeTitles.size()) - 2 : -1;
    if (field >= 0) {
      const std::size_t columns = std::min<std::size_t>(terms.size(), static_cast<std::size_t>(target->cols()));
      for (std::size_t i = 0; i < columns; ++i)
        SetArrayField(texts, static_cast<int>(i), field, env.GetNodeSourceText(terms[i].node));
    }
  }
  if (sourceTexts && rightSide && rightSide->subtype == Matrix_Join_Rows_Node) {
    for (int i = 0; i < target->cols(); ++i) SetArrayField(texts, i, 0, GetArrayField(*sourceTexts, i, 0));
  }
  if (target->cols() == 1) SetArrayField(texts, 0, 0, std::string(name));
}

}  // namespace
