// The regression statement: its forms, generated names, the constant it
// adds, the method and data messages, the result selectors, and the state
// it restores.
#include <cmath>
#include <string>

#include "eval/GeneratedColumns.h"
#include "regression_fixture.h"

namespace {

// Eight undated observations: y depends on x1 and x2; z is an instrument;
// w a weight; w2 two columns.
const char* kData =
    "LOADDATA y x1 x2 z w nil wave\n"
    "3.1 1 2 1.5 1 0 1\n"
    "4.9 2 1 2.5 2 0 0\n"
    "7.2 3 4 2.9 1 0 2\n"
    "8.8 4 3 4.4 3 0 1\n"
    "11.1 5 6 5.1 1 0 1\n"
    "13.2 6 5 6.3 2 0 0\n"
    "14.8 7 8 6.8 1 0 2\n"
    "17.1 8 7 8.2 2 0 1\n"
    "END LOADDATA;\n";

class RegressionStatementTest : public RegressionRunTest {};

TEST_F(RegressionStatementTest, ListFormEqualsTheEquationForm) {
  Run(std::string(kData) + "RUN a OLS y = x1, x2;\nRUN b OLS y, x1, x2;\nRUN cc OLS y, x1, x2;\nRUN cc;\n");
  const std::vector<double> expected = Values(Equation("a")->m_pB.get());
  ASSERT_EQ(expected.size(), 3u);  // the automatic constant, x1, x2
  for (const char* name : {"b", "cc"}) {
    const std::vector<double> b = Values(Equation(name)->m_pB.get());
    ASSERT_EQ(b.size(), expected.size()) << name;
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], expected[i], 1e-12) << name;
  }
}

TEST_F(RegressionStatementTest, UnnamedRegressionsGetNumberedNames) {
  Run(std::string(kData) + "OLS y = x1;\nOLS y = x2;\nOLS y = x1, x2;\n");
  EXPECT_NE(Equation("回归分析1 (OLS y = x1)"), nullptr);
  EXPECT_NE(Equation("回归分析2 (OLS y = x2)"), nullptr);
  EXPECT_NE(Equation("回归分析3 (OLS y = x1, x2)"), nullptr);
  EXPECT_EQ(env_->m_nRegressionCount, 3);
}

TEST_F(RegressionStatementTest, ConstantColumnIsRecognisedOnlyWhenItIsOne) {
  struct Case {
    const char* regressors;
    int expectedK;  // regressors the equation has, the automatic constant included
  };
  const Case cases[] = {
      {"x1, Const", 2},        // a named constant: nothing added
      {"x1, nil", 3},         // an all-zero column is no intercept (it then is singular, see below)
      {"x1, wave", 3},         // 1, 0, 2, 1 ... agrees in mean, first and last value, yet is no constant
      {"x1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regressors);
    SetUp();
    const bool ok = RunProgram(std::string(kData) + "RUN eq OLS y = " + c.regressors + ";\n");
    if (std::string(c.regressors).find("nil") != std::string::npos) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error_, "Matrix turns out to be singular: can't invert");
    } else {
      ASSERT_TRUE(ok) << error_;
      EXPECT_EQ(Equation("eq")->m_nRegressors, c.expectedK);
    }
    TearDown();
  }
}

TEST_F(RegressionStatementTest, AutomaticConstantCoversEveryUndatedObservation) {
  std::string program = "LOADDATA y x\n";
  for (int i = 0; i < 600; ++i) program += std::to_string(2 * i + (i % 3)) + " " + std::to_string(i) + "\n";
  program += "END LOADDATA;\nRUN eq OLS y = x;\n";
  Run(program);
  EXPECT_EQ(Equation("eq")->m_nObs, 600);
  EXPECT_EQ(Equation("eq")->m_nRegressors, 2);
}

