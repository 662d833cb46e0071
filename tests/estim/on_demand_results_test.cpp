// The results an estimated equation makes only when they are read (the
// contributions, Y beside the fitted values and the data's covariances) and
// the regressors its OLS
// estimate factors in place: what is read is what the definitions give, to
// the last bit, for each linear method, and a copy of the equation makes
// the same.
#include <cstring>
#include <string>

#include "estim/CovarianceCorrelation.h"
#include "estim/EquationMatrices.h"
#include "matrix/Matrix.h"
#include "regression_fixture.h"

namespace {

bool SameBits(const double* a, const double* b, int count) {
  return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(count)) == 0;
}

class OnDemandResultsTest : public RegressionRunTest {
 protected:
  static std::string Data() {
    return "LOADDATA y x1 x2 z1\n[1990]\n"
           "3.1 1 2 0.5\n4.9 2 1.5 1.1\n7.2 3 4 1.4\n8.8 4 3 2.2\n11.1 5 6 2.4\n13.2 6 5 3.3\n"
           "14.8 7 8 3.4\n17.1 8 7 4.1\n16.9 9 2 4.4\n21.2 10 9 5.2\n22.0 11 8.5 5.4\n"
           "[2000]\nEND LOADDATA;\nLOADDATA r0 r1 r2 rr\n0 1 -1 0\nEND LOADDATA;\nR = r0, r1, r2;\n";
  }

  // The contributions as defined: Y, each regressor of the joined data over
  // the period times its coefficient, and the residuals.
  static void ExpectContributionsAsDefined(const CRegressEquation& eq) {
    ASSERT_TRUE(eq.m_pContrib.IsPending());
    const Matrix* contributions = eq.m_pContrib.get();
    ASSERT_NE(contributions, nullptr);
    EXPECT_TRUE(eq.m_pContrib.IsMade());
    const int n = eq.m_period.GetPointCount();
    const int k = eq.m_pYX->cols() - 1;
    ASSERT_EQ(contributions->rows(), n);
    ASSERT_EQ(contributions->cols(), k + 2);
    const int offset = eq.m_pYX->rows() - n;  // an AR period starts later
    EXPECT_TRUE(SameBits(contributions->data(), eq.m_pYX->data() + offset, n));
    for (int j = 1; j <= k; ++j)
      for (int t = 0; t < n; ++t)
        EXPECT_EQ(contributions->data()[j * n + t], eq.m_pYX->data()[j * eq.m_pYX->rows() + offset + t] * eq.m_pB->data()[j - 1]);
    EXPECT_TRUE(SameBits(contributions->data() + (k + 1) * n, eq.m_pE->data(), n));
  }

  // Y beside the fitted values as defined: both over the period, with their
  // names and the period.
  static void ExpectActualAndFittedAsDefined(const CRegressEquation& eq) {
    const Matrix* pair = eq.m_pYY.get();
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(eq.m_pYY.IsMade());
    const int n = eq.m_period.GetPointCount();
    ASSERT_EQ(pair->rows(), n);
    ASSERT_EQ(pair->cols(), 2);
    EXPECT_TRUE(SameBits(pair->data(), eq.m_pY->data() + RowOffset(*eq.m_pY, eq.m_period), n));
    EXPECT_TRUE(SameBits(pair->data() + n, eq.m_pYFit->data() + RowOffset(*eq.m_pYFit, eq.m_period), n));
    EXPECT_EQ(ColumnName(*pair, 0), ColumnName(*eq.m_pY, 0));
    EXPECT_EQ(ColumnName(*pair, 1), ColumnName(*eq.m_pYFit, 0));
    EXPECT_FALSE(PeriodOf(*pair).IsDifferent(eq.m_period));
  }
};

