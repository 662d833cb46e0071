// The parameters of a derivative engine, their values, and the gradient
// and Hessian trees and matrices.
#include <algorithm>
#include <cmath>
#include <memory>

#include "eval/Deriv.h"
#include "eval/DerivativeMatrices.h"
#include "eval/GeneratedColumns.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kScalar = ScalarExpr_Type;
constexpr std::int32_t kMatrix = MatrixExpr_Type;

bool IsExpression(const ProgramNode* n) { return n && (n->type == kScalar || n->type == kMatrix); }

// Children come before the node and the left one first, so m_arParams lists parameters in the
// order they are first met. That order fixes the entries of the gradient and the rows and columns
// of the Hessian.
void Collect(CDeriv& engine, ProgramNode* node) {
  if (!IsExpression(node)) return;
  Collect(engine, node->child1.node());
  Collect(engine, node->child2.node());
  // The further arguments of functions of two and three arguments.
  Collect(engine, node->value.node());
  Collect(engine, node->child3.node());

  const bool scalarParameter = node->type == kScalar && node->subtype == Param_Scalar_Name_Node;
  const bool matrixParameter = node->type == kMatrix && node->subtype == Param_Matrix_Name_Node;
  if (scalarParameter || matrixParameter) {
    const CVariable* variable = node->child1.variable();
    // Named parameters are the same when they share the variable. Indexed ones are left out of the
    // comparison because their child1 holds the index expression and not a variable.
    const bool known = std::any_of(engine.m_arParams.begin(), engine.m_arParams.end(), [&](const ProgramNode* p) {
      return p->child1.variable() == variable && p->subtype != Param_Index_Node;
    });
    if (known) engine.m_bParamMet = 1;
    else engine.m_arParams.push_back(node);
    return;
  }
  if (node->type == kScalar && node->subtype == Param_Index_Node) {
    const double index = RunNode(*engine.m_pEnv, node->child1.node()).value;
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(index >= 0) || !FirstDecimalIsZero(index)) {
      RaiseError("Param index (curr=%f) should be an integer >= 0", index);
      return;
    }
    const auto n = static_cast<std::int32_t>(index);
    // Indexed parameters are told apart by the value of the index, so Param(2) and Param(1+1) are
    // collected once.
    if (std::find(engine.m_arParamIndex.begin(), engine.m_arParamIndex.end(), n) == engine.m_arParamIndex.end()) {
      engine.m_arParams.push_back(node);
      engine.m_arParamIndex.push_back(n);
    }
    return;
  }
  if (node->subtype == Scalar_Name_Node || node->subtype == Matrix_Name_Node) {
    CVariable* variable = node->child1.variable();
    ProgramNode* definition = variable ? engine.m_pEnv->DefiningNode(variable) : nullptr;
    if (!definition) return;
    auto& visiting = engine.m_listVisiting;
    // The list holds the names whose definitions are being walked right now. Without it, a defined
    // through b and b through a would recurse forever. A name is removed after its walk and may be
    // walked again elsewhere; the duplicate tests above keep its parameters from being added
    // twice.
    if (std::find(visiting.begin(), visiting.end(), variable) != visiting.end()) return;
    visiting.push_back(variable);
    Collect(engine, definition->child2.node());
    visiting.erase(std::remove(visiting.begin(), visiting.end(), variable), visiting.end());
  }
}

// The index expression is run again at each call, so the result follows its current value. The
// node must be a Param_Index_Node.
std::int32_t ParamIndex(CDeriv& engine, const ProgramNode* parameter) {
  return static_cast<std::int32_t>(RunNode(*engine.m_pEnv, parameter->child1.node()).value);
}

// The number an entry stands for: a scalar tree's value, the sum of a
// matrix tree's elements (its rows inside the period when one is given and
// the matrix is dated), 0 for a missing entry.
double EntryValue(CEnvironment& env, ProgramNode* entry, const TimePeriod* period) {
  if (!entry) return 0.0;
  RunValue value = RunNode(env, entry);
  if (entry->type != kMatrix) return value.value;
  Matrix* m = value.GetMatrix();
  if (!m) return 0.0;
  std::int32_t first = 1;
  std::int32_t last = m->rows();
  const MatrixLabels* labels = m->labels();
  if (period && labels && labels->m_TimePeriod.frequency >= 1 && labels->m_TimePeriod.startYear >= 0) {
    const TimePeriod clipped = ClipTimePeriodToMatrix(*m, *period);
    // The index is one-based, as the r - 1 in the sum shows: a start at row 3 with 4 points gives
    // rows 3 to 6. The limits are then held inside the matrix, and a range left empty sums to 0.
    first = TimePointIndex(labels->m_TimePeriod, clipped);
    last = first + clipped.GetPointCount() - 1;
  }
  first = std::max(first, 1);
  last = std::min(last, m->rows());
  double sum = 0.0;
  const double* data = m->data();
  for (std::int32_t c = 0; c < m->cols(); ++c)
    for (std::int32_t r = first; r <= last; ++r) sum += data[static_cast<std::size_t>(c) * m->rows() + (r - 1)];
  return sum;
}

}  // namespace

