#include "estim/ModelRegressionSetup.h"

#include <memory>
#include <string>

#include "estim/EquationMatrices.h"
#include "estim/RegressEquation.h"
#include "estim/RegressionLists.h"
#include "eval/MatrixExpress.h"
#include "eval/PeriodHelpers.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

// The start value of the coefficient of each ordinary term.
constexpr double kOrdinaryTermStart = 0.5;

bool IsArTerm(const ProgramNode* n) {
  return n && n->type == MatrixExpr_Type && (n->subtype == AR_Term_Node || n->subtype == AR1TO_Term_Node || n->subtype == 153);
}
bool IsMaTerm(const ProgramNode* n) {
  return n && n->type == MatrixExpr_Type && (n->subtype == MA_Term_Node || n->subtype == MA1TO_Term_Node || n->subtype == 156);
}
bool IsCommaJoin(const ProgramNode* n) { return n && n->Is(MatrixExpr_Type, Matrix_Join_Rows_Node); }

bool IsDated(const Matrix* m) { return m && IsDatedSeries(*m); }

Matrix* RunMatrixOf(CEnvironment& env, ProgramNode* node) { return RunMatrixChild(env, node).GetMatrix(); }

// The matrix over p when it is dated otherwise.
Matrix* CutTo(CEnvironment& env, Matrix* m, const TimePeriod& p) {
  if (!IsDated(m) || !PeriodOf(*m).IsDifferent(p)) return m;
  std::unique_ptr<Matrix> cut = CutMatrixByTime(m, p);
  return cut ? env.AddTempMatrix(std::move(cut)) : m;
}

// The data an estimation reads, cut to its sample and always a matrix of
// its own: the definitions rerun at each step may give a variable a new
// value and free the one read, as when a dependent series defined by a
// statement appears in its own model.
Matrix* EstimationCopy(CEnvironment& env, Matrix* m, const TimePeriod& p) {
  Matrix* cut = CutTo(env, m, p);
  return cut && cut == m ? env.AddTempMatrix(CopyOf(m)) : cut;
}

// Builds the nodes of the written-out model: each stands where the
// dependent expression stands and is printed from its tree.
class ModelBuilder {
 public:
  ModelBuilder(CEnvironment& env, const ProgramNode* at) : env_(env), at_(at->location) {}

  ProgramNode* Node(std::int32_t type, std::int32_t subtype, NodeSlot value, NodeSlot child1, NodeSlot child2 = {}) {
    ProgramNode* node = env_.NewNode(at_, at_, type, subtype, value, child1, child2);
    node->location.line = kGeneratedNodeLine;
    node->location.displayKind = kExpressionTextKind;
    return node;
  }
  ProgramNode* Param(int k) {
    ProgramNode* number = Node(ScalarExpr_Type, Integer_Node, {}, NodeSlot::NumberCell(env_.NewNumberCell(k)));
    return Node(ScalarExpr_Type, Param_Index_Node, {}, number);
  }
  ProgramNode* Times(ProgramNode* parameter, ProgramNode* m) {
    return Node(MatrixExpr_Type, Scalar_Times_Matrix_Node, {}, parameter, m);
  }
  ProgramNode* Lag(ProgramNode* series, ProgramNode* order) {
    ProgramNode* negation = Node(ScalarExpr_Type, Scalar_Negate_Node, {}, order);
    return Node(MatrixExpr_Type, Matrix_Lag_Node, {}, series, negation);
  }
  // left + right, or right alone when there is no left yet.
  ProgramNode* Plus(ProgramNode* left, ProgramNode* right) {
    return left ? Node(MatrixExpr_Type, Matrix_Plus_Matrix_Node, {}, left, right) : right;
  }
  ProgramNode* Minus(ProgramNode* left, ProgramNode* right) {
    return Node(MatrixExpr_Type, Matrix_Minus_Matrix_Node, {}, left, right);
  }

 private:
  CEnvironment& env_;
  SourceLocation at_;
};

// The first AR or MA term inside the expression, depth first; null when none.
const ProgramNode* FindArMaTerm(const ProgramNode* node) {
  if (!node || (node->type != MatrixExpr_Type && node->type != ScalarExpr_Type)) return nullptr;
  if (IsArTerm(node) || IsMaTerm(node)) return node;
  for (const ProgramNode* child : {node->child1.node(), node->child2.node(), node->value.node(), node->child3.node()})
    if (const ProgramNode* found = FindArMaTerm(child)) return found;
  return nullptr;
}

bool ContainsArMaTerm(const ProgramNode* node) { return FindArMaTerm(node) != nullptr; }

