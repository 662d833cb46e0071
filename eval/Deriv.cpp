/*
 * Builds the expression tree of a derivative by one parameter. Derive starts DeriveRoot, and
 * DeriveNode then descends, asks DependsOnParam which operands matter and hands their derivatives
 * to ApplyRule. A name is followed into its defining statement, unless that definition leads back
 * to itself: then a reference to a derivative variable stands in and the statement is queued. The
 * queue is worked off afterwards, the derivative variables are linked into a chain, and the result
 * is simplified. Within the recursion a null tree stands for a zero derivative, so callers must
 * expect null.
 */
#include "eval/Deriv.h"

#include <algorithm>
#include <cstdio>

#include "eval/OperationSubtypes.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/KeyWords.h"
#include "lang/NodeKinds.h"
#include "matrix/TokenCodes.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr std::int32_t kScalar = ScalarExpr_Type;
constexpr std::int32_t kMatrix = MatrixExpr_Type;

bool IsExpression(const ProgramNode* n) { return n && (n->type == kScalar || n->type == kMatrix); }
// A parameter that is one indexed element counts as scalar too.
bool IsScalarParameter(const ProgramNode* p) {
  return p && (p->subtype == Param_Scalar_Name_Node || p->subtype == Param_Index_Node);
}
bool IsNameNode(const ProgramNode* n) {
  return n && (n->subtype == Scalar_Name_Node || n->subtype == Matrix_Name_Node);
}
template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
template <class T>
void Remove(std::vector<T>& list, const T& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void PollCancelUnlessFast() {
  if (Process().options.fastCalculation) return;
  if (Host().CheckCancel()) RaiseError("Calculation Cancelled...");
}

}  // namespace

CDeriv::CDeriv(CEnvironment* env) : m_pEnv(env) {
  m_bSimultaneous = Process().options.simultaneousDerivative ? 1 : 0;
  // Each engine takes its own number from the environment. The number goes into the names of its
  // derivative variables, which keeps two engines that derive the same expression from sharing
  // them.
  if (env) m_nSequence = ++env->m_nDerivSequence;
}

CDeriv::CDeriv(ProgramNode* root, CEnvironment* env) : CDeriv(env) {
  m_pRoot = root;
  m_pCurrent = root;
}

CDeriv::~CDeriv() = default;

// In gradient mode every node counts as a gradient step, whatever its subtype.
bool CDeriv::IsGradientStep(const ProgramNode* node) const {
  return m_bGradientMode || (node && (node->subtype == Gradient_Matrix_Node || node->subtype == Hessian_Matrix_Node));
}

ProgramNode* CDeriv::Derive(ProgramNode* node, ProgramNode* param, int matrix, int reset) {
  m_pParam = param;
  m_pCurrent = node;
  // The root stays the first node ever derived, while the current node changes with every call and
  // during the recursion.
  if (!m_pRoot) m_pRoot = node;
  const bool gradientStep = IsGradientStep(node);
  // Without a reset, the dependency states found by an earlier call are used again; the memo of
  // subtree answers is dropped in either case.
  if (reset) m_States.clear();
  m_DependsMemo.clear();

  m_pResult = DeriveRoot(node, param, matrix);
  std::size_t pending = ProcessPendingEquations();
  // The return value is the length of the queue. A further pass that leaves the length unchanged
  // shows that no derivation added another statement, and the results can be chained.
  for (std::size_t again = ProcessPendingEquations(); again != pending; again = ProcessPendingEquations())
    pending = again;

  // When the parameter was never met, the result is dropped before any chaining, and a caller that
  // asked for a matrix gets a spread zero below. A gradient step skips this test, because its
  // result is a node that carries a whole list of entries.
  if (!gradientStep && !m_bParamMet) {
    m_pResult = nullptr;
  } else {
    // The order matters: ChainDerivedVariables extends the chain that ChainRecords made, and the
    // lag stripping follows that chain into the trees of the derivative variables.
    if (!m_listPending.empty()) m_pResult = ChainRecords();
    if (m_bSimultaneous) m_pResult = ChainDerivedVariables();
    if (m_bDynamic && param && param->subtype == Param_Matrix_Name_Node) StripLaggedSelfRefs(m_pResult);
    Simplify(m_pResult);
    // Folding may return a new tree, which has not been simplified yet, so the simplification runs
    // a second time on it.
    if (ProgramNode* folded = FoldNode(m_pResult)) {
      m_pResult = folded;
      Simplify(m_pResult);
    }
    // The mark is written only into a node this engine made; a node that belongs to the program
    // must not be changed.
    if (m_bChained && m_pResult && OwnsNode(m_pResult)) m_pResult->child3 = NodeSlot::Integer(1);
    if (gradientStep) return m_pResult;
  }
  if (matrix) m_pResult = SpreadToRoot(m_pResult);
  return m_pResult;
}

