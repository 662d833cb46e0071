// The regression statement: the runner of node type 293, the checks of
// method against instruments, the naming and storing of the estimated
// equation, and the output that frames its report.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "estim/EquationMatrices.h"
#include "estim/ModelRegressionSetup.h"
#include "estim/RegressEquation.h"
#include "estim/RegressionLists.h"
#include "estim/RegressionSetup.h"
#include "estim/RegressionStatement.h"
#include "eval/DefinitionChooser.h"
#include "eval/GeneratedColumns.h"
#include "eval/MatrixExpress.h"
#include "eval/MatrixJoin.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "lang/ScalarExpressions.h"
#include "lang/StatementRunner.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kRegressionTitle = 11020;  // "回归分析"

// What the regression proper yields: the method, the matrices y, the added
// constant (when one was made) and X, and the weight expression.
struct RegressionTerms {
  std::int32_t methodToken = 0;
  std::vector<Matrix*> matrices;
  ProgramNode* weightNode = nullptr;
};

Matrix* RunMatrixOf(CEnvironment& env, ProgramNode* node) { return RunMatrixChild(env, node).GetMatrix(); }

// A column is the constant when it is named "Const", or when all its values
// are equal and not zero. (Equal mean, first and last values alone would
// take columns such as 1, 0, 2, 1 or an all-zero column for the intercept.)
bool HasConstantColumn(const Matrix& x) {
  for (int c = 0; c < x.cols(); ++c) {
    const std::string name = ColumnName(x, c);
    if (IsConstantName(name)) return true;
    if (EqualIgnoringCase(name, "CB_AR")) continue;
    const double* column = x.data() + static_cast<std::ptrdiff_t>(c) * x.rows();
    const double first = column[0];
    if (first != 0 && std::all_of(column, column + x.rows(), [&](double v) { return v == first; })) return true;
  }
  return false;
}

// A column of ones over X's period, or of X's rows when X is undated.
Matrix* MakeConstantColumn(CEnvironment& env, const Matrix& x) {
  const TimePeriod period = PeriodOf(x);
  const bool dated = period.frequency >= 1 && period.startYear != -1;
  const int rows = dated ? period.GetPointCount() : x.rows();
  if (!CheckedSize(rows, 1)) return nullptr;
  auto constant = std::make_unique<Matrix>(rows, 1, kUnsetElements);
  std::fill(constant->data(), constant->data() + rows, 1.0);
  if (dated) SetPeriod(*constant, period);
  SetMatrixColumnTexts(constant.get(), "Const");
  return env.AddTempMatrix(std::move(constant));
}

// The items of the regressor list are run one by one and joined with the
// dependent series over their common period, so that a lagged item such as
// cp(-1) never contributes the zeros the comma operator fills in where its
// operands' periods differ.
RegressionTerms RunRegressionProper(CEnvironment& env, ProgramNode* node) {
  RegressionTerms terms;
  terms.methodToken = node->value.integer();
  ProgramNode* dependent = nullptr;
  std::vector<ProgramNode*> regressors;
  if (node->subtype == Regress_Node) {
    dependent = node->child1.node();
    CollectListItems(node->child2.node(), regressors);
  } else {
    std::vector<ProgramNode*> items;
    CollectListItems(node->child1.node(), items);
    dependent = items.front();
    regressors.assign(items.begin() + 1, items.end());
  }
  if (regressors.empty()) {
    RaiseError("No explantory variables");
    return terms;
  }
  if (dependent && dependent->Is(MatrixExpr_Type, Weighted_Matrix_Node)) {
    terms.weightNode = dependent->child2.node();
    dependent = dependent->child1.node();
  }
  Matrix* y = RunMatrixOf(env, dependent);
  std::vector<Matrix*> parts;
  for (ProgramNode* item : regressors) {
    Matrix* part = RunMatrixOf(env, item);
    if (!part) return terms;
    parts.push_back(part);
  }
  if (!y) return terms;
  terms.matrices.push_back(y);
  const bool hasConstant =
      std::any_of(parts.begin(), parts.end(), [](const Matrix* part) { return HasConstantColumn(*part); });
  if (Process().options.olsOptions.m_bOlsAutoConst && !hasConstant) {
    Matrix* constant = MakeConstantColumn(env, *parts.front());
    if (!constant) return terms;
    terms.matrices.push_back(constant);
  }
  terms.matrices.insert(terms.matrices.end(), parts.begin(), parts.end());
  return terms;
}