// Only AR and MA terms that are items of the regressor list are written out
// in parameters; one inside a sum, a product or a function would read as a
// column of zeros and drop out of the fit unseen, so it is refused.
bool RefuseUnexpandedTerms(const ProgramNode* model) {
  const ProgramNode* left = FindArMaTerm(model);
  if (!left) return false;
  if (IsMaTerm(left))
    RaiseError("Failed to expand all MA( ) terms. Don't let it be between parentheses or inside several "
               "consecutive multiplication items");
  else
    RaiseError("Failed to expand all AR( ) terms. Don't let it be between parentheses or inside several "
               "consecutive multiplication items");
  return true;
}

// The residual series node reads the innovation vector the MA filter writes.
RunValue RunResidualSeries(CEnvironment& env, ProgramNode*) {
  RunValue result;
  if (env.m_pMAInnovations) result.SetMatrix(env.m_pMAInnovations.get());
  return result;
}

const bool registered = RegisterMatrixSubtype(Regression_Setup_Matrix_Node, &RunResidualSeries);

}  // namespace

void SplitRegressionTerms(ProgramNode* node, std::vector<ProgramNode*>& ordinary, std::vector<ProgramNode*>& ar,
                          std::vector<ProgramNode*>& ma) {
  (void)registered;
  while (IsCommaJoin(node)) {
    SplitRegressionTerms(node->child1.node(), ordinary, ar, ma);
    node = node->child2.node();
  }
  if (!node || node->type != MatrixExpr_Type) return;
  if (IsArTerm(node))
    ar.push_back(node);
  else if (IsMaTerm(node))
    ma.push_back(node);
  else if (node->subtype >= 143 && node->subtype <= 235)
    ordinary.push_back(node);
}

bool HasArMaTerms(ProgramNode* model) {
  std::vector<ProgramNode*> ordinary, ar, ma;
  SplitRegressionTerms(model, ordinary, ar, ma);
  return !ar.empty() || !ma.empty();
}

ProgramNode* ExpandRegressionArMaTerms(CEnvironment& env, ProgramNode* dependent, ProgramNode* model,
                                       std::vector<ProgramNode*>& maTerms, const TimePeriod* readPeriod) {
  std::vector<ProgramNode*> ordinary, ar, ma;
  SplitRegressionTerms(model, ordinary, ar, ma);
  ModelBuilder build(env, dependent);
  int k = 1;
  ProgramNode* sum = nullptr;
  for (ProgramNode* term : ordinary) {
    env.m_pHouse->SetParamValue(k, kOrdinaryTermStart);
    sum = build.Plus(sum, build.Times(build.Param(k++), term));
  }
  std::vector<ProgramNode*> rho;
  for (std::size_t i = 0; i < ar.size(); ++i) rho.push_back(build.Param(k++));
  ProgramNode* e = sum;
  for (std::size_t i = 0; i < ar.size(); ++i)
    e = build.Plus(e, build.Times(rho[i], build.Lag(dependent, ar[i]->child1.node())));
  // Without ordinary terms there is no sum to lag: the AR terms stand alone.
  if (sum)
    for (std::size_t i = 0; i < ar.size(); ++i) e = build.Minus(e, build.Times(rho[i], build.Lag(sum, ar[i]->child1.node())));
  std::vector<ProgramNode*> theta;
  for (std::size_t i = 0; i < ma.size(); ++i) theta.push_back(build.Param(k++));
  if (!ma.empty()) {
    env.m_pMAInnovations.reset();
    TimePeriod period;
    if (!FindStatementMatrixPeriod(dependent, &period)) {
      RaiseError("MA( ) or MA1To( ) could not be used alone or at first position");
      return nullptr;
    }
    // Undated series are numbered from 1, as the estimator numbers them. A
    // series stored at another frequency than the statement reads it at
    // (an undated data block dated at the frequency that holds its rows,
    // read under the program's yearly period) stands over the period it is
    // read over: the lagged innovations must meet the other terms, which
    // are read at that frequency too.
    if (readPeriod && (period.frequency < 1 || period.startYear < 1 ||
                       (readPeriod->frequency >= 1 && period.frequency != readPeriod->frequency)))
      period = *readPeriod;
    const int rows = period.GetPointCount();
    if (!CheckedSize(rows, 1)) return nullptr;
    auto innovations = std::make_unique<Matrix>(rows, 1);
    SetPeriod(*innovations, period);
    env.m_pMAInnovations = Owned<Matrix>(std::move(innovations));
    for (std::size_t j = 0; j < ma.size(); ++j) {
      ProgramNode* residual = build.Node(MatrixExpr_Type, Regression_Setup_Matrix_Node, {}, {});
      ProgramNode* product = build.Times(theta[j], build.Lag(residual, ma[j]->child1.node()));
      maTerms.push_back(product);
      e = build.Plus(e, product);
    }
  }
  return e;
}