// Gives the result the shape of the current node. A matrix passes through, a scalar is spread, and
// null becomes a constant 0 that is spread. Without a current node the result comes back
// unchanged, possibly null.
ProgramNode* CDeriv::SpreadToRoot(ProgramNode* result) {
  if (result && result->type == kMatrix) return result;
  if (!m_pCurrent) return result;
  if (!result) result = MakeConstant(0.0, m_pCurrent);
  return MakeSpread(result, m_pCurrent);
}

ProgramNode* CDeriv::DeriveRoot(ProgramNode* node, ProgramNode* param, int matrix) {
  if (!node) return matrix ? SpreadToRoot(nullptr) : nullptr;
  if (IsNameNode(node)) {
    const CVariable* v = node->child1.variable();
    Host().SetStatusText(std::string("Getting derivatives of ") + (v ? v->GetName() : std::string()));
  }
  PollCancelUnlessFast();
  m_pCurrent = node;
  m_pParam = param;

  if (IsGradientStep(node)) {
    // The node stands for another engine's gradient: derive each entry.
    CDeriv* other = static_cast<CDeriv*>(node->child1.record());
    if (other) {
      for (ProgramNode* entry : other->m_arGradient) {
        m_pCurrent = entry;
        // A null entry is stored as well, so that position k here still belongs to position k of
        // the other engine's gradient.
        m_arGradient.push_back(DeriveNode(entry, param));
      }
    }
    const std::int32_t subtype = m_pRoot ? m_pRoot->subtype : node->subtype;
    ProgramNode* made = NewOwnedNode(node);
    made->type = kMatrix;
    made->subtype = subtype;
    // The made node carries this engine in the slot from which the other engine was read above, so
    // a further derivation of this node finds the entries just collected.
    made->child1 = NodeSlot::Record(this);
    made->child2 = node->child2;
    return made;
  }

  ProgramNode* d = nullptr;
  // A matrix node is derived only when the caller asks for a matrix result or the node is itself a
  // scalar derivative; otherwise the answer is null.
  if (matrix || node->type == kScalar || node->subtype == Scalar_Derivative_Node) d = DeriveNode(node, param);
  return matrix ? SpreadToRoot(d) : d;
}

// --- parameters and operands ----------------------------------------------

bool CDeriv::IsParameter(const ProgramNode* node, const ProgramNode* param) const {
  if (!node || !param) return false;
  const CVariable* variable = node->child1.variable();
  const CVariable* wanted = param->child1.variable();
  // The same variable object is required, not just the same name. A parameter that is an indexed
  // element is refused below and compared by SameParamIndex instead.
  if (!variable || variable != wanted) return false;
  switch (node->subtype) {
    case Scalar_Name_Node:
    case Param_Scalar_Name_Node:
    case Matrix_Name_Node:
    case Param_Matrix_Name_Node: return param->subtype != Param_Index_Node;
    default: return false;
  }
}

bool CDeriv::SameParamIndex(const ProgramNode* node, const ProgramNode* param) {
  if (!node || !param || node->subtype != Param_Index_Node || param->subtype != Param_Index_Node) return false;
  // Both index expressions are evaluated now and compared by value, so 1 + 1 matches 2. The answer
  // reflects the values at the time of the derivation, not those at a later run.
  const double a = RunNode(*m_pEnv, node->child1.node()).value;
  const double b = RunNode(*m_pEnv, param->child1.node()).value;
  return a == b;
}

void CDeriv::Operands(const ProgramNode* node, ProgramNode*& left, ProgramNode*& right) const {
  // A function of two arguments keeps them in the second child and the value slot. For a function
  // of three arguments only the first one arrives here, as the right operand, so callers look at
  // the value slot and the third child themselves.
  if (node->subtype == Function2_Node || node->subtype == Matrix_Function2_Node) {
    left = node->child2.node();
    right = node->value.node();
  } else {
    left = node->child1.node();
    right = node->child2.node();
  }
}

