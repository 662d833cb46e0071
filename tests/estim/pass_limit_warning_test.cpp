// An iterative estimate that stops at its limit of passes without meeting
// its convergence test says so in a counted warning line and is still
// stored; one that converges says nothing.
#include <string>

#include "regression_fixture.h"

namespace {

// Greene's money demand data, 1966-1985 (interest rate, M2, GNP), as gretl
// ships them. Cochrane-Orcutt on their logarithms has no interior fixed
// point: rho drifts towards 1, and gretl's own iteration ends with "The
// convergence criterion was not met".
const char kMoneyDemand[] =
    "LOADDATA r M Y\n[1966]\n"
    "4.50 480.0 2208.3\n4.19 524.3 2271.4\n5.16 566.3 2365.6\n5.87 589.5 2423.3\n5.95 628.2 2416.2\n"
    "4.88 712.8 2484.8\n4.50 805.2 2608.5\n6.44 861.0 2744.1\n7.83 908.4 2729.3\n6.25 1023.1 2695.0\n"
    "5.50 1163.6 2826.7\n5.46 1286.6 2958.6\n7.46 1388.9 3115.2\n10.28 1497.9 3192.4\n11.77 1631.4 3187.1\n"
    "13.42 1794.4 3248.8\n11.02 1954.9 3166.0\n8.50 2188.8 3277.7\n8.80 2371.7 3492.0\n7.69 2563.6 3573.5\n"
    "[1985]\nEND LOADDATA;\n"
    "lm = Log(M); lr = Log(r); ly = Log(Y);\n";

class PassLimitWarningTest : public RegressionRunTest {
 protected:
  void SetUp() override {
    RegressionRunTest::SetUp();
    output_.calls.clear();
    env_->m_hMessageWindow = kMessageWindow;
  }
  // The warning lines written to the message window.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> lines;
    for (const std::string& call : output_.CallsTo("AppendMessageText"))
      if (call.find("Warning") != std::string::npos) lines.push_back(call);
    return lines;
  }
  static constexpr HostHandle kMessageWindow = 91;
};

TEST_F(PassLimitWarningTest, CochraneOrcuttWithoutAFixedPointWarnsAndKeepsTheEstimate) {
  Run(std::string(kMoneyDemand) + "RUN e AR1CORC lm = lr, ly;\n");
  const CRegressEquation* eq = Equation("e");
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->m_nIterations, 101);
  ASSERT_NE(eq->m_pRho, nullptr);
  EXPECT_GT(eq->m_pRho->data()[0], 0.98);
  EXPECT_EQ(env_->m_nWarnings, 1);
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("AR1CORC lm = lr, ly did not converge: it stopped at its limit after 101 passes, "
                             "the last one changing the estimates by "),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("the estimates of the last pass are kept"), std::string::npos) << warnings[0];
}

// Every iterative estimator, given a limit of one pass, warns and keeps its
// estimate; with the default limit the same estimates converge silently.
TEST_F(PassLimitWarningTest, EveryIterativeEstimatorWarnsAtItsLimitOnly) {
  const std::string data =
      "LOADDATA x y\n[1990]\n1 2.3\n2 3.9\n3 6.4\n4 7.8\n5 10.6\n6 12.2\n7 14.9\n8 16.1\n9 18.8\n10 20.4\n"
      "[1999]\nEND LOADDATA;\nPARAM a, b;\n";
  struct Case {
    const char* statement;
    const char* named;
  } cases[] = {
      {"a = 1; b = 1;\nRUN e LSQ y = a*Exp(b*x/10);\n", "LSQ y = a*Exp(b*x/10) did not converge"},
      {"a = 1; b = 1;\nRUN e ML -Sum((y - a*Exp(b*x/10))^2);\n", "ML -Sum((y - a*Exp(b*x/10))^2) did not converge"},
      {"RUN e AR1 y = x;\n", "AR1 y = x did not converge"},
      {"RUN e AR1CORC y = x;\n", "AR1CORC y = x did not converge"},
      {"RUN e OLS y = x, AR(1);\n", "OLS y = x, AR(1) did not converge"},
  };
  for (const Case& c : cases) {
    for (int limit : {1, 100}) {
      SCOPED_TRACE(std::string(c.statement) + " limit " + std::to_string(limit));
      SetUp();
      Process().options.olsOptions.m_iOlsMaxIter = limit;
      Run(data + c.statement);
      ASSERT_NE(Equation("e"), nullptr);
      ASSERT_NE(Equation("e")->m_pB, nullptr);
      const std::vector<std::string> warnings = Warnings();
      if (limit == 1) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(env_->m_nWarnings, 1);
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
      } else {
        EXPECT_TRUE(warnings.empty()) << warnings.front();
      }
      TearDown();
    }
  }
}

}  // namespace