TEST_F(RegressionStatementTest, MessagesOfTheStatementAndItsData) {
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"TSLS y = x1;", "Need instrument variables (use the keyword 'INST=' followed by instrument list)"},
      {"OLS y = x1 INST = z;", "Expect TSLS ,GLS or LSQ regress method if instrument list is used"},
      {"ML y = x1;", "Encounted surplus term after a likelihood expression, x1"},
      {"TSLS y = x1, x2 INST = z;",  // z and the constant it gets against Const, x1, x2
       "Number of instrument variables (curr=2) must be at least as large as explanantory variables (curr=3)"},
      {"OLS y = x1 FOR R3 = r1;",
       "Columns (3) of Left matrix (R3) of restriction equation not equals to the number (2) of regressors"},
      {"OLS y = x1 FOR R2 = r1;", "Number of rows of restricted equation are not equal, Left=1 , Right=2"},
      {"OLS y(WEIGHT = ww) = x1;", "Weighted matrix must be a single-column matrix, curr=2"},
      {"OLS y;", "No explantory variables"},
      {"OLS y = x1, x1;", "Matrix turns out to be singular: can't invert"},
      {"INST y = x1;", "The regression method INST has no estimator"},
      {"GLS y = x1 INST = z, x2;", "The regression method GLS has no estimator"},
      {"AR1HILU y = x1;", "The regression method AR1HILU has no estimator"},
      {"[2000 To 2003] OLS y = x1;", "Time-s do not have commond period, [1 To 8], [2000 To 2003]"},
      // AR and MA terms are written out only as items of the list; inside a
      // sum they would read as zeros and drop out of the fit.
      {"PARAM a, b;\nLSQ y = a + b*x1 + MA(1);",
       "Failed to expand all MA( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
      {"PARAM a, b;\nLSQ y = a + b*x1 + 0.5*AR(1);",
       "Failed to expand all AR( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
      {"LSQ y = x1, Log(1 + MA(2));",
       "Failed to expand all MA( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
  };
  const std::string setup = std::string(kData) +
                            "LOADDATA ra rb rc ra2\n0 1 0 1\nEND LOADDATA;\n"
                            "LOADDATA r1 r2a r2b\n0 0 1\n0 0 1\nEND LOADDATA;\n"
                            "R3 = ra, rb, rc;\nR2 = ra, rb;\nww = w, w;\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    EXPECT_EQ(RunError(setup + c.statement + "\n"), c.message);
    TearDown();
  }
}

// Data that leave nothing to estimate say what is wrong with them, instead
// of a result of infinite errors or a singular matrix.
TEST_F(RegressionStatementTest, DataThatCannotBeEstimatedSayWhy) {
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"RUN eq OLS y = x, z;", "No degrees of freedom left: 3 observations for 3 coefficients"},
      {"RUN eq OLS y = x, z, v;", "Too few observations: 3 observations for 4 coefficients"},
      {"lz = Sqrt(z);\nRUN eq OLS y = lz;", "Regressor lz holds an invalid value (NAN) at [1992]"},
      {"iy = y * Exp(1000 * (x - 4));\nRUN eq OLS iy = z;", "Dependent variable iy holds an invalid value (INF) at [1992]"},
  };
  const std::string data = "LOADDATA y x z v\n[1990]\n1 2 3 1\n2 3 1 0\n4 5 -2 1\n[1992]\nEND LOADDATA;\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    EXPECT_EQ(RunError(data + c.statement + "\n"), c.message);
    TearDown();
  }
}

