#pragma once
// Evaluates matrix expressions of generated columns, lags, element-wise
// functions and sub-matrices on series the test makes itself.
#include <memory>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "util/StringArrayFields.h"
#include "eval/MatrixExpress.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"

class MatrixPartsTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    // SET and GROUP declarations run while they are parsed, as in a compile.
    ParseTimeServicesHooks() = savedServices_;
    Declare("y", tok::MATRIX_NAME);
  }

  // A matrix variable of the program's house with the given columns; dated
  // with the period when its frequency is at least 1.
  Matrix* Series(const std::string& name, const std::vector<std::vector<double>>& columns,
                 TimePeriod period = TimePeriod{}) {
    Declare(name, tok::MATRIX_NAME);
    CVariable* variable = Var(name);
    const int rows = static_cast<int>(columns.front().size());
    auto matrix = std::make_unique<Matrix>(rows, static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c)
      for (int r = 0; r < rows; ++r) matrix->data()[c * rows + r] = columns[c][r];
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = period;
    variable->FreeValue();
    Matrix* raw = matrix.release();
    variable->StoreValue(VariableValue(raw));
    return raw;
  }

  // The current time period of the program.
  void CurrentPeriod(const TimePeriod& period) { env_->m_pHouse->m_tpCommon = period; }

  // Parses the declarations and `y = expression;`, runs the declarations and
  // evaluates the expression in a run; false with error_ set when the run failed.
  bool Evaluate(const std::string& expression, RunValue& value, const std::string& before = "") {
    const std::string text = before + "y = " + expression + ";";
    env_->m_strProgramText = text;
    const std::vector<ProgramNode*> statements = Statements(Parse(text));
    EXPECT_EQ(Errors(), 0) << text;
    if (statements.empty()) return false;
    // The declarations before it run first (GROUP fills its groups then).
    for (std::size_t k = 0; k + 1 < statements.size(); ++k)
      if (!RunInRun(statements[k], value)) return false;
    return RunInRun(statements.back()->child2.node(), value);
  }

  // The elements of the expression's matrix, column by column (empty when
  // the run failed or made no matrix).
  std::vector<double> Elements(const std::string& expression) {
    RunValue value;
    if (!Evaluate(expression, value) || !value.GetMatrix()) return {};
    const Matrix* m = value.GetMatrix();
    return std::vector<double>(m->data(), m->data() + m->element_count());
  }

  std::string RunErrorOf(const std::string& expression, const std::string& before = "") {
    RunValue value;
    Evaluate(expression, value, before);
    return error_;
  }

  static std::vector<double> ElementsOf(const Matrix& m) {
    return std::vector<double>(m.data(), m.data() + m.element_count());
  }
  static std::string ColumnLine(const Matrix& m, int column, int line) {
    return m.labels() ? GetArrayField(m.labels()->m_ColumnTexts, column, line) : std::string();
  }
};

inline TimePeriod Years(int from, int to) { return TimePeriod(from, 1, to, 1, 1); }
