/*
 * Flattens a left-grouped tree of comma joins into its operands, runs them in order and joins the
 * resulting matrices in one call; the first operand without a matrix ends the run with null.
 */
#include "estim/RegressionLists.h"

#include "eval/MatrixExpress.h"
#include "eval/MatrixJoin.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"

void CollectListItems(ProgramNode* node, std::vector<ProgramNode*>& items) {
  if (node && node->Is(MatrixExpr_Type, Matrix_Join_Rows_Node)) {
    CollectListItems(node->child1.node(), items);
    items.push_back(node->child2.node());
  } else {
    items.push_back(node);
  }
}

Matrix* RunJoinedList(CEnvironment& env, ProgramNode* list) {
  std::vector<ProgramNode*> items;
  CollectListItems(list, items);
  std::vector<Matrix*> parts;
  for (ProgramNode* item : items) {
    Matrix* part = RunMatrixChild(env, item).GetMatrix();
    if (!part) return nullptr;
    parts.push_back(part);
  }
  RunValue joined = JoinMatricesByColumns(parts);
  // A matrix the result owns passes to the environment, so the returned pointer outlives joined.
  if (joined.OwnsMatrix()) return env.AddTempMatrix(joined.TakeMatrix());
  return joined.GetMatrix();
}
