/*
 * Evaluates PDL expressions by matrix algebra: the operand's lags 0 to Lag become the columns of
 * one matrix, which is multiplied by a weight matrix with one column per power. RunPolynomialLag
 * checks the arguments, drives both steps and labels the product, while MakePdlWeights supplies
 * the weights. The column texts are composed separately from integer weights, so text and numbers
 * must follow the same rule.
 */
#include "eval/PolynomialLags.h"

#include <string>

#include "util/StringArrayFields.h"
#include "eval/Lags.h"
#include "eval/MatrixExpress.h"
#include "eval/NumberText.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

// The name the column texts spell the sums with.
std::string OperandName(const CEnvironment& env, const ProgramNode* operand) {
  // A plain variable gives its own name; any other expression gives its source text, and a null
  // operand an empty name.
  if (operand && operand->subtype == Matrix_Name_Node && operand->child1.variable())
    return operand->child1.variable()->GetName();
  return operand ? env.GetNodeSourceText(operand) : std::string();
}

// lag^power as the integer the texts print.
long long IntegerWeight(std::int32_t lag, std::int32_t power) {
  long long weight = 1;
  for (std::int32_t p = 0; p < power; ++p) weight *= lag;
  return weight;
}

// Line 0 of column j (from 1): the weighted sum it holds, e.g. "x+x(-1)+x(-2)"
// for j = 1 and "x(-1)+4*x(-2)" for j = 3.
std::string WeightedSumText(const std::string& name, std::int32_t lag, std::int32_t j) {
  // Lag 0 has weight 0 in every column but the first, so later columns start at lag 1, whose
  // weight 1 needs no factor. With lag 3, column 2 reads "x(-1)+2*x(-2)+3*x(-3)".
  std::string text = j == 1 ? name + "+" + name + "(-1)" : name + "(-1)";
  for (std::int32_t i = 2; i <= lag; ++i) {
    if (j == 1)
      text += "+" + name + "(-" + std::to_string(i) + ")";
    else
      text += "+" + std::to_string(IntegerWeight(i, j - 1)) + "*" + name + "(-" + std::to_string(i) + ")";
    // Column texts keep 260 characters; the rest would be cut anyway.
    if (text.size() > 260) break;
  }
  return text;
}

const bool registered = RegisterMatrixSubtype(PDL_Matrix_Node, &RunPolynomialLag);

}  // namespace

std::unique_ptr<Matrix> MakePdlWeights(std::int32_t lag, std::int32_t order) {
  if (!CheckMatrixSize(lag + 1, order + 1)) return nullptr;
  auto weights = std::make_unique<Matrix>(lag + 1, order + 1);
  const std::int32_t rows = lag + 1;
  double* w = weights->data();
  // The loop below starts at row 2, so the other cells of row 1 keep the value the constructor
  // gave them.
  w[0] = 1.0;  // row 1: lag 0 counts in the first sum only
  // Storage runs column by column. With lag 3 and order 2 there are 4 rows, so i = 3, j = 3 lands
  // at index 2 * 4 + 2 = 10 and holds 2^2 = 4.
  for (std::int32_t j = 1; j <= order + 1; ++j)
    for (std::int32_t i = 2; i <= rows; ++i)
      w[static_cast<std::int64_t>(j - 1) * rows + (i - 1)] = IntegerPower(i - 1, j - 1);
  return weights;
}

RunValue RunPolynomialLag(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  ProgramNode* operand = node->child1.node();
  RunValue series = RunMatrixChild(env, operand);
  const std::int32_t lag = TruncateTowardZero(RunNode(env, node->child2.node()).value);
  const std::int32_t order = TruncateTowardZero(RunNode(env, node->value.node()).value);
  const std::int32_t option = node->child3.node() ? TruncateTowardZero(RunNode(env, node->child3.node()).value) : 0;
  // An omitted option counts as 0 and passes. Because lag must exceed order, PDL(x,2,2) is refused
  // and lag is at least 2 from here on.
  if (!(order > 0 && lag > 0 && lag > order && option >= 0 && option <= 3)) {
    RaiseError("Rule for PDL(M,Lag,Order,Option) is Lag>Order>0, 1<=Option<=3");
    return result;
  }
  Matrix* source = series.GetMatrix();
  if (!source) {
    RaiseError("Matrix has not been created %s.", env.GetNodeSourceText(operand).c_str());
    return result;
  }
  // Offsets 0 down to -lag give lag + 1 columns, matching the lag + 1 rows of the weights.
  Matrix* lagged = MakeLaggedColumns(env, *source, 0, -lag, operand);
  if (!lagged) return result;
  std::unique_ptr<Matrix> weights = MakePdlWeights(lag, order);
  if (!weights) return result;
  auto sums = std::make_unique<Matrix>(MakeProductPromise(*lagged, *weights));

  const std::string name = OperandName(env, operand);
  MatrixLabels* labels = sums->labels();
  labels->m_TimePeriod = lagged->labels()->m_TimePeriod;
  labels->m_ColumnCodes.assign(static_cast<std::size_t>(sums->cols()), 0);
  labels->m_ColumnTexts.clear();
  const std::string tag = "PDL(" + name + "," + std::to_string(lag) + "," + std::to_string(order) + "," +
                          std::to_string(option) + ")";
  // Each column gets two text lines: its own sum, then the tag shared by all columns, such as
  // "PDL(x,3,1,0)".
  for (std::int32_t j = 1; j <= sums->cols(); ++j) {
    SetArrayField(labels->m_ColumnTexts, j - 1, 0, WeightedSumText(name, lag, j));
    SetArrayField(labels->m_ColumnTexts, j - 1, 1, tag);
  }
  // A fresh temporary, but its flag stays 0.
  result.SetMatrix(env.AddTempMatrix(std::move(sums)));
  return result;
}
