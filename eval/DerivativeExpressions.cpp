/*
 * Turns derivative nodes into derivative trees, which are returned as nodes for other code to
 * evaluate or print. The first successful run of a node collects the parameters, creates a CDeriv
 * engine and records it in child 4. Later runs find that engine and return its stored tree, so the
 * parameter list and its indexes have no further effect once the engine exists. Derivative
 * variables need no engine: their tree is read from the variable. MAXIMIZE writes text instead of
 * returning a tree.
 */
#include "eval/DerivativeExpressions.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "eval/Deriv.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/OutputLines.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

// A derivative node keeps its engine, built at the first run, in child 4.
CDeriv* EngineOf(const ProgramNode* node) { return static_cast<CDeriv*>(node->child4.record()); }

// The environment owns the engine and the node holds a plain pointer to it. The pointer is set
// before anything is derived, so from here on the node counts as built, even if the derivation
// then yields no tree.
CDeriv* NewEngine(CEnvironment& env, ProgramNode* node) {
  CDeriv* engine = env.KeepDerivEngine(std::make_unique<CDeriv>(&env));
  node->child4 = NodeSlot::Record(engine);
  return engine;
}

bool IsValueNode(const ProgramNode* n) {
  return n && ((n->type == MatrixExpr_Type && n->subtype == Matrix_Derivative_Value_Node) ||
               (n->type == ScalarExpr_Type && n->subtype == Scalar_Derivative_Value_Node));
}

// Listed Param(n) parameters take the indexes a collection accepts.
bool ListedIndexesAreValid(CEnvironment& env, const std::vector<ProgramNode*>& params) {
  for (ProgramNode* parameter : params) {
    if (parameter->subtype != Param_Index_Node) continue;
    const double index = RunNode(env, parameter->child1.node()).value;
    // Written as a negated comparison so that NaN is rejected too; index < 0 would let it through.
    // 2 passes, while -1 and 2.5 raise the error.
    if (!(index >= 0) || !FirstDecimalIsZero(index)) {
      RaiseError("Param index (curr=%f) should be an integer >= 0", index);
      return false;
    }
  }
  return true;
}

}  // namespace

// Running a VAL node yields both its derivative tree and its matrix, so deriving the VAL of a
// first derivative gives the second. Any other expression is handed back without being run, and
// its value stays empty.
RunValue GetDerivativeTarget(CEnvironment& env, ProgramNode* expression) {
  if (IsValueNode(expression)) return RunNode(env, expression);
  RunValue target;
  target.resultNode = expression;
  return target;
}

// The list is linked backwards: child 1 leads to the earlier entries and child 2 holds the
// parameter. Recursing before the push restores source order, so for a, b, c the walk starts at c
// and pushes a, b, c.
void CollectDerivativeParams(const ProgramNode* list, std::vector<ProgramNode*>& params) {
  if (!list || list->type != Derivative_Type) return;
  CollectDerivativeParams(list->child1.node(), params);
  if (list->subtype == Derivative_Scalar_Variable_Node || list->subtype == Derivative_Param_Index_Node ||
      list->subtype == Derivative_Variable_Matrix_Node) {
    if (ProgramNode* parameter = list->child2.node()) params.push_back(parameter);
  }
}

// The target is fetched on each run, even when the engine exists, because its matrix is passed on
// with the stored tree. With an empty parameter list the result is the target tree itself.
RunValue DeriveExpression(CEnvironment& env, ProgramNode* node, int dynamic) {
  const RunValue target = GetDerivativeTarget(env, node->child1.node());
  ProgramNode* tree = target.resultNode;
  const int matrix = tree && tree->type == MatrixExpr_Type;
  CDeriv* engine = EngineOf(node);
  if (!engine) {
    std::vector<ProgramNode*> params;
    CollectDerivativeParams(node->child2.node(), params);
    // Checked before the engine is created: after a bad index child 4 is still empty, so the next
    // run checks and builds again.
    if (!ListedIndexesAreValid(env, params)) return RunValue{};
    engine = NewEngine(env, node);
    engine->m_bDynamic = dynamic;
    // Each parameter derives the previous result: Deriv(f | a, b) is the
    // derivative by a, then by b.
    ProgramNode* result = tree;
    for (ProgramNode* parameter : params) {
      // One engine serves all the parameters, so what it gathered for the previous one must be
      // cleared before the next pass.
      engine->ClearPerParameterState();
      result = engine->Derive(result, parameter, matrix, 1);
    }
    engine->m_pResult = result;
  }
  RunValue value;
  value.resultNode = engine->m_pResult;
  if (matrix) value.SetMatrix(target.GetMatrix());
  env.m_pDeriv = nullptr;
  return value;
}