bool PrepareModelRegression(CEnvironment& env, ProgramNode* statement, std::int32_t methodToken,
                            ModelRegressionData& out) {
  ProgramNode* proper = statement->child1.node();
  if (methodToken == method::ML) {
    out.model = proper->child1.node();
    if (!out.model) return false;
    // A likelihood has no dependent series to lag or residual to filter:
    // its AR and MA terms would be the zero placeholder columns, silently.
    if (ContainsArMaTerm(out.model)) {
      RaiseError("AR( ) and MA( ) terms cannot be used in a likelihood expression; write the lagged series instead");
      return false;
    }
    if (proper->child3.node()) {
      out.period = RunNode(env, proper->child3.node()).timePeriod;
      out.hasPeriod = out.period.startYear >= 1;
    }
    out.engine = std::make_unique<CDeriv>(out.model, &env);
    out.engine->CollectParameters();
    return true;
  }

  ProgramNode* dependent = nullptr;
  ProgramNode* model = nullptr;
  if (proper->subtype == Regress_Node) {
    dependent = proper->child1.node();
    model = proper->child2.node();
  } else {
    // The list form: the first item is the dependent series.
    ProgramNode* list = proper->child1.node();
    std::vector<ProgramNode*> joins;
    for (ProgramNode* n = list; IsCommaJoin(n); n = n->child1.node()) joins.push_back(n);
    if (joins.empty()) {
      RaiseError("No explantory variables");
      return false;
    }
    ProgramNode* first = joins.back();
    dependent = first->child1.node();
    model = first->child2.node();
    if (joins.size() > 1) {
      // y, a, b, ...: the items after y, as the list they are written in.
      ModelBuilder build(env, first);
      for (auto it = joins.rbegin() + 1; it != joins.rend(); ++it)
        model = build.Node(MatrixExpr_Type, Matrix_Join_Rows_Node, {}, model, (*it)->child2.node());
    }
  }
  if (!dependent || !model) {
    RaiseError("No explantory variables");
    return false;
  }
  ProgramNode* weightNode = nullptr;
  if (dependent->Is(MatrixExpr_Type, Weighted_Matrix_Node)) {
    weightNode = dependent->child2.node();
    dependent = dependent->child1.node();
  }
  Matrix* const read = RunMatrixOf(env, dependent);
  Matrix* y = read;
  if (!y) return false;
  if (!IsDated(y)) {
    // Undated data are numbered from 1 to N.
    y = env.AddTempMatrix(CopyOf(y));
    SetPeriod(*y, TimePeriod(1, 1, y->rows(), 1, 1));
  }
  TimePeriod sample = PeriodOf(*y);
  if (proper->child3.node()) {
    TimePeriod requested = RunNode(env, proper->child3.node()).timePeriod;
    requested.frequency = sample.frequency;
    sample = GetCommonTimePeriod(sample, requested, 1);
  }
  if (weightNode) out.weights = RunMatrixOf(env, weightNode);
  if (statement->value.node()) {
    out.instruments = RunJoinedList(env, statement->value.node());
    if (!out.instruments) return false;
  }
  // Undated weights and instruments cannot narrow the sample; their rows
  // must match the dependent series'.
  if (IsDated(out.weights)) sample = GetCommonTimePeriod(sample, PeriodOf(*out.weights), 1);
  if (IsDated(out.instruments)) sample = GetCommonTimePeriod(sample, PeriodOf(*out.instruments), 1);
  // An undated series is a copy of its own already.
  out.y = y == read ? EstimationCopy(env, y, sample) : CutTo(env, y, sample);
  out.weights = EstimationCopy(env, out.weights, sample);
  out.instruments = EstimationCopy(env, out.instruments, sample);

  env.m_pMAExpression = nullptr;
  if (HasArMaTerms(model)) {
    const TimePeriod read = PeriodOf(*y);
    ProgramNode* expanded = ExpandRegressionArMaTerms(env, dependent, model, out.maTerms, &read);
    if (!expanded) return false;
    model = expanded;
    if (!out.maTerms.empty()) env.m_pMAExpression = model;
  }
  if (RefuseUnexpandedTerms(model)) return false;
  out.model = model;
  out.engine = std::make_unique<CDeriv>(model, &env);
  out.engine->CollectParameters();
  return true;
}

void EstimateModelRegression(CRegressEquation& equation, CEnvironment& env, ProgramNode* statement,
                             CVariable* variable, std::string equationText, std::int32_t methodToken,
                             ModelRegressionData& data) {
  if (methodToken == method::ML) {
    equation.EstimateML(statement, variable, std::move(equationText), &env, data.hasPeriod ? &data.period : nullptr,
                        data.model, std::move(data.engine));
    return;
  }
  equation.EstimateLSQ(statement, variable, data.maTerms, std::move(equationText), *data.y, &env, data.instruments,
                       data.weights, data.model, std::move(data.engine));
}
