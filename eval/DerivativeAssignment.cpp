// Derivative assignments: a scalar (57) or matrix (58) derivative variable
// takes the derivative tree of its right side.
#include <memory>

#include "eval/ElementAssignment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

bool NamesAnotherDerivative(const ProgramNode* node, const ProgramNode* rhs) {
  if (!rhs || rhs->type != Derivative_Type) return false;
  return node->subtype == Scalar_Derivative_Assign_Node ? rhs->subtype == Scalar_Derivative_Variable_Node
                                                        : rhs->subtype == Matrix_Derivative_Variable_Node;
}

RunValue RunDerivativeAssignment(CEnvironment& env, ProgramNode* node) {
  CVariable* target = node->child1.variable();
  ProgramNode* rhs = node->child2.node();
  if (!target) return RunValue{};
  if (env.m_bParametersDeclared) env.m_Nodes.state().definingNodes[target] = node;

  if (NamesAnotherDerivative(node, rhs)) {
    // The other variable's tree and value.
    const CVariable* source = rhs->child1.variable();
    if (!source || source == target) return RunValue{};
    target->m_pDerivModelExpression = source->m_pDerivModelExpression;
    if (node->subtype == Scalar_Derivative_Assign_Node) {
      target->SetScalar(source->GetScalar());
    } else if (const Matrix* m = source->GetMatrix()) {
      CSymbolHouse::KeepVariableMatrix(std::make_unique<Matrix>(*m), target);
    }
    return RunValue{};
  }
  // The tree the right side builds; the value stays as it is.
  target->m_pDerivModelExpression = RunNode(env, rhs).resultNode;
  return RunValue{};
}

const bool registered = RegisterDerivativeAssignmentRunner(&RunDerivativeAssignment);

}  // namespace