CVariable* CDeriv::DefinedVariable(const ProgramNode* name) const {
  if (!name) return nullptr;
  CVariable* v = name->child1.variable();
  if (!v) return nullptr;
  // The node's subtype must agree with the variable's kind, and a variable without a defining
  // statement is treated as a constant by the callers.
  const bool scalar = name->subtype == Scalar_Name_Node &&
                      (v->m_nKind == tok::SCALAR_NAME || v->m_nKind == tok::PARAM_SCALAR_NAME);
  const bool matrix = name->subtype == Matrix_Name_Node &&
                      (v->m_nKind == tok::MATRIX_NAME || v->m_nKind == tok::PARAM_MATRIX_NAME);
  if (!scalar && !matrix) return nullptr;
  return DefinitionOf(v) ? v : nullptr;
}

ProgramNode* CDeriv::DefinitionOf(const CVariable* variable) const {
  return m_pEnv && variable ? m_pEnv->DefiningNode(variable) : nullptr;
}

CVariable* CDeriv::CurrentVariable() const {
  const ProgramNode* c = m_pCurrent;
  if (!c) return nullptr;
  if (IsNameNode(c) || c->subtype == Param_Matrix_Name_Node) return c->child1.variable();
  if (c->type == MatrixAssign_Type && (c->subtype == Matrix_Assign_Node || c->subtype == Matrix_Assign_With_Lag_Node))
    return c->child1.variable();
  return nullptr;
}

bool CDeriv::DependsOnParam(ProgramNode*& operand, ProgramNode* param, bool& cycle) {
  // The derivation asks this of every operand on its way down, so a
  // left-deep sum of N terms would walk its subtrees again at every level
  // (N^2 a parameter, N^3 a gradient). The answer for a subtree of the
  // program's own nodes that meets no defined name and no nested
  // derivative depends only on the subtree and the parameter: it is kept
  // for the rest of the parameter's derivation.
  if (param != m_pMemoParam) {
    m_DependsMemo.clear();
    m_pMemoParam = param;
  }
  // Only nodes of the program are kept, so a kept answer needs no check.
  if (const auto kept = m_DependsMemo.find(operand); kept != m_DependsMemo.end()) return kept->second;
  // The operand is passed by reference and may be replaced during the walk, so the pointer that
  // was asked about is remembered. In A + B, where B is a defined name, the counter rises while B
  // is walked: neither B nor the sum is kept, but the answer for A is.
  ProgramNode* const asked = operand;
  const std::size_t impureBefore = m_nImpureWalks;
  const bool depends = WalkDependsOnParam(operand, param, cycle);
  if (asked && operand == asked && m_nImpureWalks == impureBefore && !OwnsNode(asked))
    m_DependsMemo.emplace(asked, depends);
  return depends;
}

bool CDeriv::WalkDependsOnParam(ProgramNode*& operand, ProgramNode* param, bool& cycle) {
  PollCancelUnlessFast();
  if (operand && (operand->type == Derivative_Type ||
                  (operand->type == kMatrix && operand->subtype == Matrix_Derivative_Value_Node) ||
                  (operand->type == kScalar && operand->subtype == Scalar_Derivative_Value_Node))) {
    // A nested derivative stands for its tree, which is derived again.
    ++m_nImpureWalks;
    // The replacement reaches the caller's own pointer, so DeriveNode goes on to derive the
    // evaluated tree and not the nested derivative node.
    operand = RunNode(*m_pEnv, operand).resultNode;
  }
  if (!IsExpression(operand)) return false;
  // By a matrix parameter, a lagged matrix counts as independent unless the derivation is dynamic,
  // and nothing beneath the lag is searched.
  if (operand->subtype == Matrix_Lag_Node && param && param->subtype == Param_Matrix_Name_Node && !m_bDynamic)
    return false;

  ProgramNode* left = nullptr;
  ProgramNode* right = nullptr;
  Operands(operand, left, right);
  if (DependsOnParam(left, param, cycle) || DependsOnParam(right, param, cycle)) return true;
  if (operand->subtype == Function3_Node || operand->subtype == Matrix_Function3_Node) {
    ProgramNode* second = operand->value.node();
    ProgramNode* third = operand->child3.node();
    if (DependsOnParam(second, param, cycle) || DependsOnParam(third, param, cycle)) return true;
  }

  if (IsParameter(operand, param) || SameParamIndex(operand, param)) return true;
  if (CVariable* variable = DefinedVariable(operand)) {
    // The answer follows the definitions' states, which change as they
    // are worked out: not kept.
    ++m_nImpureWalks;
    return DefinedNameDepends(variable, cycle);
  }
  return false;
}

