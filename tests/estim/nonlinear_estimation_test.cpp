// Behaviour of LSQ and ML that the reference tables do not pin: linear
// models against OLS, weights and instruments, the iteration limit, the
// step test, AR and MA terms written out in parameters, reruns, the
// estimated equation text, the likelihood of the spector data, and the
// messages of the estimators and of the AR/MA expansion.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "estim/RegressionReport.h"
#include "lang/ParseErrors.h"
#include "regression_fixture.h"

namespace {

// Yearly 1970 to 1989: y follows x with an autocorrelated disturbance.
std::string YearlyData() {
  std::string text = "LOADDATA y x w z\n[1970]\n";
  double u = 0;
  for (int t = 0; t < 20; ++t) {
    u = 0.6 * u + std::sin(2.1 * t) * 0.8;
    const double x = 10 + t + 3 * std::cos(0.7 * t);
    const double z = x + std::sin(1.3 * t);
    text += std::to_string(2 + 0.5 * x + u) + " " + std::to_string(x) + " " + std::to_string(1 + (t % 3)) + " " +
            std::to_string(z) + "\n";
  }
  return text + "[1989]\nEND LOADDATA;\n";
}

class NonlinearEstimationTest : public RegressionRunTest {
 protected:
  void ExpectSameCoefficients(const CRegressEquation* a, const CRegressEquation* b, double tolerance) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->m_pB->rows(), b->m_pB->rows());
    for (int i = 0; i < a->m_pB->rows(); ++i) {
      EXPECT_NEAR(a->m_pB->data()[i], b->m_pB->data()[i], tolerance) << i;
      EXPECT_NEAR(a->m_pStdErr->data()[i], b->m_pStdErr->data()[i], tolerance) << i;
    }
  }
};