// Has to run before the gradient or Hessian is asked for, as both loop over the list it fills. A
// second run adds no duplicates.
void CDeriv::CollectParameters() { Collect(*this, m_pRoot); }

void CDeriv::DeriveByEachParameter() {
  for (ProgramNode* parameter : m_arParams) {
    m_pParam = parameter;
    // Which definitions depend on a parameter, and what they derive to, is
    // worked out afresh for each one: the states left by the previous
    // parameter would take a definition that uses only this one for
    // independent of it.
    ClearPerParameterState();
    m_States.clear();
    // A null result is stored as well, so that entry n belongs to parameter n. DeriveNode is
    // called directly, so these trees are not simplified.
    m_arFirstDerivs.push_back(DeriveNode(m_pRoot, parameter));
  }
}

std::string CDeriv::GetParameterName(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= m_arParams.size()) return {};
  const ProgramNode* parameter = m_arParams[static_cast<std::size_t>(n)];
  if (parameter->subtype == Param_Index_Node) return "Param(" + std::to_string(ParamIndex(*this, parameter)) + ")";
  const CVariable* variable = parameter->child1.variable();
  return variable ? variable->GetName() : std::string();
}

// A position outside the list gives 0, the same as a parameter whose value is 0, so callers should
// stay within the size of m_arParams.
double CDeriv::GetParameterValue(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= m_arParams.size()) return 0.0;
  const ProgramNode* parameter = m_arParams[static_cast<std::size_t>(n)];
  switch (parameter->subtype) {
    case Param_Scalar_Name_Node: return parameter->child1.variable() ? parameter->child1.variable()->GetScalar() : 0.0;
    case Param_Index_Node: return m_pEnv->m_pHouse->GetParamValue(ParamIndex(*this, parameter));
    default: RaiseError("Matrix param value not available yet."); return 0.0;
  }
}

void CDeriv::SetParameterValue(int n, double value) {
  if (n < 0 || static_cast<std::size_t>(n) >= m_arParams.size()) return;
  const ProgramNode* parameter = m_arParams[static_cast<std::size_t>(n)];
  switch (parameter->subtype) {
    case Param_Scalar_Name_Node:
      if (CVariable* v = parameter->child1.variable()) v->SetScalar(value);
      break;
    case Param_Index_Node: m_pEnv->m_pHouse->SetParamValue(ParamIndex(*this, parameter), value); break;
    default: RaiseError("Setting matrix param value not available yet."); break;
  }
}

// The value read first serves only the indexed case; a named scalar is read again from its
// variable. An n outside the list changes nothing.
void CDeriv::AddToParameterValue(int n, double step) {
  const double value = GetParameterValue(n);
  if (n < 0 || static_cast<std::size_t>(n) >= m_arParams.size()) return;
  const ProgramNode* parameter = m_arParams[static_cast<std::size_t>(n)];
  switch (parameter->subtype) {
    case Param_Scalar_Name_Node:
      if (CVariable* v = parameter->child1.variable()) v->SetScalar(v->GetScalar() + step);
      break;
    case Param_Index_Node: m_pEnv->m_pHouse->SetParamValue(ParamIndex(*this, parameter), value + step); break;
    default: RaiseError("Adding matrix param value not available yet."); break;
  }
}

// The dependency states are not part of this. DeriveByEachParameter clears them itself, and
// CalcGradient and CalcHessian pass reset to Derive. The finished gradient and Hessian lists are
// kept too.
void CDeriv::ClearPerParameterState() {
  m_DependsMemo.clear();
  m_mapDerived.clear();
  m_listRecords.clear();
  m_listPending.clear();
  m_listInProgress.clear();
  m_listVisiting.clear();
}