bool CDeriv::DefinedNameDepends(CVariable* variable, bool& cycle) {
  if (variable == CurrentVariable()) return true;
  DependencyState& state = StateOf(variable);
  // The variable's own definition is being derived further up the stack. Marking it recursive
  // makes DeriveName return a reference instead of descending into the same definition without
  // end.
  if (Contains(m_listInProgress, variable)) {
    state = DependencyState::Recursive;
    return true;
  }
  if (state != DependencyState::Unset)
    return state == DependencyState::Depends || state == DependencyState::Recursive;
  // The walk came back to a variable whose state is still being worked out. Besides the mark on
  // this variable, the flag tells the innermost ComputeState that its definition closes a loop.
  if (Contains(m_listVisiting, variable)) {
    state = DependencyState::Recursive;
    cycle = true;
    return true;
  }
  ComputeState(variable, cycle);
  // The state is looked up again because ComputeState has set it, possibly along with the states
  // of other variables.
  const DependencyState now = StateOf(variable);
  return now == DependencyState::Depends || now == DependencyState::Recursive;
}

void CDeriv::ComputeState(CVariable* variable, bool& cycle) {
  ProgramNode* definition = DefinitionOf(variable);
  ProgramNode* rhs = definition ? definition->child2.node() : nullptr;
  m_listVisiting.push_back(variable);
  const bool depends = DependsOnParam(rhs, m_pParam, cycle);
  // The flag is cleared here, so it marks only the definition that closes the loop. For X using Y,
  // Y using Z and Z using X, a walk from X makes X and Z recursive, while Y becomes merely
  // dependent.
  if (cycle) {
    StateOf(variable) = DependencyState::Recursive;
    cycle = false;
  }
  Remove(m_listVisiting, variable);
  DependencyState& state = StateOf(variable);
  // A state set during the walk stands: a variable already found recursive must not be lowered to
  // dependent.
  if (state == DependencyState::Unset) state = depends ? DependencyState::Depends : DependencyState::Independent;
}

// --- the recursive derivation ------------------------------------------------

ProgramNode* CDeriv::DeriveNode(ProgramNode* node, ProgramNode* param) {
  // Spreads and parentheses do not alter the derivative, so they are peeled off before the rules
  // look at the subtype.
  while (node && (node->subtype == Spread_Matrix_Node || node->subtype == Matrix_Paren_Node ||
                  node->subtype == Scalar_Paren_Node) &&
         IsExpression(node))
    node = node->child1.node();
  if (!IsExpression(node)) return nullptr;

  if (IsParameter(node, param)) {
    m_bParamMet = 1;
    // A matrix occurrence gets a unit node when the parameter is scalar or the derivation is
    // dynamic. In the remaining cases the derivative is the constant 1.
    if (node->type == kMatrix && (m_bDynamic || IsScalarParameter(param))) {
      ProgramNode* unit = NewOwnedNode(node);
      unit->type = kMatrix;
      unit->subtype = Unit_Derivative_Node;
      return unit;
    }
    return MakeConstant(1.0, node);
  }
  if (SameParamIndex(node, param)) {
    m_bParamMet = 1;
    return MakeConstant(1.0, node);
  }
  if (IsNameNode(node)) return DeriveName(node, param);

  ProgramNode* left = nullptr;
  ProgramNode* right = nullptr;
  Operands(node, left, right);
  // The flag's value is not read here; what the walks learn about loops stays in the dependency
  // states, which DeriveName consults.
  bool cycle = false;
  // An operand that does not depend on the parameter is not derived at all. For 3 * P the left
  // derivative is null and the right one is 1, and ApplyRule receives both in that form.
  ProgramNode* dL = DependsOnParam(left, param, cycle) ? DeriveNode(left, param) : nullptr;
  ProgramNode* dR = DependsOnParam(right, param, cycle) ? DeriveNode(right, param) : nullptr;
  if (node->subtype == Function3_Node || node->subtype == Matrix_Function3_Node) {
    // No function of three arguments has a derivative rule; a dependence
    // through its second or third argument must not pass as zero.
    ProgramNode* second = node->value.node();
    ProgramNode* third = node->child3.node();
    if (DependsOnParam(second, param, cycle) || DependsOnParam(third, param, cycle)) {
      const CVariable* f = node->child1.variable();
      RaiseError("Derivative of function %s( ) has not been defined yet", f ? f->GetName().c_str() : "?");
      return nullptr;
    }
  }
  if (!dL && !dR) return nullptr;
  return ApplyRule(node, dL, dR);
}