// Constant derivative columns (Param(1) by itself) make a linear model
// that one Gauss-Newton step solves: the estimates and standard errors are
// those of OLS, with plain, weighted and instrumented data alike.
TEST_F(NonlinearEstimationTest, LinearModelsMatchTheLinearEstimators) {
  struct Case {
    const char* lsq;
    const char* linear;
  };
  const Case cases[] = {
      {"RUN n LSQ y = Param(1) + Param(2)*x;", "RUN l OLS y = x;"},
      {"RUN n LSQ y(WEIGHT = w) = Param(1) + Param(2)*x;", "RUN l OLS y(WEIGHT = w) = x;"},
      {"RUN n LSQ y = Param(1) + Param(2)*x INST = Const, z, w;", "RUN l TSLS y = x INST = z, w;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lsq);
    SetUp();
    // With instruments the step fits the projected residuals with the
    // plain derivative columns, so it approaches the fit linearly: a tight
    // tolerance lets all three reach it.
    Process().options.olsOptions.m_dOlsTolerance = 1e-12;
    Run(YearlyData() + c.lsq + "\n" + c.linear + "\n");
    const CRegressEquation* n = Equation("n");
    ExpectSameCoefficients(n, Equation("l"), 1e-7);
    EXPECT_NEAR(n->m_dRSS, Equation("l")->m_dRSS, 1e-7);
    TearDown();
  }
}

TEST_F(NonlinearEstimationTest, AStartAtTheFitEndsAfterOneIteration) {
  // y = 2 + 0.5 x exactly: the first step from the fit is within the
  // tolerance at once.
  std::string data = "LOADDATA y x\n";
  for (int t = 1; t <= 10; ++t) data += std::to_string(2 + 0.5 * t) + " " + std::to_string(t) + "\n";
  Run(data + "END LOADDATA;\nPARAM a, b;\na = 2;\nb = 0.5;\nRUN n LSQ y = a + b*x;\n");
  ASSERT_NE(Equation("n"), nullptr);
  EXPECT_EQ(Equation("n")->m_nIterations, 1);
}

// A model that cannot converge within the limit stops after limit + 1
// iterations and says so in its report.
TEST_F(NonlinearEstimationTest, TheIterationLimitIsReported) {
  Process().options.olsOptions.m_iOlsMaxIter = 3;
  Run(YearlyData() + "PARAM a, b;\na = 1;\nb = 0.001;\nRUN n LSQ y = a*Exp(b*x);\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->m_nIterations, 4);
  EXPECT_NE(output_.printed.find("!!Maximum Iterations Encountered"), std::string::npos) << output_.printed;
}

// An ML search whose best point has a parameter at zero never meets the
// relative step test: it halves its trial step on every iteration to the
// limit (about a hundred), past the range of a 32-bit divisor, and still
// reports the best point with its likelihood.
TEST_F(NonlinearEstimationTest, AnMlSearchThatNeverConvergesKeepsItsBestPoint) {
  Run("Option Time = [1990 To 1999];\nx = Time - 1989;\nLOADDATA y\n[1990]\n3 2 7 9 11 13 15 17 19 21\n"
      "END LOADDATA;\nPARAM b1, b2;\nb1 = 500; b2 = 0.0001;\nRUN g ML -Sum((y - b1 - b2 * x)^2);\n");
  const CRegressEquation* g = Equation("g");
  ASSERT_NE(g, nullptr);
  EXPECT_GT(g->m_nIterations, 40);
  EXPECT_NEAR(g->m_pB->data()[0], 0, 1e-9);
  EXPECT_NEAR(g->m_pB->data()[1], 117.0 / 55.0, 1e-9);  // the least-squares fit: its intercept is 0 here
  EXPECT_NEAR(g->m_dLogL, -6.76364, 1e-5);
  EXPECT_NE(output_.printed.find("!!Maximum Iterations Encountered"), std::string::npos) << output_.printed;
}

// Steps are measured against their parameter: a rate of 5e-4 must not stop
// the search at its first step because the step is below 0.001.
TEST_F(NonlinearEstimationTest, SmallParametersIterateToTheirFit) {
  std::string data = "LOADDATA y x\n";
  for (int t = 1; t <= 30; ++t) {
    const double x = 50.0 * t;
    data += std::to_string(240 * (1 - std::exp(-5.5e-4 * x))) + " " + std::to_string(x) + "\n";
  }
  Run(data + "END LOADDATA;\nPARAM b1, b2;\nb1 = 500;\nb2 = 0.0001;\nRUN n LSQ y = b1*(1-Exp(-b2*x));\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  EXPECT_NEAR(n->m_pB->data()[0], 240, 1e-3);
  EXPECT_NEAR(n->m_pB->data()[1], 5.5e-4, 1e-8);
  EXPECT_GT(n->m_nIterations, 1);
}

// The AR rewriting works on a copy: a statement run again (here in a loop)
// estimates the model as written, not a rewriting of its rewriting.
TEST_F(NonlinearEstimationTest, ArTermsAreWrittenOutAndRerunAlike) {
  Run(YearlyData() + "FOR i = 1 TO 2;\n  RUN n LSQ y = Const, x, AR(1);\nNEXT i;\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->m_pB->rows(), 3);
  EXPECT_EQ(env_->ExpressionToText(n->m_pModel),
            "Param(1)*Const+Param(2)*x+Param(3)*y(-1)-(Param(3)*((Param(1)*Const+Param(2)*x)(-1)))");
  // The AR(1) estimate of the linear estimator is the same model.
  Run("RUN l OLS y = x, AR(1);\n");
  EXPECT_NEAR(n->m_pB->data()[2], Equation("l")->m_pRho->data()[0], 1e-3);
  EXPECT_EQ(n->m_period.Format(), "[1971 To 1989]");
}

TEST_F(NonlinearEstimationTest, MaTermsFilterTheResidualsAndShortenTheSample) {
  Run(YearlyData() + "RUN n LSQ y = Const, x, MA(1);\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->m_pB->rows(), 3);
  EXPECT_EQ(n->m_period.Format(), "[1971 To 1989]");
  EXPECT_EQ(n->m_nObs, 19);
  ASSERT_TRUE(env_->m_pMAInnovations);
  EXPECT_EQ(env_->m_pMAInnovations->rows(), 20);
  EXPECT_TRUE(std::isfinite(n->m_pB->data()[2]));
  EXPECT_LT(std::abs(n->m_pB->data()[2]), 1.0);
}

// Undated data are numbered from 1: the residual series of the MA terms
// is numbered so too.
TEST_F(NonlinearEstimationTest, MaTermsOfUndatedData) {
  std::string data = "LOADDATA y x\n";
  double e = 0, previous = 0;
  for (int t = 1; t <= 40; ++t) {
    e = std::sin(1.7 * t) * 0.5;
    data += std::to_string(1 + 0.8 * t + e + 0.4 * previous) + " " + std::to_string(t) + "\n";
    previous = e;
  }
  Run(data + "END LOADDATA;\nRUN n LSQ y = Const, x, MA(1);\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->m_nObs, 39);
  EXPECT_NEAR(n->m_pB->data()[1], 0.8, 0.05);
}

TEST_F(NonlinearEstimationTest, EstimatedEquationTextWritesValuesInPlace) {
  Run(YearlyData() + "PARAM a, b;\na = 1;\nb = 0.1;\nRUN n LSQ y = a - b*x;\n");
  const CRegressEquation* n = Equation("n");
  ASSERT_NE(n, nullptr);
  const std::string a = FormatNumberText(n->m_pB->data()[0]);
  const std::string b = FormatNumberText(-n->m_pB->data()[1]);
  // b is negative at the fit: it stands in parentheses.
  EXPECT_EQ(n->GetEstimatedEquationText(), "y = " + a + " - (-" + b + ")*x;");
  // The parameters as assignments, each padded to its column.
  EXPECT_NE(output_.printed.find("//Param a=" + a + ";"), std::string::npos) << output_.printed;
  EXPECT_NE(output_.printed.find(" b=-" + b), std::string::npos) << output_.printed;
}

// The logit of the spector data by ML: the likelihood is written with a
// definition of the index that the engine follows.
TEST_F(NonlinearEstimationTest, SpectorLogitByMaximumLikelihood) {
  const std::string reference = ReadWholeFile(std::string(CB_REFERENCE_DIR) + "/spector_logit_probit.json");
  const std::size_t logitAt = reference.find("\"logit\"");
  const std::size_t probitAt = reference.find("\"probit\"");
  const std::string logit = reference.substr(logitAt, probitAt - logitAt);
  auto numbers = [&](const std::string& key) {
    std::vector<double> values;
    const std::size_t open = logit.find('[', logit.find("\"" + key + "\""));
    const std::size_t close = logit.find(']', open);
    std::string list = logit.substr(open + 1, close - open - 1);
    for (std::size_t at = list.find('"'); at != std::string::npos; at = list.find('"', list.find('"', at + 1) + 1))
      values.push_back(std::stod(list.substr(at + 1)));
    return values;
  };
  const std::vector<double> coef = numbers("coef");
  const std::vector<double> se = numbers("se_observed_hessian");
  const double lnl = std::stod(logit.substr(logit.find('"', logit.find(':', logit.find("\"lnl\"")) + 1) + 1));

  Run(DataBlock(ReadCsv(std::string(CB_REFERENCE_DIR) + "/spector.csv")) +
      "PARAM b0, b1, b2, b3;\nb0 = 0;\nb1 = 0;\nb2 = 0;\nb3 = 0;\n"
      "xb = b0 + b1*GPA + b2*TUCE + b3*PSI;\n"
      "RUN m ML Sum(GRADE*xb - Log(1 + Exp(xb)));\n");
  const CRegressEquation* m = Equation("m");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->m_pB->rows(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(Lre(m->m_pB->data()[i], coef[i]), 6) << i;
    EXPECT_GE(Lre(m->m_pStdErr->data()[i], se[i]), 6) << i;
  }
  EXPECT_GE(Lre(m->m_dLogL, lnl), 8);
  EXPECT_EQ(m->m_nObs, 1);  // a scalar likelihood
  EXPECT_NE(output_.printed.find("Log Likelihood="), std::string::npos) << output_.printed;
  EXPECT_NE(output_.printed.find("//Param b0="), std::string::npos) << output_.printed;
}

// The likelihood as a series is summed, over the statement's period when
// one is given.
TEST_F(NonlinearEstimationTest, SeriesLikelihoodSumsOverItsPeriod) {
  // The maximum of -(y - m)^2 summed is the mean: 3.6 over all five
  // points, 4 over 1971 to 1973.
  Run("LOADDATA y\n[1970]\n1\n2\n4\n6\n5\n[1974]\nEND LOADDATA;\nPARAM m;\nm = 1;\n"
      "RUN a ML -(y - m)^2;\nRUN b [1971 To 1973] ML -(y - m)^2;\n");
  ASSERT_NE(Equation("a"), nullptr);
  ASSERT_NE(Equation("b"), nullptr);
  EXPECT_NEAR(Equation("a")->m_pB->data()[0], 3.6, 1e-9);
  EXPECT_NEAR(Equation("b")->m_pB->data()[0], 4.0, 1e-9);
  EXPECT_EQ(Equation("a")->m_nObs, 5);
  EXPECT_EQ(Equation("b")->m_nObs, 3);
  EXPECT_NEAR(Equation("a")->m_dLogL, -17.2, 1e-9);
  // The inverse Hessian of -sum (y - m)^2 is -1 / (2 N).
  EXPECT_NEAR(Equation("a")->m_pStdErr->data()[0], std::sqrt(1.0 / 10), 1e-12);
  // Over the three points of the period: 1 / (2 * 3), not the five points'.
  EXPECT_NEAR(Equation("b")->m_pStdErr->data()[0], std::sqrt(1.0 / 6), 1e-12);
}

// An undated dependent series longer than the program's period is cut to
// it, and that cut copy is a temporary of the statement; the definitions the
// estimators run again at every step (x here) are assignments, which freed
// the statement's temporaries, the dependent series among them, and the
// next step read freed memory. So did a dependent series defined by a
// statement that appears in its own model: running its definition again
// gave it a new value and freed the one read. The fits of y = 1..10
// against x = 1..10 and of x against its own lag.
TEST_F(NonlinearEstimationTest, DefinitionsRunDuringAnEstimateKeepItsData) {
  const std::string data =
      "Option Time = [1990 To 1999];\nx = Time - 1989;\n"
      "LOADDATA y\n1 2 3 4 5 6 7 8 9 10 11\nEND LOADDATA;\nPARAM b1, b2;\nb1 = 1;\nb2 = 0.5;\n";
  struct Case {
    const char* statement;
    double b1, b2;
  };
  const Case cases[] = {
      {"RUN e LSQ y = b1 + b2 * x;", 0, 1},
      {"RUN e ML -Sum((y - b1 - b2 * x)^2);", 0, 1},
      {"RUN e LSQ x = b1 + b2 * x(-1);", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    Run(data + c.statement + "\n");
    const CRegressEquation* e = Equation("e");
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->m_pB->data()[0], c.b1, 1e-6);
    EXPECT_NEAR(e->m_pB->data()[1], c.b2, 1e-6);
    TearDown();
  }
}

TEST_F(NonlinearEstimationTest, RunErrorsOfTheEstimators) {
  struct Case {
    const char* program;
    const char* message;
  };
  const Case cases[] = {
      {"RUN n LSQ y = 2*x;", "Parameters not found. Use Param to declare parameters or using Param(1), Param(2)..."},
      {"w2 = w, w;\nRUN n LSQ y(WEIGHT = w2) = Param(1)*x;", "Weighted matrix must be a single-column matrix, curr=2"},
      {"RUN n ML Sum(y);", "Parameters not found"},
      {"PARAM m;\nRUN n ML Sum(-(y - m - AR(1))^2);",
       "AR( ) and MA( ) terms cannot be used in a likelihood expression; write the lagged series instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    SetUp();
    EXPECT_EQ(RunError(YearlyData() + c.program + "\n"), c.message);
    TearDown();
  }
}

TEST_F(NonlinearEstimationTest, CancelEndsTheIterations) {
  Run(YearlyData());
  // The statement's own poll comes first, the estimator's next.
  output_.cancelAtPoll = static_cast<int>(output_.CallsTo("CheckCancel").size()) + 2;
  EXPECT_EQ(RunError("RUN n LSQ y = Param(1) + Param(2)*x;\n"), "Calculation Cancelled...");
  EXPECT_EQ(Equation("n"), nullptr);
}

// The AR and MA terms of assignments: what the expansion writes and the
// parse errors of the terms it cannot write out.
TEST_F(NonlinearEstimationTest, ArTermsOfAssignmentsAreWrittenOut) {
  struct Case {
    const char* statement;
    const char* expanded;  // the right side as the expansion leaves it; "" when only the error counts
    const char* message;   // the parse error, "" when none
  };
  const Case cases[] = {
      {"Y = a + b*X + rho*AR(1);", "a+b*X+rho*AR(1)+rho*((Y-(a+b*X+rho*AR(1)))(-1))", ""},
      {"Y = a - rho*AR(2);", "a-(rho*AR(2))-(rho*((Y-(a-(rho*AR(2))))(-2)))", ""},
      {"Y = AR(1) + a;", "AR(1)+a+(Y-(AR(1)+a))(-1)", ""},
      {"Y = a + (rho*AR(1));", "",
       "Failed to expand all AR( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
      {"Y = a + Log(AR(1));", "",
       "Failed to expand all AR( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
      {"Y = a + MA(1);", "",
       "Failed to expand all MA( ) terms. Don't let it be between parentheses or inside several consecutive "
       "multiplication items"},
      {"Y = a + rho*AR1To(2);", "", "Please manually expand Ar1To( ) or SAR() to AR(1), AR(2)..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    ProgramNode* root = Parse(std::string("MATRIX X, Y, a;\nSCALAR b, rho;\n") + c.statement + "\n");
    std::vector<std::string> messages;
    for (const auto& line : RecordedErrorLines()) messages.push_back(line.text);
    if (*c.message) {
      ASSERT_FALSE(messages.empty());
      EXPECT_NE(messages.front().find(c.message), std::string::npos) << messages.front();
    } else {
      EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
      const std::vector<ProgramNode*> statements = Statements(root);
      ASSERT_FALSE(statements.empty());
      ProgramNode* assignment = statements.back();
      std::string text = env_->ExpressionToText(assignment->child2.node());
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      EXPECT_EQ(text, c.expanded);
    }
    TearDown();
  }
}

}  // namespace
