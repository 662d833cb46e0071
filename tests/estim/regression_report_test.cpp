// The regression report: number texts, the exact p-values, the std, t and
// Prob lines, the classic table, the restriction test, the AR rows, the
// charts handed to the host and the correlation block.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "estim/CovarianceCorrelation.h"
#include "estim/Probabilities.h"
#include "estim/RegressionReport.h"
#include "matrix/Matrix.h"
#include "regression_fixture.h"

namespace {

class RegressionReportTest : public RegressionRunTest {
 protected:
  void AllParts() {
    OlsOptions& o = Process().options.olsOptions;
    o.m_bOlsStdError = o.m_bOlsTValue = o.m_bOlsProbability = o.m_bOlsBasicStats = 1;
    o.m_bOlsClassicTable = o.m_bOlsCorrelation = 1;
    o.m_bOlsFittedChart = o.m_bOlsResidualChart = o.m_bOlsContribChart = 1;
  }
  static std::string Data() {
    return "LOADDATA y x1 x2\n[1990]\n"
           "3.1 1 2\n4.9 2 1\n7.2 3 4\n8.8 4 3\n11.1 5 6\n13.2 6 5\n14.8 7 8\n17.1 8 7\n16.9 9 2\n21.2 10 9\n"
           "[1999]\nEND LOADDATA;\n";
  }
};

TEST_F(RegressionReportTest, NumberTexts) {
  struct Case {
    int digits;
    double value;
    const char* number;
    const char* probability;
  };
  const Case cases[] = {
      {6, 1234567.0, "1.23457E+06", "1.23457E+06"},
      {6, 0.5, "0.5", "0.500000"},
      {0, 2.5, "3", "3"},
      {0, -2.7, "-3", "-3"},
      {0, -2.2, "-2", "-2"},
      {3, 0.0012345, "0.00123", "0.00123"},
      // a zero has no sign, however it was computed
      {6, -0.0, "0", "0.00000"},
      {0, -0.0, "0", "0"},
      {0, -0.3, "0", "0"},
  };
  for (const Case& c : cases) {
    Process().options.floatDigits = c.digits;
    EXPECT_EQ(FormatNumberText(c.value), c.number) << c.value;
    EXPECT_EQ(FormatProbabilityText(c.value), c.probability) << c.value;
  }
}

TEST_F(RegressionReportTest, PValuesAreExactStudentTails) {
  // Rectangle sums of the density give 0.0668 here; the exact tail is 0.07339.
  EXPECT_NEAR(TwoSidedStudentP(2.0, 10), 0.0733880347707404, 1e-12);
  EXPECT_NEAR(TwoSidedStudentP(-2.0, 10), 0.0733880347707404, 1e-12);
  EXPECT_NEAR(TwoSidedStudentP(0.0, 5), 1.0, 1e-15);
  EXPECT_NEAR(FQuantileAt(0.95, 6, 9), 3.373753647039, 1e-9);
}

TEST_F(RegressionReportTest, EveryPartOfTheReport) {
  AllParts();
  Run(Data() + "RUN eq OLS y = x1, x2;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  const std::string& out = output_.printed;
  EXPECT_NE(out.find("//OLS y = x1, x2;\n"), std::string::npos);
  EXPECT_NE(out.find("y =  "), std::string::npos);
  EXPECT_NE(out.find("//std  "), std::string::npos);
  EXPECT_NE(out.find("//t    "), std::string::npos);
  EXPECT_NE(out.find("//Prob "), std::string::npos);
  EXPECT_NE(out.find("//OLS [1990 To 1999] R2="), std::string::npos);
  // Each p-value is the exact two-sided tail with N - K = 7 degrees of freedom.
  const std::string p2 = "(" + FormatProbabilityText(TwoSidedStudentP(eq->m_pTStat->data()[1], 7)) + ")";
  EXPECT_NE(eq->m_strProbLine.find(p2), std::string::npos) << eq->m_strProbLine;
  // The std, t and Prob lines line up with the equation text.
  EXPECT_EQ(eq->m_strStdLine.size() + 2, eq->m_strTLine.size() + 2);
  EXPECT_EQ(eq->m_strTLine.size(), eq->m_strFittedEquation.size());
  // The classic table.
  EXPECT_NE(eq->m_strHeader.find("Equation Name: eq\nDependent Variable: y\nMethod: OLS\nDate: "), std::string::npos);
  EXPECT_NE(eq->m_strHeader.find("Actual Sample Period: [1990 To 1999]\nSample Size (Number of Observations): 10\n"),
            std::string::npos);
  ASSERT_EQ(eq->m_arTableRows.size(), 3u);
  EXPECT_EQ(eq->m_arTableRows[0].substr(0, 23), "Const" + std::string(18, ' '));
  EXPECT_EQ(eq->m_arTableRows[1].size(), 80u);
  EXPECT_NE(eq->m_strStatistics.find("F-Statistic [ 2,   7]"), std::string::npos);
  EXPECT_NE(out.find("/*\n======"), std::string::npos);
  EXPECT_EQ(eq->m_arCoefNames, (CStringArray{"Const", "* x1", "* x2"}));
  // Correlation block without the constant, and the three charts.
  EXPECT_NE(out.find("/*\n标本大小: 10, [1990 To 1999]\n相关系数矩阵\n"), std::string::npos);
  ASSERT_NE(eq->m_pCovCorr, nullptr);
  EXPECT_EQ(eq->m_pCovCorr->correlation->rows(), 3);  // y, x1, x2
  ASSERT_EQ(output_.charts.size(), 3u);
  EXPECT_EQ(output_.charts[0].title, "被解释变量图");
  EXPECT_EQ(output_.charts[1].title, "误差图");
  EXPECT_EQ(output_.charts[2].title, "解释变量贡献图");
  EXPECT_EQ(output_.charts[2].cols, 5);  // y, const * b, x1 * b, x2 * b, residuals
}

TEST_F(RegressionReportTest, RestrictionTestAndAutoregressiveRows) {
  AllParts();
  Run(Data() + "LOADDATA r0 r1 r2 rr\n0 1 -1 0\nEND LOADDATA;\nR = r0, r1, r2;\n"
               "RUN eq OLS y = x1, x2 FOR R = rr;\nRUN eqar OLS y = x1, AR(1);\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  EXPECT_NE(eq->m_strSummary.find("\n//Testing of restriction, F[1, 7]="), std::string::npos);
  EXPECT_NE(eq->m_strStatistics.find("Restriction F[1, 7] Test    "), std::string::npos);
  EXPECT_NE(eq->m_strHeader.find("Restriction Equation: R *b = rr\nDate:"), std::string::npos);
  EXPECT_NEAR(eq->m_pB->data()[1], eq->m_pB->data()[2], 1e-10);

  const CRegressEquation* ar = Equation("eqar");
  ASSERT_NE(ar, nullptr);
  ASSERT_EQ(ar->m_arTableRows.size(), 3u);
  EXPECT_EQ(ar->m_arTableRows[2].substr(0, 23), "AR(1)" + std::string(18, ' '));
  EXPECT_NE(ar->m_strFittedEquation.find("//AR=y-"), std::string::npos);
  EXPECT_NE(ar->m_strSummary.find(" Iterated="), std::string::npos);
  EXPECT_NE(ar->m_strHeader.find("Convergence Iterations: "), std::string::npos);
}

}  // namespace

// The covariances are the plain sums over the rows in order, to the last
// bit, whatever the count of rows and columns (blocks of rows, pairs taken
// four at a time and the rest), the excluded column left out.
TEST(CovarianceCorrelationTest, SumsAreThoseOfOneLoopPerPair) {
  for (const auto [rows, cols, excluded] : {std::tuple{1, 1, 0}, {300, 6, 1}, {257, 9, 0}, {1000, 11, 3}}) {
    Matrix data(rows, cols);
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) data.data()[c * rows + r] = std::sin(0.7 * r + c) * (c + 1) + 0.001 * r;
    const CovarianceCorrelation result(data, excluded);
    std::vector<int> used;
    for (int c = 0; c < cols; ++c)
      if (c + 1 != excluded) used.push_back(c);
    const int k = static_cast<int>(used.size());
    ASSERT_NE(result.covariance, nullptr);
    std::vector<double> mean(k);
    for (int i = 0; i < k; ++i) {
      double sum = 0;
      for (int t = 0; t < rows; ++t) sum += data.data()[used[i] * rows + t];
      mean[i] = sum / rows;
    }
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) {
        double sum = 0;
        for (int t = 0; t < rows; ++t)
          sum += (data.data()[used[i] * rows + t] - mean[i]) * (data.data()[used[j] * rows + t] - mean[j]);
        EXPECT_EQ(result.covariance->data()[j * k + i], sum / rows) << rows << "x" << cols << " " << i << "," << j;
      }
  }
}

extern "C" {
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}

// A regression runs the library's kernels on its own thread and gives the
// library its thread count back, also when the statement fails.
TEST_F(RegressionReportTest, TheKernelThreadCountIsGivenBack) {
  const int before = openblas_get_num_threads();
  openblas_set_num_threads(3);
  Run(Data() + "RUN eq OLS y = x1, x2;\n");
  EXPECT_EQ(openblas_get_num_threads(), 3);
  EXPECT_FALSE(RunProgram(Data() + "RUN bad OLS y = x1, x1;\n"));
  EXPECT_EQ(openblas_get_num_threads(), 3);
  openblas_set_num_threads(before);
}
