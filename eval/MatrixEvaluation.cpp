#include "eval/MatrixEvaluation.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/common/StringArrayFields.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

bool IsMatrixVariable(const CVariable* variable) {
  return variable && (variable->m_nKind == tok::MATRIX_NAME || variable->m_nKind == tok::PARAM_MATRIX_NAME);
}

std::int32_t PointCount(const TimePeriod& p) {
  return (p.endYear - p.startYear) * std::max(p.frequency, 1) - p.startSub + p.endSub + 1;
}

// A one-column series over the current time period filled with the
// on-zero value, standing in for a name without a matrix.
Matrix* PlaceholderSeries(CEnvironment& env, const CVariable& variable) {
  const TimePeriod period = env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod{};
  auto matrix = std::make_unique<Matrix>(PointCount(period), 1);
  std::fill(matrix->data(), matrix->data() + matrix->element_count(), env.m_dZeroOption);
  matrix->set_name(variable.GetName());
  matrix->labels()->m_TimePeriod = period;
  SetArrayField(matrix->labels()->m_ColumnTexts, 0, 0, variable.GetName());
  return env.AddTempMatrix(std::move(matrix));
}

// The part of a dated matrix inside the current time period H, as a new
// temporary; the matrix itself when it is undated or dated exactly H.
RunValue CutToCurrentPeriod(CEnvironment& env, Matrix* matrix, RunValue result) {
  const TimePeriod m = matrix->labels() ? matrix->labels()->m_TimePeriod : TimePeriod{};
  const TimePeriod h = env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod{};
  if (m.frequency <= 0 || m == h) return result;
  TimePeriod c;
  c.startYear = std::max(h.startYear, m.startYear);
  c.startSub = h.startYear > m.startYear   ? h.startSub
               : m.startYear > h.startYear ? m.startSub
                                           : std::max(h.startSub, m.startSub);
  c.endYear = std::min(h.endYear, m.endYear);
  c.endSub = h.endYear < m.endYear   ? h.endSub
             : m.endYear < h.endYear ? m.endSub
                                     : std::min(h.endSub, m.endSub);
  c.frequency = std::max(h.frequency, 1);
  const std::int32_t rows = (c.endYear - c.startYear) * c.frequency - c.startSub + c.endSub + 1;
  if (!CheckMatrixSize(rows, matrix->cols())) return result;
  const std::int32_t first =
      (c.startYear - m.startYear) * std::max(m.frequency, 1) - std::max(m.startSub, 1) + c.startSub + 1;
  auto cut = std::make_unique<Matrix>(rows, matrix->cols());
  cut->labels()->m_TimePeriod = c;
  cut->labels()->m_ColumnTexts = matrix->labels()->m_ColumnTexts;
  for (std::int32_t column = 0; column < matrix->cols(); ++column) {
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t source = first + r;  // 1-based row of the source for 0-based row r
      if (source < 1 || source > matrix->rows()) continue;  // outside the source: stays 0
      cut->data()[static_cast<std::size_t>(column) * rows + r] =
          matrix->data()[static_cast<std::size_t>(column) * matrix->rows() + source - 1];
    }
  }
  result.SetTempMatrix(env.AddTempMatrix(std::move(cut)));
  return result;
}

RunValue MatrixOfName(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  CVariable* variable = node->child1.variable();
  if (!variable) return result;
  CVariable* own = env.m_pHouse ? env.m_pHouse->GetVariable(variable->GetName()) : nullptr;
  if (own) variable = own;
  Matrix* matrix = IsMatrixVariable(variable) ? variable->GetMatrix() : nullptr;
  if (!matrix) {
    result.SetTempMatrix(PlaceholderSeries(env, *variable));
    return result;
  }
  result.SetMatrix(matrix);
  if (!env.m_bTimeChecked) return result;
  return CutToCurrentPeriod(env, matrix, std::move(result));
}

RunValue EvaluateForm(CEnvironment& env, ProgramNode* node) {
  switch (node->subtype) {
    case Matrix_Name_Node:
    case Param_Matrix_Name_Node:
    case Matrix_Derivative_Name_Node:
      return MatrixOfName(env, node);
    case Matrix_Paren_Node:
      return EvaluateMatrixExpression(env, node->child1.node());
    case Scalar_List_Matrix_Node:
      return RunNode(env, node->child1.node());
    default:
      RaiseError("Matrix expressions of node type %d are not evaluated yet", node->subtype);
      return RunValue{};
  }
}

}  // namespace

RunValue EvaluateMatrixExpression(CEnvironment& env, ProgramNode* node) {
  if (!node) return RunValue{};
  if (node->type != MatrixExpr_Type || FindNodeRunner(RunnerId::MatrixExpress)) return RunNode(env, node);
  // The expression is the current location while it is evaluated, as the
  // dispatcher keeps it for the nodes it runs.
  const bool track = env.m_bTrackLocation && node->location.line != kGeneratedNodeLine;
  const SourceLocation outer = env.m_CurrentLocation;
  if (track) env.m_CurrentLocation = node->location;
  RunValue result = EvaluateForm(env, node);
  if (!result.GetMatrix() && !result.variable) RaiseError("Matrix is not created.");
  if (track) env.m_CurrentLocation = outer;
  return result;
}