ProgramNode* CDeriv::CalcGradient(ProgramNode* expression) {
  m_bSimultaneous = 0;
  if (m_arParams.empty() && !InRegressionStatement()) {
    RaiseError("Parameters not found");
    return nullptr;
  }
  if (!m_arGradient.empty()) {
    RaiseError("Gradient derivatives have already been calculated");
    return nullptr;
  }
  // The shape follows the root, even when the expression being derived is another node.
  const int matrix = m_pRoot && m_pRoot->type == kMatrix;
  for (ProgramNode* parameter : m_arParams) {
    m_pParam = parameter;
    ClearPerParameterState();
    // An independent parameter leaves a null entry, which keeps the positions aligned with
    // m_arParams and counts as 0 in EntryValue.
    m_arGradient.push_back(Derive(expression, parameter, matrix, 1));
  }
  ProgramNode* node = NewOwnedNode(expression);
  node->type = kMatrix;
  node->subtype = Gradient_Matrix_Node;
  // The node carries the engine and no numbers; MakeGradientMatrix evaluates the stored trees, so
  // the engine must outlive the node's use.
  node->child1 = NodeSlot::Record(this);
  m_pGradientNode = node;
  return node;
}

// CalcGradient must have run first, since each row derives one of its entries; with an empty
// gradient no entries are made and the node is still returned.
ProgramNode* CDeriv::CalcHessian() {
  m_bSimultaneous = 0;
  if (m_arParams.empty()) {
    RaiseError("Parameters not found");
    return nullptr;
  }
  if (!m_arHessian.empty()) {
    RaiseError("Hessian derivatives have already been calculated");
    return nullptr;
  }
  const int matrix = m_pRoot && m_pRoot->type == kMatrix;
  const std::size_t P = m_arParams.size();
  for (std::size_t i = 0; i < m_arGradient.size(); ++i)
    for (std::size_t j = 0; j < P; ++j) {
      ClearPerParameterState();
      // Entries are stored row by row, (i, j) at i * P + j. Below the diagonal the mirrored tree
      // is reused instead of derived again: with P = 3, entry (2, 0) takes index 0 * 3 + 2 = 2,
      // which row 0 has already filled. The size test keeps that lookup inside the list.
      if (j >= i || j * P + i >= m_arHessian.size()) {
        m_pParam = m_arParams[j];
        m_arHessian.push_back(m_arGradient[i] ? Derive(m_arGradient[i], m_arParams[j], matrix, 1) : nullptr);
      } else {
        m_arHessian.push_back(m_arHessian[j * P + i]);
      }
    }
  ProgramNode* node = NewOwnedNode(m_pRoot);
  node->type = kMatrix;
  node->subtype = Hessian_Matrix_Node;
  node->child1 = NodeSlot::Record(this);
  m_pHessianNode = node;
  return node;
}

Matrix* MakeGradientMatrix(CEnvironment& env, CDeriv* engine, const TimePeriod* period) {
  if (!engine) {
    RaiseError("Gradient has not been implemented");
    return nullptr;
  }
  const auto rows = static_cast<std::int32_t>(engine->m_arGradient.size());
  // At least one row is made, so an engine with no gradient entries still yields a 1 by 1 matrix.
  auto made = std::make_unique<Matrix>(std::max(rows, 1), 1);
  for (std::int32_t i = 0; i < rows; ++i)
    made->data()[i] = EntryValue(env, engine->m_arGradient[static_cast<std::size_t>(i)], period);
  return env.AddTempMatrix(std::move(made));
}

Matrix* MakeHessianMatrix(CEnvironment& env, CDeriv* engine, const TimePeriod* period) {
  if (!engine) {
    RaiseError("Hessien has not been implemented");
    return nullptr;
  }
  const std::size_t count = engine->m_arHessian.size();
  // The list holds P * P trees, so the side is its square root: 9 entries give 3.
  const auto n = static_cast<std::int32_t>(std::sqrt(static_cast<double>(count)));
  auto made = std::make_unique<Matrix>(std::max(n, 1), std::max(n, 1));
  double* data = made->data();
  const std::int32_t stride = std::max(n, 1);
  std::size_t k = 0;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j, ++k) {
      // Column-major storage: element (i, j) is data[j * n + i].
      if (j < i) data[j * stride + i] = data[i * stride + j];
      else data[j * stride + i] = EntryValue(env, engine->m_arHessian[k], period);
    }
  return env.AddTempMatrix(std::move(made));
}
