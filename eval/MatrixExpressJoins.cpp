// Matrices joined inside matrix expressions: columns side by side (`,`),
// rows stacked (`:`), a constant block beside or below a matrix
// (`Matrix(s)`), and the literal arrays `|1, 2|` and `[1, 2]`.
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "eval/MatrixChains.h"
#include "eval/MatrixExpress.h"
#include "eval/MatrixJoin.h"
#include "eval/OperationSubtypes.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeFrame.h"
#include "lang/NodeKinds.h"
#include "matrix/LazyMatrix.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"

namespace {

// The join of a list side by side; a matrix the join made is registered as
// a temporary and keeps the join's flag.
RunValue JoinSideBySide(CEnvironment& env, const std::vector<Matrix*>& matrices) {
  RunValue result;
  AdoptResult(env, result, JoinVariablesByColumns(matrices));
  return result;
}

std::unique_ptr<Matrix> Transposed(const Matrix& m) { return std::make_unique<Matrix>(MatrixTransposePromise(m)); }

// Stacks by joining the transposes side by side and transposing the join;
// the result has neither column texts nor a period.
RunValue JoinStacked(CEnvironment& env, const Matrix& upper, const Matrix& lower) {
  const std::unique_ptr<Matrix> a = Transposed(upper);
  const std::unique_ptr<Matrix> b = Transposed(lower);
  RunValue joined = JoinVariablesByColumns({a.get(), b.get()});
  RunValue result;
  if (!joined.GetMatrix()) return result;
  const int isNew = joined.IsNewMatrix();
  Matrix* stacked = env.AddTempMatrix(Transposed(*joined.GetMatrix()));
  if (isNew) result.SetTempMatrix(stacked);
  else result.SetMatrix(stacked);
  return result;
}

// A missing operand is reported as the two-matrix operators do.
Matrix* Operand(CEnvironment& env, const RunValue& value, ProgramNode* child) {
  if (value.GetMatrix()) return value.GetMatrix();
  const std::string text = env.GetNodeSourceText(child);
  RaiseError("Matrix has not been created %s.", text.c_str());
  return nullptr;
}

RunValue RunColumnsSideBySide(CEnvironment& env, ProgramNode* node) {
  // The chain is left-recursive: the innermost left operand comes first.
  std::vector<ProgramNode*> chain;
  ProgramNode* inner = node;
  while (inner && inner->type == MatrixExpr_Type && inner->subtype == Matrix_Join_Rows_Node) {
    chain.push_back(inner);
    inner = inner->child1.node();
  }
  std::vector<Matrix*> matrices;
  const RunValue first = RunMatrixChild(env, inner);
  Matrix* m = Operand(env, first, inner);
  if (!m) return {};
  matrices.push_back(m);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    ProgramNode* right = (*it)->child2.node();
    const RunValue value = RunMatrixChild(env, right);
    Matrix* next = Operand(env, value, right);
    if (!next) return {};
    matrices.push_back(next);
  }
  return JoinSideBySide(env, matrices);
}

// upper : lower once the upper operand has run.
RunValue StackBelow(CEnvironment& env, ProgramNode* node, const RunValue& upper) {
  const RunValue lower = RunMatrixChild(env, node->child2.node());
  Matrix* a = Operand(env, upper, node->child1.node());
  if (!a) return {};
  Matrix* b = Operand(env, lower, node->child2.node());
  if (!b) return {};
  return JoinStacked(env, *a, *b);
}

bool IsStacking(const ProgramNode* node) {
  return node && node->type == MatrixExpr_Type && node->subtype == Matrix_Join_Columns_Node;
}

// A chain a : b : c : ... is left-recursive too; its upper operands are run
// in a loop, each join in the node frame and with the result checks that
// RunNode and RunMatrixExpress would give it.
RunValue RunRowsStacked(CEnvironment& env, ProgramNode* node) {
  std::vector<ProgramNode*> chain;
  ProgramNode* top = node->child1.node();
  while (IsStacking(top)) {
    chain.push_back(top);
    top = top->child1.node();
  }
  if (chain.empty()) return StackBelow(env, node, RunMatrixChild(env, top));
  RunValue upper = RunInNodeFrame<RunValue>(env, chain.back(), [&] { return RunMatrixChild(env, top); });
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
    ProgramNode* join = *step;
    upper = KeepMatrixChild(
        env, RunInNodeFrame<RunValue>(env, join, [&] { return CheckMatrixResult(join, StackBelow(env, join, upper)); }));
  }
  return StackBelow(env, node, upper);
}