TEST_F(OnDemandResultsTest, ContributionsAreMadeWhenReadAsDefined) {
  struct Case {
    const char* statement;
  };
  const Case cases[] = {
      {"RUN eq OLS y = x1, x2;"},
      {"RUN eq OLS y = x1, x2 FOR R = rr;"},
      {"RUN eq OLS y = x1, AR(1);"},
      {"RUN eq TSLS y = x1 INST = z1, x2;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Run(Data() + c.statement + "\n");
    const CRegressEquation* eq = Equation("eq");
    ASSERT_NE(eq, nullptr);
    ASSERT_TRUE(eq->m_pE && eq->m_pB && eq->m_pYX);
    ExpectContributionsAsDefined(*eq);
  }
}

TEST_F(OnDemandResultsTest, ActualAndFittedAreMadeWhenReadAsDefined) {
  // Without the chart of the fitted values the report does not read them.
  Process().options.olsOptions.m_bOlsFittedChart = 0;
  for (const char* statement : {"RUN eq OLS y = x1, x2;", "RUN eq OLS y = x1, x2 FOR R = rr;",
                                "RUN eq OLS y = x1, AR(1);", "RUN eq TSLS y = x1 INST = z1, x2;"}) {
    SCOPED_TRACE(statement);
    Run(Data() + statement + "\n");
    const CRegressEquation* eq = Equation("eq");
    ASSERT_NE(eq, nullptr);
    ASSERT_TRUE(eq->m_pY && eq->m_pYFit);
    EXPECT_TRUE(eq->m_pYY.IsPending());
    // A copy of the equation makes the pair from its own series.
    CRegressEquation copy;
    copy.CopyFrom(*eq);
    EXPECT_TRUE(copy.m_pYY.IsPending());
    ExpectActualAndFittedAsDefined(copy);
    ExpectActualAndFittedAsDefined(*eq);
    const Matrix* made = eq->m_pYY.get();
    EXPECT_TRUE(SameBits(copy.m_pYY->data(), made->data(), made->element_count()));
    // A copy of a made pair is a copy of it.
    CRegressEquation second;
    second.CopyFrom(*eq);
    EXPECT_TRUE(second.m_pYY.IsMade());
  }
}

TEST_F(OnDemandResultsTest, TheChartOfTheFittedValuesMakesThemForTheReport) {
  Run(Data() + "RUN eq OLS y = x1, x2;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  ASSERT_TRUE(eq->m_pYY.IsMade());
  ExpectActualAndFittedAsDefined(*eq);
}

// Plain OLS joins its series straight into Y and X and makes the joined
// data only when they are read; a period of the statement's own (the whole
// sample here) takes the path through the joined data. Both give the same
// results to the last bit, for an odd and an even count of rows, with and
// without restrictions, and the joined data made on demand are the joined
// data, labels included.
TEST_F(OnDemandResultsTest, OlsJoinedStraightIntoYAndXGivesWhatTheJoinedDataGive) {
  struct Case {
    const char* sample;
    const char* statement;
  };
  const Case cases[] = {
      {"[1990 To 2000]", "OLS y = x1, x2;"},
      {"[1990 To 2000]", "OLS y = x1, x2 FOR R = rr;"},
      {"[1991 To 2000]", "OLS y = x1, x2;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + " " + c.statement);
    // The even case loads the data from 1991 on, so that the plain
    // statement covers its ten points whole.
    std::string data = Data();
    if (std::string(c.sample) == "[1991 To 2000]") {
      const std::size_t first = data.find("[1990]\n");
      data.erase(first, data.find('\n', first + 7) + 1 - first);
      data.insert(first, "[1991]\n");
    }
    Run(data + "RUN plain " + c.statement + "\nRUN joined " + c.sample + " " + c.statement + "\n");
    const CRegressEquation* plain = Equation("plain");
    const CRegressEquation* joined = Equation("joined");
    ASSERT_TRUE(plain && joined);
    EXPECT_TRUE(plain->m_pYX.IsPending());
    EXPECT_TRUE(joined->m_pYX.IsMade());
    for (const int selector : {1, 4, 6, 7, 8, 9, 11}) {
      SCOPED_TRACE(selector);
      const Matrix* a = plain->SelectMatrix(selector);
      const Matrix* b = joined->SelectMatrix(selector);
      ASSERT_TRUE(a && b);
      ASSERT_EQ(a->rows(), b->rows());
      ASSERT_EQ(a->cols(), b->cols());
      EXPECT_TRUE(SameBits(a->data(), b->data(), a->element_count()));
      EXPECT_FALSE(PeriodOf(*a).IsDifferent(PeriodOf(*b)));
      for (int col = 0; col < a->cols(); ++col) EXPECT_EQ(ColumnName(*a, col), ColumnName(*b, col));
    }
    EXPECT_EQ(plain->m_pYX->labels()->m_ColumnCodes, joined->m_pYX->labels()->m_ColumnCodes);
    EXPECT_EQ(plain->m_pYX->labels()->m_ColumnTexts, joined->m_pYX->labels()->m_ColumnTexts);
    for (const int selector : {17, 18, 21, 22, 23, 24, 25}) EXPECT_EQ(plain->SelectScalar(selector), joined->SelectScalar(selector));
    EXPECT_EQ(plain->m_strFittedEquation, joined->m_strFittedEquation);
    EXPECT_EQ(plain->m_strTLine, joined->m_strTLine);
    EXPECT_EQ(plain->m_strSummary, joined->m_strSummary);
    EXPECT_EQ(plain->m_arCoefNames, joined->m_arCoefNames);
    // A copy of the plain equation makes the same joined data from its copies.
    CRegressEquation copy;
    copy.CopyFrom(*plain);
    ASSERT_TRUE(copy.m_pYX.IsMadeOrPending());
    EXPECT_TRUE(SameBits(copy.m_pYX->data(), joined->m_pYX->data(), joined->m_pYX->element_count()));
  }
}

TEST_F(OnDemandResultsTest, RegressorsFactoredInPlaceAreTheDataAgain) {
  // An even and an odd count of rows: the QR is made in X's storage either way.
  for (const char* statement : {"RUN eq OLS y = x1, x2;", "RUN eq [1991 To 2000] OLS y = x1, x2;"}) {
    SCOPED_TRACE(statement);
    Run(Data() + statement + "\n");
    const CRegressEquation* eq = Equation("eq");
    ASSERT_NE(eq, nullptr);
    ASSERT_EQ(eq->m_pX->rows(), eq->m_pYX->rows());
    EXPECT_TRUE(SameBits(eq->m_pX->data(), eq->m_pYX->data() + eq->m_pYX->rows(), eq->m_pX->element_count()));
    EXPECT_TRUE(SameBits(eq->m_pY->data(), eq->m_pYX->data(), eq->m_pY->rows()));
  }
}

TEST_F(OnDemandResultsTest, CovariancesAreMadeWhenReadOrPrinted) {
  Run(Data() + "RUN eq OLS y = x1, x2;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  // The report did not print them (the option is off), so they wait.
  ASSERT_TRUE(eq->m_pCovCorr.IsPending());
  const Matrix* covariance = eq->SelectMatrix(3);
  ASSERT_NE(covariance, nullptr);
  const CovarianceCorrelation direct(*eq->m_pYX, 2);  // without the constant, the first regressor
  ASSERT_EQ(covariance->element_count(), direct.covariance->element_count());
  EXPECT_TRUE(SameBits(covariance->data(), direct.covariance->data(), covariance->element_count()));
  EXPECT_TRUE(SameBits(eq->SelectMatrix(2)->data(), direct.correlation->data(), covariance->element_count()));

  Process().options.olsOptions.m_bOlsCorrelation = 1;
  Run(Data() + "RUN printed OLS y = x1, x2;\n");
  EXPECT_TRUE(Equation("printed")->m_pCovCorr.IsMade());
}

TEST_F(OnDemandResultsTest, ACopyMakesTheSameContributions) {
  Run(Data() + "RUN eq OLS y = x1, x2;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  CRegressEquation copy;
  copy.CopyFrom(*eq);
  ASSERT_TRUE(copy.m_pContrib.IsPending());
  const Matrix* copied = copy.m_pContrib.get();
  const Matrix* original = eq->m_pContrib.get();
  ASSERT_TRUE(copied && original);
  ASSERT_EQ(copied->element_count(), original->element_count());
  EXPECT_TRUE(SameBits(copied->data(), original->data(), copied->element_count()));
  // A copy of made contributions is a copy of them.
  CRegressEquation second;
  second.CopyFrom(*eq);
  EXPECT_TRUE(second.m_pContrib.IsMade());
}

}  // namespace
