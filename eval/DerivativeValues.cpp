/*
 * Evaluates derivative trees to matrices. Running a VAL node first runs the derivative expression
 * for its tree, then sends that tree to the chain solver, the elapse-by-elapse calculation or the
 * ordinary matrix runner. The lagged and unit terms find their position in env.m_iLagOffset and
 * env.m_iCurrentElapse, so these must be set before such a term is run. Matrices created here are
 * handed to the environment as temporaries. Chains depend on a solver being registered before they
 * run.
 */
#include "eval/DerivativeValues.h"

#include <cmath>
#include <memory>

#include "eval/Deriv.h"
#include "eval/DerivativeMatrices.h"
#include "eval/MatrixExpress.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ScalarExpressions.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

RecursiveDerivativeSolver g_recursive = nullptr;

// Drops the fraction towards zero, so -2.7 becomes -2. NaN and values outside the 32-bit range
// give 0, because casting them would be undefined behaviour.
std::int32_t Truncated(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<std::int32_t>(std::trunc(v));
}

std::int32_t LagOf(CEnvironment& env, const ProgramNode* lag) {
  return lag ? Truncated(RunNode(env, const_cast<ProgramNode*>(lag)).value) : 0;
}

// A derivative root that is a chain of derivative equations.
bool IsChain(const ProgramNode* root) {
  // A root also counts as a chain when its child 3 holds an integer, whatever its subtype.
  return root->subtype == Derivative_Chain_Node || root->child3.kind() == NodeSlot::Kind::Integer;
}

// A derivative root whose value word holds the length of a dynamic
// derivative (function nodes keep an argument there instead).
ProgramNode* LengthOf(const ProgramNode* root) {
  switch (root->subtype) {
    case Spread_Matrix_Node:
    case Function2_Node:
    case Function3_Node:
    case Matrix_Function2_Node:
    case Matrix_Function3_Node: return nullptr;
    default: return root->value.node();
  }
}

// Makes a column of at least one row, even for an empty period. A fill of 0 writes nothing and
// relies on a new Matrix starting out as zeros.
RunValue NewColumnResult(CEnvironment& env, std::int32_t rows, const TimePeriod& period, double fill) {
  auto made = std::make_unique<Matrix>(rows > 0 ? rows : 1, 1);
  if (fill != 0.0)
    for (std::int32_t r = 0; r < made->rows(); ++r) made->data()[r] = fill;
  if (made->labels()) made->labels()->m_TimePeriod = period;
  RunValue result;
  result.SetTempMatrix(env.AddTempMatrix(std::move(made)));
  return result;
}

// The order of the tests matters: a chain goes to the solver even if it also carries a length, and
// a length takes precedence over a plain matrix run. A null root, or a scalar one without a
// length, leaves no matrix and raises the error. The tree is returned either way, so an outer
// derivative can still use it.
RunValue RunDerivativeValue(CEnvironment& env, ProgramNode* node) {
  const RunValue derivative = RunNode(env, node->child1.node());
  ProgramNode* root = derivative.resultNode;
  node->child4 = NodeSlot(root);
  RunValue result;
  if (root && IsChain(root)) {
    result = RunRecursiveDerivative(env, root);
  } else if (root && LengthOf(root)) {
    result = CalcDynamicDerivative(env, root, LengthOf(root));
  } else if (root && root->type == MatrixExpr_Type) {
    result = RunNode(env, root);
  }
  if (!result.GetMatrix()) RaiseError("Failed in creating matrix value.");
  result.resultNode = root;
  return result;
}

RunValue RunLaggedDerivative(CEnvironment& env, ProgramNode* node) {
  const ProgramNode* reference = node->child1.node();
  CVariable* variable = reference ? reference->child1.variable() : nullptr;
  Matrix* source = variable ? variable->GetMatrix() : nullptr;
  if (!source) {
    RaiseError("%s has no value.", variable ? variable->GetName().c_str() : "Deriv");
    return RunValue{};
  }
  // Columns count from 1 and elapse 0 is column 1. With offset 0, elapse 3 and lag -1 the column
  // is 0 + 3 - 1 + 1 = 3.
  const std::int32_t column = env.m_iLagOffset + env.m_iCurrentElapse + LagOf(env, node->child2.node()) + 1;
  const TimePeriod period = source->labels() ? source->labels()->m_TimePeriod : TimePeriod{};
  RunValue result = NewColumnResult(env, source->rows(), period, 0.0);
  // A column before the first one means a time before the start, where the derivative is 0, so the
  // zero column stays. One past the last column is an error, and the zeros are returned with it.
  if (column >= 1) {
    if (column > source->cols()) {
      RaiseError("Column #%d is not within the above matrix", column);
      return result;
    }
    // The data is stored column by column, so column 3 of a matrix with 10 rows starts at element
    // 20.
    const double* from = source->data() + static_cast<std::size_t>(column - 1) * source->rows();
    for (std::int32_t r = 0; r < source->rows(); ++r) result.GetMatrix()->data()[r] = from[r];
  }
  return result;
}