RunValue RunConstantBlock(CEnvironment& env, ProgramNode* node) {
  const bool scalarRight = node->subtype == Matrix_Join_Rows_Count_Node || node->subtype == Matrix_Join_Columns_Count_Node;
  ProgramNode* matrixChild = scalarRight ? node->child1.node() : node->child2.node();
  ProgramNode* scalarChild = scalarRight ? node->child2.node() : node->child1.node();
  RunValue v1, v2;
  if (scalarRight) {
    v1 = RunMatrixChild(env, node->child1.node());
    v2 = RunNode(env, node->child2.node());
  } else {
    v1 = RunNode(env, node->child1.node());
    v2 = RunMatrixChild(env, node->child2.node());
  }
  const RunValue& matrixValue = scalarRight ? v1 : v2;
  const double s = scalarRight ? v2.value : v1.value;
  Matrix* m = Operand(env, matrixValue, matrixChild);
  if (!m) return {};
  auto block = std::make_unique<Matrix>(m->rows(), 1);
  std::fill(block->data(), block->data() + block->element_count(), s);
  if (m->labels()) block->labels()->m_TimePeriod = m->labels()->m_TimePeriod;
  const std::string text = env.GetNodeSourceText(scalarChild);
  SetArrayField(block->labels()->m_ColumnTexts, 0, 0, text);
  const bool sum = !text.empty() && text[0] == '(' && text.find_first_of("+-") != std::string::npos;
  SetWordAtGrow(block->labels()->m_ColumnCodes, 0, sum ? 0 : 2);
  Matrix* k = env.AddTempMatrix(std::move(block));
  switch (node->subtype) {
    case Matrix_Join_Rows_Count_Node: return JoinSideBySide(env, {m, k});
    case Count_Join_Rows_Matrix_Node: return JoinSideBySide(env, {k, m});
    case Matrix_Join_Columns_Count_Node: return JoinStacked(env, *m, *k);
    default: return JoinStacked(env, *k, *m);
  }
}

// An array of matrices used whole: its members side by side, in member
// order; members without a value stand in as placeholder columns.
RunValue RunArrayOfMatrices(CEnvironment& env, ProgramNode* node) {
  CVariable* array = node->child1.variable();
  if (!array) return {};
  std::vector<std::string> names;
  GetSetElementNames(array, names);
  std::vector<Matrix*> matrices;
  for (const std::string& name : names)
    if (!name.empty()) matrices.push_back(ResolveMatrixName(env, name));
  if (matrices.empty()) return {};
  return JoinSideBySide(env, matrices);
}

// The general runner turns the array into a matrix; the flag stays 0.
RunValue RunLiteralArray(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  AdoptResult(env, result, RunNode(env, node->child1.node()));
  if (result.GetMatrix()) result.SetMatrix(result.GetMatrix());
  return result;
}

const bool registered = RegisterMatrixSubtype(Matrix_Join_Rows_Node, &RunColumnsSideBySide) &&
                        RegisterMatrixSubtype(Matrix_Join_Columns_Node, &RunRowsStacked) &&
                        RegisterMatrixSubtype(Matrix_Join_Rows_Count_Node, &RunConstantBlock) &&
                        RegisterMatrixSubtype(Matrix_Join_Columns_Count_Node, &RunConstantBlock) &&
                        RegisterMatrixSubtype(Count_Join_Rows_Matrix_Node, &RunConstantBlock) &&
                        RegisterMatrixSubtype(Count_Join_Columns_Matrix_Node, &RunConstantBlock) &&
                        RegisterMatrixSubtype(Array_Matrix_Name_Node, &RunArrayOfMatrices) &&
                        RegisterMatrixSubtype(Scalar_List_Matrix_Node, &RunLiteralArray);

}  // namespace
