#include "eval/MatrixOperators.h"

#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/DefinitionChooser.h"
#include "eval/ElementOperations.h"
#include "eval/MatrixChains.h"
#include "eval/MatrixExpress.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

// A matrix operand that is missing stops the node with its source text.
bool RequireOperand(CEnvironment& env, const RunValue& value, ProgramNode* child) {
  if (value.GetMatrix()) return true;
  if (child) {
    env.m_LastErrorLocation = child->location;
    env.m_CurrentLocation = child->location;
  }
  const std::string text = env.GetNodeSourceText(child);
  RaiseError("Matrix has not been created %s.", text.c_str());
  return false;
}

RunValue RunUnary(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  RunNode(env, node->child2.node());
  const bool negate = node->subtype == Matrix_Negate_Node;
  // Always on a copy, so that -m of a fresh result is a new matrix too.
  return MatrixScalarOperation(env, negate ? -1.0 : 0.0, operand.GetMatrix(), negate ? 2 : 0, node, 1, 0);
}

RunValue RunParentheses(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  RunNode(env, node->child2.node());
  RunValue result;
  Matrix* m = operand.GetMatrix();
  if (!m) return result;
  const bool dated = m->labels() && m->labels()->m_TimePeriod.frequency >= 1 && m->cols() >= 1;
  if (!dated) {
    result.SetMatrix(m);
    return result;
  }
  // The relabelling goes on a copy unless the operand is a fresh result, so
  // that a variable's column texts stay as they are.
  Matrix* target = m;
  if (!operand.IsNewMatrix()) target = env.AddTempMatrix(std::make_unique<Matrix>(*m));
  const std::string text = env.GetNodeSourceText(node);
  auto& texts = target->labels()->m_ColumnTexts;
  for (std::int32_t c = 0; c < target->cols(); ++c) {
    SetWordAtGrow(target->labels()->m_ColumnCodes, c, 5);
    const std::string oldName = GetArrayField(texts, c, 0);
    SetArrayField(texts, c, 1, oldName);
    SetArrayField(texts, c, 0, text);
  }
  result.SetMatrix(target);
  return result;
}

int OperationOf(std::int32_t subtype) {
  switch (subtype) {
    case 176: case 182: case 186: return 0;
    case 177: case 183: case 187: return 1;
    case 178: case 184: case 188: return 2;
    default: return 3;
  }
}

// m op m (186 to 189) and m op s (182 to 185): operators whose left operand
// is a matrix run first.
bool IsLeftMatrixOperator(const ProgramNode* node) {
  if (!node || node->type != MatrixExpr_Type) return false;
  return (node->subtype >= Matrix_Plus_Scalar_Node && node->subtype <= Matrix_Divide_Scalar_Node) ||
         (node->subtype >= Matrix_Plus_Matrix_Node && node->subtype <= Matrix_Divide_Matrix_Node);
}

// The rest of m op m or m op s once the left operand a has run.
RunValue CombineWithLeft(CEnvironment& env, ProgramNode* node, const RunValue& a) {
  if (node->subtype <= Matrix_Divide_Scalar_Node) {
    const RunValue v2 = RunNode(env, node->child2.node());
    return MatrixScalarOperation(env, v2.value, a.GetMatrix(), OperationOf(node->subtype), node, 1, 1);
  }
  const RunValue b = RunMatrixChild(env, node->child2.node());
  if (!RequireOperand(env, a, node->child1.node()) || !RequireOperand(env, b, node->child2.node())) return {};
  // A fresh operand may take the result in place (the right one first: in
  // A + B * C the product is the fresh one).
  Matrix* fresh = b.IsNewMatrix() ? b.GetMatrix() : a.IsNewMatrix() ? a.GetMatrix() : nullptr;
  return MatrixElementOperation(env, a.GetMatrix(), b.GetMatrix(), OperationOf(node->subtype), node, fresh);
}

