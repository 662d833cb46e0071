#pragma once
// Evaluates matrix expressions of program texts as a run does, over matrix
// variables the tests declare in the program's own house.
#include <memory>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "util/StringArrayFields.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"

class MatrixExpressionTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    ParseTimeServicesHooks() = savedServices_;
  }

  // A matrix variable of the program's house; columns of values, an
  // optional period and column names.
  Matrix* Define(const std::string& name, const std::vector<std::vector<double>>& columns,
                 TimePeriod period = TimePeriod{}, const std::vector<std::string>& names = {}) {
    CVariable* variable = Var(name);
    if (!variable) variable = env_->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    const int rows = static_cast<int>(columns.front().size());
    auto matrix = std::make_unique<Matrix>(rows, static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (int r = 0; r < rows; ++r) matrix->data()[c * rows + r] = columns[c][r];
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = period;
    for (std::size_t c = 0; c < names.size(); ++c)
      SetArrayField(matrix->labels()->m_ColumnTexts, static_cast<int>(c), 0, names[c]);
    Matrix* raw = matrix.release();
    variable->FreeValue();
    variable->StoreValue(VariableValue(static_cast<const void*>(raw)));
    return raw;
  }

  // The matrix expression of "PRINT expression;", null when the text did
  // not parse as one.
  ProgramNode* MatrixItem(const std::string& expression) {
    const std::string text = "PRINT " + expression + ";";
    env_->m_strProgramText = text;  // column texts quote the source text
    ProgramNode* print = Only(text);
    EXPECT_EQ(Errors(), 0) << expression;
    ProgramNode* item = print ? print->child1.node() : nullptr;
    return item && item->type == MatrixExpr_Type ? item : nullptr;
  }

  // The value of a matrix expression; its matrix is null after a run error
  // (whose message is in error_).
  RunValue EvalMatrix(const std::string& expression) {
    RunValue value;
    ProgramNode* item = MatrixItem(expression);
    if (!item || !RunInRun(item, value)) return RunValue{};
    return value;
  }

  // Runs f as a run would; false when a run error ended it (its message is
  // then in error_).
  template <class F>
  bool RunInRunFunction(F&& f) {
    error_.clear();
    Process().runFlag = 1;
    env_->m_szMessage[0] = '\0';
    try {
      f();
    } catch (const CalcError&) {
      error_ = env_->m_szMessage.data();
      Process().runFlag = 0;
      return false;
    }
    Process().runFlag = 0;
    return true;
  }

  // Column by column.
  static std::vector<double> Elements(const Matrix* m) {
    if (!m) return {};
    return std::vector<double>(m->data(), m->data() + m->element_count());
  }
  static std::string ColumnName(const Matrix* m, int column) {
    return m && m->labels() ? GetArrayField(m->labels()->m_ColumnTexts, column, 0) : std::string();
  }
};