ProgramNode* CDeriv::DeriveName(ProgramNode* name, ProgramNode* param) {
  CVariable* variable = name->child1.variable();
  // The variable being derived appears again inside its own expression. A reference to its
  // derivative ends the recursion there; the test on the node itself lets the starting name
  // through to its definition.
  if (name != m_pCurrent && variable && variable == CurrentVariable())
    return MakeDerivativeRef(variable, name, param);
  if (!DefinedVariable(name)) return nullptr;

  if (StateOf(variable) == DependencyState::Recursive) {
    ProgramNode* statement = DefinitionOf(variable);
    if (!Contains(m_listPending, statement)) m_listPending.push_back(statement);
    return MakeDerivativeRef(variable, name, param);
  }
  if (StateOf(variable) == DependencyState::Unset) {
    bool cycle = false;
    ComputeState(variable, cycle);
  }
  switch (StateOf(variable)) {
    case DependencyState::Depends: {
      // The entry must stay on the list exactly as long as the definition is derived, because
      // DefinedNameDepends uses it to recognise a return to this variable.
      m_listInProgress.push_back(variable);
      ProgramNode* d = DeriveDefinition(variable, name, param);
      Remove(m_listInProgress, variable);
      return d;
    }
    // Reached only when ComputeState has just found the loop; a variable already known to be
    // recursive has left the function above.
    case DependencyState::Recursive:
      return name == m_pCurrent ? nullptr : MakeDerivativeRef(variable, name, param);
    default: return nullptr;
  }
}

ProgramNode* CDeriv::FindDerived(const CVariable* variable) const {
  for (const auto& [v, d] : m_mapDerived)
    if (v == variable) return d;
  return nullptr;
}

ProgramNode* CDeriv::DeriveDefinition(CVariable* variable, ProgramNode* name, ProgramNode* param) {
  // A definition used several times is derived once, and later uses share the same tree or
  // reference.
  if (ProgramNode* known = FindDerived(variable)) return known;
  ProgramNode* definition = DefinitionOf(variable);
  ProgramNode* d = DeriveNode(definition ? definition->child2.node() : nullptr, param);
  // The derivative of the current variable is returned directly and not recorded, so the map holds
  // the other variables met on the way.
  if (name == m_pCurrent || variable == CurrentVariable()) return d;
  // In simultaneous mode the tree is stored with a derivative variable, and the expression holds
  // only a reference to it. Otherwise the tree itself is placed in the expression.
  if (m_bSimultaneous) {
    CVariable* derivative = GetDerivativeVariable(name, param);
    derivative->m_pDerivModelExpression = d;
    ProgramNode* reference = ReferenceNode(name, derivative);
    m_mapDerived.emplace_back(variable, reference);
    return reference;
  }
  m_mapDerived.emplace_back(variable, d);
  return d;
}

ProgramNode* CDeriv::ReferenceNode(ProgramNode* name, CVariable* derivative) {
  ProgramNode* reference = NewOwnedNode(name);
  reference->type = name->type;
  reference->subtype = name->type == kMatrix ? Matrix_Derivative_Name_Node : Scalar_Derivative_Name_Node;
  // The original name is kept in the value slot, from which StripLaggedSelfRefs later learns which
  // variable the reference belongs to.
  reference->value = NodeSlot(name);
  reference->child1 = NodeSlot(derivative);
  return reference;
}

ProgramNode* CDeriv::MakeDerivativeRef(CVariable* variable, ProgramNode* name, ProgramNode* param) {
  CVariable* derivative = GetDerivativeVariable(name, param);
  ProgramNode* statement = DefinitionOf(variable);
  // The statement is queued only if its derivative has no expression yet and is not already
  // waiting; the root is left out because Derive works it out itself.
  if (!derivative->m_pDerivModelExpression && name != m_pRoot && statement && !Contains(m_listPending, statement))
    m_listPending.push_back(statement);
  return ReferenceNode(name, derivative);
}

