/*
 * Hands a matrix expression to the dispatcher, with null giving an empty value.
 */
#include "eval/MatrixEvaluation.h"

#include "lang/Dispatcher.h"

RunValue EvaluateMatrixExpression(CEnvironment& env, ProgramNode* node) {
  return node ? RunNode(env, node) : RunValue{};
}