void CheckRegressionMethod(CEnvironment& env, ProgramNode* statement, std::int32_t methodToken) {
  const bool hasInstruments = statement->value.node() != nullptr;
  if ((methodToken == method::TSLS || methodToken == method::GLS) && !hasInstruments) {
    RaiseError("Need instrument variables (use the keyword 'INST=' followed by instrument list)");
    return;
  }
  if (methodToken != method::TSLS && methodToken != method::GLS && methodToken != method::LSQ && hasInstruments) {
    RaiseError("Expect TSLS ,GLS or LSQ regress method if instrument list is used");
    return;
  }
  ProgramNode* proper = statement->child1.node();
  if (methodToken == method::ML && proper && proper->child2.node()) {
    RaiseError("Encounted surplus term after a likelihood expression, %s",
               env.GetNodeSourceText(proper->child2.node()).c_str());
  }
}

// Restores the regression flag, the time-period option flag and the house
// period on every way out of the statement, errors included.
class RegressionStateGuard {
 public:
  explicit RegressionStateGuard(CEnvironment& env)
      : env_(env), timeChecked_(env.m_bTimeChecked),
        period_(env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod{}) {}
  ~RegressionStateGuard() {
    env_.m_bTimeChecked = timeChecked_;
    if (env_.m_pHouse) env_.m_pHouse->m_tpCommon = period_;
  }
  RegressionStateGuard(const RegressionStateGuard&) = delete;
  RegressionStateGuard& operator=(const RegressionStateGuard&) = delete;

 private:
  RegressionStatementGuard flag_;
  CEnvironment& env_;
  int timeChecked_;
  TimePeriod period_;
};

}  // namespace

extern "C" {
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}

namespace {

// The kernels of a regression are shaped by its few columns: products of a
// tall matrix with a vector or a narrow block, one call per column. Split
// over the library's thread team they gain little, and the team spins
// between the many short calls, which on a busy machine costs several
// times the work itself. A statement runs them on the calling thread and
// gives the library its threads back after.
class KernelsOnThisThread {
 public:
  KernelsOnThisThread() : threads_(openblas_get_num_threads()) {
    if (threads_ > 1) openblas_set_num_threads(1);
  }
  ~KernelsOnThisThread() {
    if (threads_ > 1) openblas_set_num_threads(threads_);
  }
  KernelsOnThisThread(const KernelsOnThisThread&) = delete;
  KernelsOnThisThread& operator=(const KernelsOnThisThread&) = delete;

 private:
  int threads_;
};

}  // namespace

