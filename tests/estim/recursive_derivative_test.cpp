// Derivatives of recursively defined series: the chain of derivative
// equations is solved as an automatic model, one column per elapse of a
// lasting unit change. Values are checked against finite differences of the
// same models simulated here in plain C++.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "estim/ModelRun.h"
#include "estim/RecursiveDerivatives.h"
#include "lang/NodeKinds.h"
#include "model_run_fixture.h"

namespace {

constexpr int kFirstYear = 2000;
const std::vector<double> kX = {1, 2, 3, 4, 5, 6};

// Simulates a model from 2001 over the data of X, with X raised by h from
// the year `from` on; the model is one step t -> (state, y) of the caller.
using Step = std::function<double(std::vector<double>& state, double x)>;
std::vector<double> Simulate(const Step& step, int stateSize, int from, double h) {
  std::vector<double> state(static_cast<std::size_t>(stateSize), 0.0);
  std::vector<double> y;
  for (std::size_t t = 1; t < kX.size(); ++t) {
    const int year = kFirstYear + static_cast<int>(t);
    y.push_back(step(state, kX[t] + (year >= from ? h : 0.0)));
  }
  return y;  // y[0] is 2001
}

// The change of y at `from` + k per unit of a lasting change of X from `from`.
double Multiplier(const Step& step, int stateSize, int from, int k) {
  const double h = 1e-3;
  const std::vector<double> base = Simulate(step, stateSize, from, 0.0);
  const std::vector<double> raised = Simulate(step, stateSize, from, h);
  const std::size_t at = static_cast<std::size_t>(from + k - 2001);
  return (raised[at] - base[at]) / h;
}

class RecursiveDerivativeTest : public ModelRunTest {
 protected:
  void SetUp() override {
    ModelRunTest::SetUp();
    ProjectSeries("X", kFirstYear, kX);
    ProjectSeries("Y", kFirstYear, std::vector<double>(kX.size(), 0.0));
    ProjectSeries("C", kFirstYear, std::vector<double>(kX.size(), 0.0));
  }

  // Runs the program and gives back the matrix m it leaves.
  const Matrix* Result(const std::string& program) {
    if (!RunModelProgram(program)) return nullptr;
    CVariable* m = Var("m");
    return m ? m->GetMatrix() : nullptr;
  }