// A long chain m + m + ... is a left-deep tree as deep as it is long. Its
// left operands are run in a loop, each operator in the node frame RunNode
// would give it and with the checks RunMatrixExpress makes, so the chain's
// length costs no stack.
RunValue RunLeftMatrixOperator(CEnvironment& env, ProgramNode* node) {
  ProgramNode* left = node->child1.node();
  std::vector<ProgramNode*> chain;
  while (IsLeftMatrixOperator(left)) {
    chain.push_back(left);
    left = left->child1.node();
  }
  if (chain.empty()) return CombineWithLeft(env, node, RunMatrixChild(env, left));
  RunValue value = RunInNodeFrame<RunValue>(env, chain.back(), [&] { return RunMatrixChild(env, left); });
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    ProgramNode* op = *step;
    value = KeepMatrixChild(env, RunInNodeFrame<RunValue>(env, op, [&] {
      return CheckMatrixResult(op, CombineWithLeft(env, op, value));
    }));
  }
  return CombineWithLeft(env, node, value);
}

// s op m (176 to 179: scalar child 1).
RunValue RunScalarMatrix(CEnvironment& env, ProgramNode* node) {
  const RunValue v1 = RunNode(env, node->child1.node());
  const RunValue matrix = RunMatrixChild(env, node->child2.node());
  const int copy = matrix.IsNewMatrix() ? 0 : 1;
  return MatrixScalarOperation(env, v1.value, matrix.GetMatrix(), OperationOf(node->subtype), node, copy, 0);
}

RunValue RunComparison(CEnvironment& env, ProgramNode* node) {
  const RunValue operand = RunMatrixChild(env, node->child1.node());
  const RunValue scalar = RunNode(env, node->child2.node());
  RunValue result;
  if (!RequireOperand(env, operand, node->child1.node())) return result;
  Matrix* made = SetFreshResult(env, result, std::make_unique<Matrix>(*operand.GetMatrix()));
  MakeColumnTextsFromSource(env, made, node);
  const bool scalarFirst = node->value.integer() == 1;
  double* e = made->data();
  for (std::int32_t k = 0; k < made->element_count(); ++k)
    e[k] = CompareElement(node->subtype, scalarFirst, e[k], scalar.value) ? 1.0 : 0.0;
  return result;
}

const bool registered = [] {
  for (std::int32_t s : {Matrix_Negate_Node, Matrix_Unary_Plus_Node}) RegisterMatrixSubtype(s, &RunUnary);
  RegisterMatrixSubtype(Matrix_Paren_Node, &RunParentheses);
  for (std::int32_t s = Scalar_Plus_Matrix_Node; s <= Scalar_Divide_Matrix_Node; ++s)
    RegisterMatrixSubtype(s, &RunScalarMatrix);
  for (std::int32_t s = Matrix_Plus_Scalar_Node; s <= Matrix_Divide_Scalar_Node; ++s)
    RegisterMatrixSubtype(s, &RunLeftMatrixOperator);
  for (std::int32_t s = Matrix_Plus_Matrix_Node; s <= Matrix_Divide_Matrix_Node; ++s)
    RegisterMatrixSubtype(s, &RunLeftMatrixOperator);
  for (std::int32_t s = Matrix_Less_Node; s <= Matrix_Less_Equal_Node; ++s) RegisterMatrixSubtype(s, &RunComparison);
  return true;
}();

}  // namespace

bool CompareElement(int subtype, bool scalarFirst, double x, double s) {
  const double left = scalarFirst ? s : x;
  const double right = scalarFirst ? x : s;
  switch (subtype) {
    case Matrix_Less_Node: return left < right;
    case Matrix_Greater_Node: return left > right;
    case Matrix_Equal_Node: return x == s;
    case Matrix_Not_Equal_Node: return x != s;
    case Matrix_Greater_Equal_Node: return left >= right;
    case Matrix_Less_Equal_Node: return left <= right;
    default: return false;
  }
}