void RunRegression(CEnvironment& env, CVariable* variable, ProgramNode* statement) {
  ProgramNode* proper = statement ? statement->child1.node() : nullptr;
  if (!proper) {
    RaiseError("Regression %s has not been initiated yet.", variable ? variable->GetName().c_str() : "");
    return;
  }
  RegressionStateGuard state(env);
  KernelsOnThisThread kernels;
  const std::int32_t methodToken = proper->value.integer();
  if (proper->child3.node() && env.m_bTimeChecked) env.m_bTimeChecked = 0;

  const std::string properText = env.GetNodeSourceText(proper);
  const std::string statementText = env.GetNodeSourceText(statement);
  Host().SetStatusText("Regression..." + properText);
  if (variable && variable->HasValue()) variable->FreeValue();

  const bool modelMethod = methodToken == method::LSQ || methodToken == method::ML;
  RegressionTerms terms;
  if (!modelMethod) {
    terms = RunRegressionProper(env, proper);
    if (terms.matrices.empty()) return;
  }
  CheckRegressionMethod(env, statement, methodToken);
  const int arStart =
      methodToken == method::AR1CORC || methodToken == method::AR1CORC2 || methodToken == method::AR1HILU ? 1 : 0;
  LinearRegressionData data;
  ModelRegressionData model;
  if (modelMethod) {
    if (!PrepareModelRegression(env, statement, methodToken, model)) return;
  } else {
    if (terms.weightNode) data.weights = RunMatrixOf(env, terms.weightNode);
    if (statement->value.node()) {
      data.instruments = RunJoinedList(env, statement->value.node());
      if (!data.instruments) return;
    }
    PrepareLinearRegression(env, statement, terms.matrices, methodToken, arStart, data);
    if (!data.data) return;
    AddPdlRestrictions(env, data);
  }

  const int number = ++env.m_nRegressionCount;
  const bool generated = variable == nullptr;
  if (generated) {
    const std::string name =
        LoadResourceString(kRegressionTitle) + std::to_string(number) + " (" + properText + ")";
    variable = env.m_pHouse->CreateVariable(name, tok::REGRESS_EQ_NAME);
    if (!variable) return;
  }
  std::unique_ptr<CRegressEquation> equation;
  if (modelMethod) {
    equation = std::make_unique<CRegressEquation>();
    EstimateModelRegression(*equation, env, statement, variable, properText, methodToken, model);
    if (!equation->m_pB || !equation->m_pStdErr) return;  // an error that returned (silent environment)
  } else if (data.regressors) {
    equation = std::make_unique<CRegressEquation>(statement, variable, properText, std::move(data.dependent),
                                                  std::move(data.regressors), *data.data,
                                                  std::move(data.refillRegressors), data.dataFinite, &env,
                                                  data.restrictLeft,
                                                  data.restrictRight);
    if (!equation->m_pE) return;  // an error that returned (silent environment)
  } else {
    // The joined data are a temporary of this statement: the equation takes
    // them over instead of copying them.
    MatrixPtr owned = env.ReleaseTempMatrix(data.data);
    if (!owned) owned = CopyOf(data.data);
    equation = std::make_unique<CRegressEquation>(false, statement, variable, nullptr, &data.arLags, properText,
                                                  std::move(owned), methodToken, &env, data.instruments,
                                                  data.weights, data.restrictLeft, data.restrictRight, nullptr);
    if (!equation->m_pE) return;  // an error that returned (silent environment)
  }
  CRegressEquation* stored = equation.release();
  variable->StoreValue(VariableValue(static_cast<const void*>(stored)));

  const HostHandle view = env.m_hOutputRichEdit;
  if (view && !env.m_bSilent) {
    if (Process().options.olsOptions.m_bOlsPageBreak) Host().InsertPageBreak(view);
    Host().InsertBookmarkHeading(view, kRegressionTitle, number, generated ? std::string() : variable->GetName());
    OutputText(env, "//" + statementText + ";\n");
  }
  stored->WriteReport(view);
  // A statement of a regression window has no output view: the window
  // shows the estimated equation itself.
  if (!view && env.m_hRegressFrame && !env.m_bSilent) Host().ShowRegressionResult(env.m_hRegressFrame, *stored);
}

namespace {

RunValue RunRegressionNode(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  switch (node->subtype) {
    case Regress_Node:
    case Regress_Single_Node: {
      RegressionTerms terms = RunRegressionProper(env, node);
      result.value = terms.methodToken;
      return result;
    }
    case Regress_Statement_Node: RunRegression(env, nullptr, node); return result;
    default: RaiseError("missing code for regression node type %d", node->subtype); return result;
  }
}

void RunEquationStatement(CEnvironment& env, CVariable* variable, ProgramNode* statement) {
  RunRegression(env, variable, statement);
}

const CRegressEquation* EquationOf(const CVariable* variable) {
  return variable ? static_cast<const CRegressEquation*>(variable->GetValuePointer()) : nullptr;
}

double ReadRegressionScalar(const CVariable* variable, std::int32_t selector) {
  const CRegressEquation* equation = EquationOf(variable);
  return equation ? equation->SelectScalar(selector) : 0.0;
}

RunValue RunRegressionMatrix(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const std::int32_t selector = node->child2.integer();
  if (selector < kFirstMatrixSelector || selector > kLastMatrixSelector) {
    RaiseError("Index to get a matrix from a regression result is out of range");
    return result;
  }
  const CVariable* variable = node->child1.variable();
  const CRegressEquation* equation = EquationOf(variable);
  if (!equation) {
    RaiseError("Regression %s has not been initiated yet.", variable ? variable->GetName().c_str() : "");
    return result;
  }
  result.SetMatrix(equation->SelectMatrix(selector));
  return result;
}

const bool registered = [] {
  RegisterNodeRunner(RunnerId::RegressionNode, &RunRegressionNode);
  RegisterRegressionRunner(&RunEquationStatement);
  SetRegressionScalarReader(&ReadRegressionScalar);
  RegisterMatrixSubtype(Regression_Matrix_Node, &RunRegressionMatrix);
  return true;
}();

}  // namespace