CVariable* CDeriv::GetDerivativeVariable(const ProgramNode* node, const ProgramNode* param) {
  std::string middle = "F(x)";
  bool matrix = node && node->type == kMatrix;
  if (node) {
    const bool named = node->subtype == Matrix_Name_Node || node->subtype == Param_Matrix_Name_Node ||
                       node->subtype == Scalar_Name_Node ||
                       (node->type == MatrixAssign_Type &&
                        (node->subtype == Matrix_Assign_Node || node->subtype == Matrix_Assign_With_Lag_Node));
    if (named && node->child1.variable()) middle = node->child1.variable()->GetName();
    if (node->type == MatrixAssign_Type) matrix = true;
  }
  // The name is the key. With number 3, a node named Y and a parameter whose text is P, it is
  // Deriv[3](Y On P). A name node and the assignment of the same variable give the same text,
  // which is how a queued statement finds the variable that earlier references point to.
  const std::string name = "Deriv[" + std::to_string(m_nSequence) + "](" + middle + " On " +
                           m_pEnv->ExpressionToText(param) + ")";
  CSymbolHouse* house = m_pEnv->m_pHouse.get();
  CVariable* variable = house->GetVariable(name);
  if (!variable) variable = house->CreateVariable(name, matrix ? tok::MATRIX_NAME : tok::SCALAR_NAME);
  variable->m_bFresh = 0;
  variable->m_bDerivative = 1;
  return variable;
}

void CDeriv::RegisterRootDerivative(ProgramNode* root, ProgramNode* param, ProgramNode* d) {
  CVariable* derivative = GetDerivativeVariable(root, param);
  // An expression that is already present is kept, so registering the root twice does no harm.
  if (!derivative->m_pDerivModelExpression) derivative->m_pDerivModelExpression = d;
  m_bRootRegistered = 1;
}

std::size_t CDeriv::ProcessPendingEquations() {
  if (m_listPending.empty()) return 0;
  // The root is recorded before any queued statement, which puts it at the far end of the chain
  // built by ChainRecords.
  if (!m_bRootRegistered) {
    RegisterRootDerivative(m_pRoot, m_pParam, m_pResult);
    CVariable* root = GetDerivativeVariable(m_pRoot, m_pParam);
    if (!Contains(m_listRecords, root)) m_listRecords.push_back(root);
  }
  // Deriving a pending definition may queue further ones: walk by index.
  for (std::size_t i = 0; i < m_listPending.size(); ++i) {
    ProgramNode* statement = m_listPending[i];
    CVariable* derivative = GetDerivativeVariable(statement, m_pParam);
    // Statements finished by an earlier pass are skipped, so repeated passes cost little and do
    // not replace trees already in use.
    if (derivative->m_pDerivModelExpression) continue;
    ProgramNode* rhs = statement->child2.node();
    // DeriveRoot makes the right-hand side the current node, so the previous one is put back for
    // the shaping of the final result.
    ProgramNode* saved = m_pCurrent;
    derivative->m_pDerivModelExpression = DeriveRoot(rhs, m_pParam, rhs && rhs->type == kMatrix);
    m_pCurrent = saved;
    if (!Contains(m_listRecords, derivative)) m_listRecords.push_back(derivative);
  }
  return m_listPending.size();
}

ProgramNode* CDeriv::ChainRecords() {
  ProgramNode* chain = nullptr;
  // Each element points to the one before it, and the last becomes the head: records R, A and B
  // give B, then A, then R. A record without an expression is left out.
  for (CVariable* derivative : m_listRecords) {
    ProgramNode* expression = derivative->m_pDerivModelExpression;
    if (!expression) continue;
    ProgramNode* element = NewOwnedNode(expression);
    element->type = expression->type;
    element->subtype = Derivative_Chain_Node;
    element->child1 = NodeSlot(chain);
    element->child2 = NodeSlot(derivative);
    chain = element;
    m_bChained = 1;
  }
  return chain ? chain : m_pResult;
}