  static double At(const Matrix& m, int row, int column) { return m.data()[column * m.rows() + row]; }
};

const char* const kHeader =
    "OPTION TIME = [2001 To 2004];\nPARAM a, b;\na = 0.5;\nb = 2;\n";

TEST_F(RecursiveDerivativeTest, ALaggedSelfReferenceGivesTheDynamicMultipliers) {
  const Matrix* m = Result(std::string(kHeader) +
                           "[2001 To 2005] Y = a * Y(-1) + b * X;\n"
                           "m = Val(Deriv(Y | X | 3));\n");
  ASSERT_NE(m, nullptr) << error_;
  ASSERT_EQ(m->rows(), 4);
  ASSERT_EQ(m->cols(), 4);
  const Step step = [](std::vector<double>& s, double x) { return s[0] = 0.5 * s[0] + 2 * x; };
  for (int k = 0; k <= 3; ++k)
    for (int row = 0; row < 4; ++row)
      EXPECT_NEAR(At(*m, row, k), Multiplier(step, 1, 2001, k), 1e-9) << "elapse " << k << " row " << row;
  // The environment is a plain program's again.
  EXPECT_EQ(env_->m_nElapseCount, 0);
  EXPECT_EQ(env_->m_iCurrentElapse, 0);
  EXPECT_EQ(env_->m_bDerivativeRun, 0);
  EXPECT_EQ(env_->m_iRunMode, 4);
  EXPECT_EQ(env_->m_bSimulationMode, 0);
}

TEST_F(RecursiveDerivativeTest, ASimultaneousBlockIsSolvedToTheSolverTolerance) {
  // C and Y depend on each other within the year and C on its own lag.
  const Matrix* m = Result(std::string(kHeader) +
                           "[2001 To 2005] C = 0.6 * Y + 0.3 * C(-1) + X;\n"
                           "[2001 To 2005] Y = C + 2 * X;\n"
                           "m = Val(Deriv(Y | X | 2));\n");
  ASSERT_NE(m, nullptr) << error_;
  ASSERT_EQ(m->cols(), 3);
  const Step step = [](std::vector<double>& s, double x) {
    const double c = (0.6 * 2 * x + 0.3 * s[0] + x) / (1 - 0.6);
    s[0] = c;
    return c + 2 * x;
  };
  // The solver stops once a pass changes no value by more than 1e-4
  // relative, so the solution is that close.
  for (int k = 0; k <= 2; ++k) {
    const double want = Multiplier(step, 1, 2001, k);
    EXPECT_NEAR(At(*m, 0, k) / want, 1.0, 1e-3) << "elapse " << k << " got " << At(*m, 0, k) << " want " << want;
  }
}

TEST_F(RecursiveDerivativeTest, TheChainBecomesAModelOfItsEquationsRootFirst) {
  ASSERT_NE(Result(std::string(kHeader) +
                   "[2001 To 2005] C = 0.6 * Y + 0.3 * C(-1) + X;\n"
                   "[2001 To 2005] Y = C + 2 * X;\n"
                   "m = Val(Deriv(Y | X | 1));\n"),
            nullptr)
      << error_;
  ASSERT_EQ(env_->m_aModels.size(), 1u);
  const std::string name = env_->m_aModels.front()->m_strModelName;
  EXPECT_EQ(name.rfind("Auto-model Deriv[", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 3), " 1 ");
  EXPECT_EQ(env_->m_aModels.front()->m_strCaseName, "Untitled");
  CVariable* model = Var(name);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->m_nKind, tok::MODEL_NAME);
  std::vector<ProgramNode*> equations;
  CollectModelEquations(equations, static_cast<ProgramNode*>(model->GetValuePointer()), true);
  ASSERT_EQ(equations.size(), 2u);
  const std::string first = equations[0]->child1.variable()->GetName();
  const std::string second = equations[1]->child1.variable()->GetName();
  EXPECT_NE(first.find("(Y On X)"), std::string::npos) << first;
  EXPECT_NE(second.find("(C On X)"), std::string::npos) << second;
  EXPECT_TRUE(equations[0]->child1.variable()->m_bElapseColumns);
}

TEST_F(RecursiveDerivativeTest, EachSolveMakesAModelOfItsOwn) {
  ASSERT_NE(Result(std::string(kHeader) +
                   "[2001 To 2005] Y = a * Y(-1) + b * X;\n"
                   "m = Val(Deriv(Y | X | 1));\n"
                   "n = Val(Deriv(Y | X | 2));\n"),
            nullptr)
      << error_;
  ASSERT_EQ(env_->m_aModels.size(), 2u);
  const std::string first = env_->m_aModels[0]->m_strModelName;
  const std::string second = env_->m_aModels[1]->m_strModelName;
  EXPECT_EQ(first.substr(first.size() - 3), " 1 ");
  EXPECT_EQ(second.substr(second.size() - 3), " 2 ");
  EXPECT_EQ(Var("n")->GetMatrix()->cols(), 3);
}

TEST_F(RecursiveDerivativeTest, TheLengthIsAWholeNumberOfAtLeastZero) {
  const std::string model = std::string(kHeader) + "[2001 To 2005] Y = a * Y(-1) + b * X;\n";
  struct Case {
    const char* length;
    int columns;  // 0: the length is refused
  } cases[] = {{"0", 1}, {"2.0", 3}, {"2.5", 0}, {"-1", 0}, {"1e12", 0}};
  for (const Case& c : cases) {
    const Matrix* m = Result(model + "m = Val(Deriv(Y | X | " + c.length + "));\n");
    if (c.columns == 0) {
      EXPECT_EQ(m, nullptr) << c.length;
      EXPECT_EQ(error_.rfind("The length to calculate the recursive derivatives should be integer >= 0 (curr=", 0), 0u)
          << c.length << ": " << error_;
    } else {
      ASSERT_NE(m, nullptr) << c.length << ": " << error_;
      EXPECT_EQ(m->cols(), c.columns) << c.length;
    }
  }
}