// An existing engine answers at once, even if its gradient is null; the gradient is not calculated
// a second time.
ProgramNode* GetGradientNode(CEnvironment& env, ProgramNode* node) {
  CDeriv* engine = EngineOf(node);
  if (engine) return engine->m_pGradientNode;
  std::vector<ProgramNode*> params;
  CollectDerivativeParams(node->child2.node(), params);
  if (!ListedIndexesAreValid(env, params)) return nullptr;
  engine = NewEngine(env, node);
  ProgramNode* tree = GetDerivativeTarget(env, node->child1.node()).resultNode;
  engine->m_pRoot = tree;
  engine->m_pCurrent = tree;
  engine->m_arParams = params;
  engine->CalcGradient(tree);
  env.m_pDeriv = nullptr;
  return engine->m_pGradientNode;
}

ProgramNode* GetHessianNode(CEnvironment& env, ProgramNode* node) {
  CDeriv* engine = EngineOf(node);
  if (engine && engine->m_pHessianNode) return engine->m_pHessianNode;
  // The Hessian is built from the gradient, so that comes first. The call may also have created
  // the engine, which is why it is read again from the node afterwards.
  GetGradientNode(env, node);
  engine = EngineOf(node);
  if (!engine || !engine->m_pGradientNode) return nullptr;
  return engine->CalcHessian();
}

void ReportMaximize(CEnvironment& env, ProgramNode* node) {
  ProgramNode* f = node->child1.node();
  CDeriv* engine = EngineOf(node);
  if (!engine) {
    engine = NewEngine(env, node);
    engine->m_pRoot = f;
    engine->m_pCurrent = f;
    // MAXIMIZE takes its parameters from the engine's own collection over f, not from a parameter
    // list as the other nodes do.
    engine->CollectParameters();
    engine->CalcGradient(f);
    env.m_pDeriv = nullptr;
  }
  // Without a gradient nothing is written, not even the value of f.
  if (!engine->m_pGradientNode) return;
  OutputText(env, env.ExpressionToText(engine->m_pGradientNode));
  // Nothing is searched for a maximum: the report gives the gradient and
  // the value of the expression at the current parameter values.
  const double value = RunNode(env, f).value;
  char number[64];
  std::snprintf(number, sizeof number, "%f", value);
  OutputText(env, "\r\n" + env.GetNodeSourceText(f) + "=" + number + "\r\n");
}

RunValue RunDerivativeExpress(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  if (!node) return result;
  switch (node->subtype) {
    case Matrix_Derivative_Variable_Node: {
      const CVariable* v = node->child1.variable();
      if (v) {
        result.resultNode = v->m_pDerivModelExpression;
        result.SetMatrix(v->GetMatrix());
      }
      break;
    }
    case Scalar_Derivative_Variable_Node: {
      const CVariable* v = node->child1.variable();
      if (v) {
        result.resultNode = v->m_pDerivModelExpression;
        result.value = v->GetScalar();
      }
      break;
    }
    case Matrix_Derivative_Node: {
      ProgramNode* length = node->value.node();
      result = DeriveExpression(env, node, length ? 1 : 0);
      ProgramNode* root = result.resultNode;
      if (!root || root->type == ScalarExpr_Type) {
        RaiseError("cb should not come here now! info matrix not found to change scalar to matrix for derivation");
        break;
      }
      // The matrix value reads the length of a dynamic derivative here.
      if (EngineOf(node) && EngineOf(node)->OwnsNode(root)) root->value = NodeSlot(length);
      break;
    }
    case Scalar_Derivative_Node:
      result = DeriveExpression(env, node, 0);
      // A null tree passes here without a message; the error concerns a tree of the wrong type.
      if (result.resultNode && result.resultNode->type != ScalarExpr_Type)
        RaiseError("Derivative on a scalar become a matrix or other value.");
      break;
    case Matrix_Hessian_Node:
    case Scalar_Hessian_Node: result.resultNode = GetHessianNode(env, node); break;
    case Matrix_Gradient_Node:
    case Scalar_Gradient_Node: result.resultNode = GetGradientNode(env, node); break;
    case Maximize_Node: ReportMaximize(env, node); break;
    default: RaiseError("missing code for derivative node type %d", node->subtype); break;
  }
  return result;
}

namespace {
// Registration happens during static initialisation, as the side effect of setting this constant.
const bool registered = RegisterNodeRunner(RunnerId::DerivativeExpress, &RunDerivativeExpress);
}