ProgramNode* CDeriv::ChainDerivedVariables() {
  // Continues the chain made from the records, if there is one. Otherwise the root's element is
  // created first, and only once another variable needs a place, so a result without such
  // variables stays a plain tree.
  ProgramNode* chain = m_bChained ? m_pResult : nullptr;
  const CVariable* rootVariable = m_pRoot ? m_pRoot->child1.variable() : nullptr;
  for (const auto& [variable, reference] : m_mapDerived) {
    if (variable == rootVariable || !reference) continue;
    CVariable* derivative = reference->child1.variable();
    if (!derivative) continue;
    if (!chain) {
      RegisterRootDerivative(m_pRoot, m_pParam, m_pResult);
      CVariable* root = GetDerivativeVariable(m_pRoot, m_pParam);
      ProgramNode* first = NewOwnedNode(m_pRoot);
      const ProgramNode* rootTree = root->m_pDerivModelExpression;
      first->type = rootTree ? rootTree->type : m_pRoot->type;
      first->subtype = Derivative_Chain_Node;
      first->child2 = NodeSlot(root);
      chain = first;
    }
    ProgramNode* element = NewOwnedNode(reference);
    const ProgramNode* tree = derivative->m_pDerivModelExpression;
    element->type = tree ? tree->type : reference->type;
    element->subtype = Derivative_Chain_Node;
    element->child1 = NodeSlot(chain);
    element->child2 = NodeSlot(derivative);
    chain = element;
    m_bChained = 1;
  }
  return chain ? chain : m_pResult;
}

// --- dynamic derivation by a matrix parameter ----------------------------------

bool CDeriv::StripLagNear(ProgramNode* node, const CVariable* variable) {
  // Only nodes made by this engine are changed, since a program node may be used elsewhere.
  if (!node || !OwnsNode(node)) return false;
  const CVariable* parameter = m_pParam ? m_pParam->child1.variable() : nullptr;
  auto bareName = [&](NodeSlot& slot) {
    ProgramNode* lag = slot.node();
    if (!lag || lag->subtype != Matrix_Lag_Node) return false;
    ProgramNode* name = lag->child1.node();
    if (!name || name->subtype != Matrix_Name_Node) return false;
    const CVariable* v = name->child1.variable();
    // The lag is removed only from the parameter itself or from the variable behind the lagged
    // reference; lags of other series stay.
    if (v != parameter && (!variable || v != variable)) return false;
    // The slot is pointed at the name beneath the lag. The lag node is left intact, as it may
    // belong to the program.
    slot = NodeSlot(name);
    return true;
  };
  if (node->child1.node() && node->child2.node()) {
    if (bareName(node->child1) || bareName(node->child2)) return true;
  }
  // The search stops at the first lag it removes, so one call strips at most one.
  return StripLagNear(node->child1.node(), variable) || StripLagNear(node->child2.node(), variable);
}

void CDeriv::StripLaggedSelfRefs(ProgramNode* node) {
  if (!node || !OwnsNode(node)) return;
  // A chain element is not an operation: the walk follows the earlier elements through the first
  // slot and enters the tree stored with each derivative variable.
  if (node->subtype == Derivative_Chain_Node) {
    StripLaggedSelfRefs(node->child1.node());
    if (CVariable* derivative = node->child2.variable()) StripLaggedSelfRefs(derivative->m_pDerivModelExpression);
    return;
  }
  // The operands are treated first, so an inner product is settled before the node above it is
  // examined.
  StripLaggedSelfRefs(node->child1.node());
  StripLaggedSelfRefs(node->child2.node());
  for (const NodeSlot* slot : {&node->child1, &node->child2}) {
    const ProgramNode* operand = slot->node();
    if (!operand) continue;
    const ProgramNode* inner = operand->child1.node();
    const bool laggedReference = operand->subtype == Lagged_Derivative_Node && inner &&
                                 inner->subtype == Matrix_Derivative_Name_Node;
    // A lagged unit has no name behind it, so the call below gets a null variable and looks only
    // for lags of the parameter.
    const bool laggedUnit = operand->subtype == Zero_If_Lag_Node && !inner;
    if (!laggedReference && !laggedUnit) continue;
    const ProgramNode* behind = laggedReference ? inner->value.node() : nullptr;
    StripLagNear(node, behind ? behind->child1.variable() : nullptr);
    // The first operand that qualifies settles the node; the second is then not examined.
    return;
  }
}