// The first value that is not a number is named wherever it lies in a long
// series: in the first block of values the test takes at once, in a later
// one, or in the rest after the last whole block, and in a later block of
// the copy of the data that the test runs beside (X of 1500 rows and three
// columns is 4500 values, the dependent series of 2500 rows more than one
// block).
TEST_F(RegressionStatementTest, TheFirstInvalidValueOfALongSeriesIsNamed) {
  struct Case {
    int rows;
    int invalid;
    bool dependent;
  };
  const Case cases[] = {{600, 3, false},    {600, 300, false},   {600, 598, false},
                        {1500, 40, false},  {1500, 1499, false}, {2500, 2300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, invalid at " + std::to_string(c.invalid));
    std::string data = "LOADDATA y x w\n";
    for (int t = 1; t <= c.rows; ++t)
      data += std::to_string(t % 7) + " " + std::to_string(t % 5) +
              (t == c.invalid || t == c.invalid + 1 ? " -1\n" : " 1\n");
    data += "END LOADDATA;\n";
    SetUp();
    if (c.dependent)
      EXPECT_EQ(RunError(data + "lw = Sqrt(w);\nRUN eq OLS lw = x, y;\n"),
                "Dependent variable lw holds an invalid value (NAN) at [" + std::to_string(c.invalid) + "]");
    else
      EXPECT_EQ(RunError(data + "lw = Sqrt(w);\nRUN eq OLS y = x, lw;\n"),
                "Regressor lw holds an invalid value (NAN) at [" + std::to_string(c.invalid) + "]");
    TearDown();
  }
}

// Statistics that cannot be computed read "n/a" with a line that says why,
// and an estimate from a start value that is not finite is refused instead
// of reporting infinite estimates as a result.
TEST_F(RegressionStatementTest, WhatCannotBeComputedIsSaid) {
  const std::string data = "LOADDATA y x\n3 1\n3 2\n3 4\n3 3\n3 5\nEND LOADDATA;\n";
  Run(data + "RUN eq OLS y = Const, x;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  EXPECT_NE(eq->m_strSummary.find("R2=n/a R2-Adjusted=n/a"), std::string::npos) << eq->m_strSummary;
  EXPECT_NE(eq->m_strSummary.find("R2 cannot be computed: the dependent variable does not vary"), std::string::npos)
      << eq->m_strSummary;

  const std::string ml = "LOADDATA y x\n1 2\n2 3\n3 5\n4 4\n5 6\nEND LOADDATA;\nPARAM a, b;\nb = 1;\n";
  for (const char* start : {"a = 1E308 * 10;", "a = -1E308 * 10;", "a = 1E308 * 10 - 1E308 * 10;"}) {
    SCOPED_TRACE(start);
    SetUp();
    const std::string error = RunError(ml + start + "\nRUN e ML -0.5*(y - a - b*x)^2;\n");
    EXPECT_EQ(error.rfind("The start value of parameter a is ", 0), 0u) << "[" << error << "]";
    SetUp();
    EXPECT_NE(RunError(ml + start + "\nRUN e LSQ y = a + b * x;\n").find("start value of parameter a"),
              std::string::npos);
  }
}

TEST_F(RegressionStatementTest, ResultSelectors) {
  Run(std::string(kData) +
      "RUN eq OLS y = x1, x2;\n"
      "b = MATRIX eq[1];\nb[1] = 1000;\n"
      "n = SCALAR eq[20];\nk = SCALAR eq[19];\nr2 = SCALAR eq[21];\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  EXPECT_NE(eq->m_pB->data()[0], 1000.0);  // the copy changed, not the equation
  EXPECT_EQ(Var("n")->GetScalar(), 8.0);
  EXPECT_EQ(Var("k")->GetScalar(), 3.0);
  EXPECT_DOUBLE_EQ(Var("r2")->GetScalar(), eq->m_dR2);

  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"q = MATRIX never[1];", "Regression never has not been initiated yet."},
      {"q = MATRIX eq[15];", "Matrix is not created."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    EXPECT_EQ(RunError(std::string(kData) + "RUN eq OLS y = x1;\nnever OLS y = x2;\n" + c.statement + "\n"),
              c.message);
    TearDown();
  }
  SetUp();
  Run(std::string(kData) + "never OLS y = x2;\ns = SCALAR never[23];\n");
  EXPECT_EQ(Var("s")->GetScalar(), 0.0);
}

TEST_F(RegressionStatementTest, StateIsRestoredAfterAnError) {
  env_->m_bTimeChecked = 1;
  EXPECT_FALSE(RunProgram(std::string(kData) + "[1 To 8] OLS y = x1, x1;\n"));
  EXPECT_EQ(env_->m_bTimeChecked, 1);
  EXPECT_FALSE(InRegressionStatement());
}

}  // namespace

namespace {

// An undated data block one value longer than the program's ten years is
// dated by the block rule at the next frequency that holds its rows, so
// the estimate's series differ in length and frequency (the crash
// was LSQ reading a cut copy of y that the definitions' runs had freed).
// Every estimator fits the first ten values with the estimates and
// statistics it has for them dated yearly; a sub-period of the program's
// years stops with a clean error. The MA cases need the constant and the
// innovations over y as the statement reads it (yearly), not as y is
// stored: both were at the block's frequency and stopped at a bound. The
// definition case (z = b1 * x) also shows each parameter derived afresh:
// with the previous parameter's dependency states z was taken for
// independent of b1 and the estimate stopped as singular.
class UndatedBlockTest : public RegressionRunTest {};

TEST_F(UndatedBlockTest, AnUndatedBlockLongerThanThePeriodIsFitOrRefusedByEveryEstimator) {
  const std::string head = "Option Time = [1990 To 1999];\nx = Time - 1989;\nw = Time - 1985;\nzi = Sqrt(x);\n";
  const std::string values = "3.1 4.9 7.2 8.8 11.1 13.2 14.8 17.1 19.2 20.7";
  const std::string undated = "LOADDATA y\n" + values + " 99\nEND LOADDATA;\n";
  const std::string dated = "LOADDATA y\n" + values + "\nEND LOADDATA;\n";
  const std::string params = "PARAM b1, b2;\nb1 = 1;\nb2 = 0.5;\n";
  const char* const statements[] = {
      "RUN e OLS y = x;",
      "RUN e OLS y = x, AR(1);",
      "RUN e OLS y(WEIGHT = w) = x;",
      "RUN e TSLS y = x INST = Const, zi;",
      "RUN e AR1 y = x;",
      "RUN e AR1CORC y = x;",
      "RUN e AR1CORC2 y = x;",
      "RUN e LSQ y = b1 + b2 * x;",
      "zz = b1 * x;\nRUN e LSQ y = zz + b2;",
      "RUN e LSQ y(WEIGHT = w) = b1 + b2 * x;",
      "RUN e ML -0.5*(y - b1 - b2*x)^2;",
      "RUN e ML -Sum((y - b1 - b2 * x)^2);",
      "b1 = 500;\nb2 = 0.0001;\nRUN e LSQ y = b1 * (1 - Exp(-b2 * x));",
      "RUN e LSQ y = Const, x, MA(1);",
      "RUN e LSQ y = b1 * Const + b2 * x;",
      "RUN e LSQ y = Const, x, MA1TO(2);",
      "RUN e LSQ y = Const, x, AR(1), MA(1);",
      "RUN e LSQ y(WEIGHT = w) = Const, x, MA(1);",
      "RUN e LSQ y(WEIGHT = w) = Const, x, AR(1), MA1TO(2);",
  };
  // What an estimate is: its coefficients, their standard errors, and the
  // period, observations and statistics of its report.
  const auto fit = [&]() {
    const CRegressEquation* e = Equation("e");
    std::vector<double> values;
    if (!e) return values;
    values = Values(e->m_pB.get());
    for (double s : Values(e->m_pStdErr.get())) values.push_back(s);
    const TimePeriod p = e->m_period;
    for (double v : {double(p.startYear), double(p.startSub), double(p.endYear), double(p.endSub),
                     double(p.frequency), double(e->m_nObs), e->m_dRSS, e->m_dR2, e->m_dDW, e->m_dS2})
      values.push_back(v);
    return values;
  };
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    SetUp();
    Run(head + dated + params + statement + "\n");
    const std::vector<double> expected = fit();
    TearDown();
    ASSERT_FALSE(expected.empty());
    SetUp();
    Run(head + undated + params + statement + "\n");
    const std::vector<double> b = fit();
    ASSERT_EQ(b.size(), expected.size());
    for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], expected[i], 1e-6 * (1 + std::abs(expected[i]))) << i;
    TearDown();
    // Over a sub-period the two frequencies cannot be matched: an error,
    // never a crash or a result.
    std::string sub = statement;
    const std::size_t method = sub.find("RUN e ") + 6;
    sub.insert(sub.find(' ', method), " [1991 To 1998]");
    SetUp();
    EXPECT_FALSE(RunProgram(head + undated + params + sub + "\n")) << sub;
    EXPECT_FALSE(error_.empty());
    TearDown();
  }
}

}  // namespace

namespace {

// Param(n) names its parameter by the index: two terms written with
// Param(1) are one parameter with one estimate (y = a * (1 + x1) here),
// and the report says so under the summary rather than passing over it.
TEST_F(RegressionStatementTest, TermsOfOneParamIndexAreOneParameterAndTheReportSaysSo) {
  Run(std::string(kData) + "RUN e LSQ y = Param(1) + Param(1) * x1 + Param(2) * x2;\n"
                           "RUN f LSQ y = Param(1) + Param(2) * x1;\n");
  const CRegressEquation* e = Equation("e");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_pB->rows(), 2);
  EXPECT_NE(e->m_strSummary.find("//Param(1) is written 2 times in the equation: they are one parameter"),
            std::string::npos)
      << e->m_strSummary;
  EXPECT_EQ(e->m_strSummary.find("Param(2) is written"), std::string::npos) << e->m_strSummary;
  EXPECT_EQ(Equation("f")->m_strSummary.find("is written"), std::string::npos) << Equation("f")->m_strSummary;
}

}  // namespace