TEST_F(RecursiveDerivativeTest, ADerivativeWithoutRecursionIsEvaluatedOncePerElapse) {
  // The lagged unit derivative is 0 at elapse 0 and 1 from elapse 1 on.
  const Matrix* m = Result(std::string(kHeader) + "m = Val(Deriv(b * X + a * X(-1) | X | 2));\n");
  ASSERT_NE(m, nullptr) << error_;
  ASSERT_EQ(m->cols(), 3);
  for (int row = 0; row < m->rows(); ++row) {
    EXPECT_DOUBLE_EQ(At(*m, row, 0), 2.0);
    EXPECT_DOUBLE_EQ(At(*m, row, 1), 2.5);
    EXPECT_DOUBLE_EQ(At(*m, row, 2), 2.5);
  }
  EXPECT_EQ(env_->m_iCurrentElapse, 0);
  EXPECT_EQ(env_->m_nElapseCount, 0);
}

TEST_F(RecursiveDerivativeTest, ADerivativeModelWritesOneColumnPerElapse) {
  // The text Str gives for a chain, run as a model of its own.
  ASSERT_TRUE(RunModelProgram(std::string(kHeader) +
                              "DERIV MODEL DM (3)\n"
                              "  Deriv[2](Y On X) = a * (Deriv[2](Y On X)(-1)) + b * ZeroIfLag( );\n"
                              "END MODEL;\n"
                              "RUN DM([2001 To 2004], CBS_FORECAST + CBS_SHOW_SUMMARY);\n"))
      << error_;
  const Step step = [](std::vector<double>& s, double x) { return s[0] = 0.5 * s[0] + 2 * x; };
  for (int k = 0; k <= 3; ++k)
    for (int year = 2001; year <= 2004; ++year)
      EXPECT_NEAR(ModelValue("Deriv[2](Y On X)", year, k), Multiplier(step, 1, 2001, k), 1e-9)
          << "elapse " << k << " year " << year;
  const Matrix* series = LastModel()->m_pHouse->GetVariable("Deriv[2](Y On X)")->GetMatrix();
  ASSERT_EQ(series->labels()->m_ColumnTexts.size(), 4u);
  EXPECT_EQ(series->labels()->m_ColumnTexts[0].substr(0, 11), "Short Term\n");
  EXPECT_EQ(series->labels()->m_ColumnTexts[3].substr(0, 9), "3 Elapse\n");
  EXPECT_NE(Printed().find("Simulating time elapse = 3"), std::string::npos);
}

TEST_F(RecursiveDerivativeTest, AScalarDerivativeNameTakesNoMatrix) {
  MakeEnvironment(false);
  CVariable* scalar = env_->m_pHouse->CreateVariable("Deriv[9](s On a)", tok::SCALAR_NAME);
  const SourceLocation at{};
  ProgramNode* matrix = env_->NewNode(at, at, MatrixExpr_Type, Unit_Derivative_Node);
  env_->m_szMessage[0] = '\0';
  Process().runFlag = 1;  // errors end a run and keep their message
  EXPECT_THROW(AppendDerivativeEquation(*env_, scalar, nullptr, matrix), CalcError);
  Process().runFlag = 0;
  EXPECT_STREQ(env_->m_szMessage.data(), "Can not assign matrixi value to a scalar derivative name Deriv[9](s On a)");
}

TEST_F(RecursiveDerivativeTest, AChainElementWithoutDerivativeIsRefused) {
  const SourceLocation at{};
  for (const std::int32_t type : {ScalarExpr_Type, MatrixExpr_Type}) {
    ProgramNode* chain = env_->NewNode(at, at, type, Derivative_Chain_Node);
    RunValue value;
    EXPECT_FALSE(RunInRun(chain, value)) << type;
    EXPECT_EQ(error_, "Encounter null derivatives, ") << type;
  }
}

}  // namespace
