#include "eval/GraphStatement.h"

#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "eval/MatrixEvaluation.h"
#include "eval/PrintStatement.h"
#include "host/Host.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixViews.h"

namespace {

constexpr int kColumnTextFields = 10;  // fields of a column text a one-column chart keeps

void InsertChart(CEnvironment& env, const Matrix& matrix, const std::string& title) {
  Host().InsertMatrixChart(env.m_hOutputRichEdit, matrix, env.m_aOutputOptions, title, true);
}

// Column c of source as a one-column matrix of rows 1 to the source's upper
// row index, with the first fields of the column's text and the source's
// row names and period. Elements are read with the bound checks of the
// matrix library; null when an index is refused.
std::unique_ptr<Matrix> ColumnMatrix(Matrix& source, std::int32_t column) {
  const std::int32_t rows = source.row_upper_bound();
  if (!CheckMatrixSize(rows, 1)) return nullptr;
  auto single = std::make_unique<Matrix>(rows, 1);
  {
    MatrixDirectAccess access(source);
    for (std::int32_t row = 1; row <= rows; ++row) single->data()[row - 1] = access.element(row, column);
  }
  const MatrixLabels* labels = source.labels();
  if (labels) {
    const int index = column - source.col_lower_bound();
    for (int field = 0; field < kColumnTextFields; ++field)
      SetArrayField(single->labels()->m_ColumnTexts, 0, field, GetArrayField(labels->m_ColumnTexts, index, field));
    single->labels()->m_RowNames = labels->m_RowNames;
    single->labels()->m_TimePeriod = labels->m_TimePeriod;
  }
  return single;
}

}  // namespace

void RunGraphStatement(CEnvironment& env, ProgramNode* node) {
  const RunValue value = EvaluateMatrixExpression(env, node->child1.node());
  const Matrix* shown = MatrixToShow(env, value);
  if (!shown) return;
  Matrix& matrix = const_cast<Matrix&>(*shown);  // read only; the access guard needs a reference
  std::string title = matrix.GetName();
  if (ProgramNode* titleNode = node->value.node()) {
    const RunValue text = RunNode(env, titleNode);
    title = text.text ? text.text : "";
  }
  if (!env.m_bOneByOne || matrix.col_upper_bound() == 1) {
    InsertChart(env, matrix, title);
    return;
  }
  for (std::int32_t column = 1; column <= matrix.col_upper_bound(); ++column) {
    std::unique_ptr<Matrix> single = ColumnMatrix(matrix, column);
    if (!single) return;
    InsertChart(env, *single, title);
  }
}