RunValue RunUnitDerivative(CEnvironment& env, ProgramNode* node) {
  // The unit derivative is a column of ones once the shift reaches 0, and of zeros before that.
  // With offset 0 and lag -2, elapse 1 gives shift -1 and zeros, while elapse 2 gives shift 0 and
  // ones.
  std::int32_t shift = env.m_iLagOffset + env.m_iCurrentElapse;
  if (node->subtype == Zero_If_Lag_Node) shift += LagOf(env, node->child2.node());
  const TimePeriod period = env.m_pHouse->m_tpCommon;
  return NewColumnResult(env, period.GetPointCount(), period, shift >= 0 ? 1.0 : 0.0);
}

// A scalar over the shape (and the row period) of a template expression.
RunValue RunSpread(CEnvironment& env, ProgramNode* node) {
  ProgramNode* scalar = node->child1.node();
  const RunValue shape = RunNode(env, node->child2.node());
  const RunValue inner = RunNode(env, scalar);
  // If the inner tree is a matrix after all, its value already has a shape and is returned
  // unchanged.
  if (scalar && scalar->type == MatrixExpr_Type) return inner;
  const Matrix* m = shape.GetMatrix();
  // A template without a matrix value falls back to a single element.
  auto made = std::make_unique<Matrix>(m ? m->rows() : 1, m ? m->cols() : 1);
  for (std::int32_t i = 0; i < made->element_count(); ++i) made->data()[i] = inner.value;
  if (m && m->labels() && made->labels()) made->labels()->m_TimePeriod = m->labels()->m_TimePeriod;
  RunValue result;
  result.SetTempMatrix(env.AddTempMatrix(std::move(made)));
  return result;
}

// Child 1 holds the engine as a plain record pointer. The null period means that the rows are not
// restricted, and a null matrix leaves the result empty.
RunValue RunGradientOrHessian(CEnvironment& env, ProgramNode* node) {
  CDeriv* engine = static_cast<CDeriv*>(node->child1.record());
  Matrix* m = node->subtype == Gradient_Matrix_Node ? MakeGradientMatrix(env, engine, nullptr)
                                                    : MakeHessianMatrix(env, engine, nullptr);
  RunValue result;
  if (m) result.SetTempMatrix(m);
  return result;
}

RunValue RunChain(CEnvironment& env, ProgramNode* node) { return RunRecursiveDerivative(env, node); }

// The scalar entry to the same solver; it differs from RunRecursiveDerivative in the error raised
// when no solver is registered.
RunValue RunScalarChain(CEnvironment& env, ProgramNode* node) {
  if (g_recursive) return g_recursive(env, node);
  RaiseError("missing code for run scalar node type %d", static_cast<int>(Derivative_Chain_Node));
  return RunValue{};
}

// Returns true so that the call can stand in the && chain below.
bool RegisterScalarChain() {
  SetRecursiveDerivativeRunner(&RunScalarChain);
  return true;
}

// The && chain stops at the first registration that returns false, and the subtypes after it would
// then have no runner.
const bool registered = RegisterScalarChain() && RegisterMatrixSubtype(Matrix_Derivative_Value_Node, &RunDerivativeValue) &&
                        RegisterMatrixSubtype(Lagged_Derivative_Node, &RunLaggedDerivative) &&
                        RegisterMatrixSubtype(Unit_Derivative_Node, &RunUnitDerivative) &&
                        RegisterMatrixSubtype(Zero_If_Lag_Node, &RunUnitDerivative) &&
                        RegisterMatrixSubtype(Spread_Matrix_Node, &RunSpread) &&
                        RegisterMatrixSubtype(Gradient_Matrix_Node, &RunGradientOrHessian) &&
                        RegisterMatrixSubtype(Hessian_Matrix_Node, &RunGradientOrHessian) &&
                        RegisterMatrixSubtype(Derivative_Chain_Node, &RunChain);

}  // namespace

// A later call replaces the earlier solver, and passing null brings back the run error for chains.
void RegisterRecursiveDerivativeSolver(RecursiveDerivativeSolver solver) { g_recursive = solver; }

RunValue RunRecursiveDerivative(CEnvironment& env, ProgramNode* chain) {
  (void)registered;
  if (g_recursive) return g_recursive(env, chain);
  RaiseError("missing code for matrix node type %d", static_cast<int>(Derivative_Chain_Node));
  return RunValue{};
}

// The return value 0 stands for no length, for a length of 0 and for a rejected one, so a caller
// can't tell them apart by it. 12 gives 12; -1, 2.5 and NaN raise the error. The upper bound
// excludes 2147483647 itself, so length + 1, the number of elapses from 0 to the length, still
// fits an int.
int RecursiveDerivativeLength(CEnvironment& env, ProgramNode* length) {
  if (!length) return 0;
  const double value = RunNode(env, length).value;
  // The elapses become matrix columns: a length past the int range is as
  // wrong as a fraction.
  if (!(value >= 0) || !FirstDecimalIsZero(value) || value >= 2147483647.0) {
    RaiseError("The length to calculate the recursive derivatives should be integer >= 0 (curr=%f)", value);
    return 0;
  }
  return static_cast<int>(value);
}
