// Behaviour of the estimators that the reference tests do not pin: weights,
// PDL end-point restrictions, AR terms and their sample, AR(1) maximum
// likelihood, two-stage least squares with every regressor an instrument,
// the constructor from matrices, and the deep copy.
#include <cmath>
#include <string>

#include "regression_fixture.h"

namespace {

// Yearly 1970 to 1989: y follows x with an autocorrelated disturbance.
std::string YearlyData() {
  std::string text = "LOADDATA y x w\n[1970]\n";
  double u = 0;
  for (int t = 0; t < 20; ++t) {
    u = 0.6 * u + std::sin(2.1 * t) * 0.8;
    const double x = 10 + t + 3 * std::cos(0.7 * t);
    text += std::to_string(2 + 0.5 * x + u) + " " + std::to_string(x) + " " + std::to_string(1 + (t % 3)) + "\n";
  }
  return text + "[1989]\nEND LOADDATA;\n";
}

class EstimatorBehaviourTest : public RegressionRunTest {};

TEST_F(EstimatorBehaviourTest, WeightsScaleEveryColumnByTheirMeanOneForm) {
  Run(YearlyData() + "RUN wls OLS y(WEIGHT = w) = x;\n");
  // The same regression written out, without an automatic constant.
  Process().options.olsOptions.m_bOlsAutoConst = 0;
  Run("wn = w / (SUM(w) / 20);\nyw = y * wn;\nxw = x * wn;\nRUN manual OLS yw = wn, xw;\n");
  const CRegressEquation* wls = Equation("wls");
  const CRegressEquation* manual = Equation("manual");
  ASSERT_NE(wls, nullptr);
  ASSERT_NE(manual, nullptr);
  double sum = 0;
  for (double v : Values(wls->m_pWeights.get())) sum += v;
  EXPECT_NEAR(sum / 20, 1.0, 1e-12);
  // The weighted constant column is the weight series itself.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(wls->m_pB->data()[i], manual->m_pB->data()[i], 1e-9) << i;
}

// Weighted least squares against statsmodels 0.13's WLS (weights the squares of
// the system's normalised weight multipliers): the fit statistics are taken
// about the weighted mean of the dependent variable.
TEST_F(EstimatorBehaviourTest, WeightedFitStatisticsAreTakenAboutTheWeightedMean) {
  Run("LOADDATA y x w\n[1990]\n"
      "3.1 1 1.0\n4.0 2 0.5\n4.4 3 2.0\n5.9 4 1.5\n6.1 5 0.8\n7.7 6 1.2\n"
      "8.0 7 0.6\n9.6 8 2.2\n9.9 9 1.0\n11.8 10 0.4\n12.1 11 1.8\n13.9 12 0.9\n"
      "[2001]\nEND LOADDATA;\nRUN wls OLS y(WEIGHT = w) = x;\n");
  const CRegressEquation* wls = Equation("wls");
  ASSERT_NE(wls, nullptr);
  struct Expected {
    const char* what;
    double value, reference;
  };
  const Expected table[] = {
      {"b const", wls->m_pB->data()[0], 1.79170213},
      {"b x", wls->m_pB->data()[1], 0.95595161},
      {"R2", wls->m_dR2, 0.9910020707829872},
      {"adjusted R2", wls->m_dR2Adj, 0.9901022778612859},
      {"F", wls->m_dF, 1101.3668221675405},
      {"weighted mean", wls->m_dMeanY, 8.082141070535268},
      {"S.D. of dependent", std::sqrt(wls->m_dTSS / 11), 3.616627633555407},
      {"se const", wls->m_pStdErr->data()[0], 0.21122804909016232},
      {"se x", wls->m_pStdErr->data()[1], 0.028805134885022333},
      {"S.E.", std::sqrt(wls->m_dS2), 0.3598085052340398},
      // The likelihood of the weighted data, without the Jacobian of the
      // weights that statsmodels adds (its llf, -5.22250924677183, less the
      // sum of the logs of the normalised weights).
      {"log likelihood", wls->m_dLogL, -3.667133230144406},
  };
  for (const Expected& e : table) EXPECT_NEAR(e.value, e.reference, 1e-7 * std::fabs(e.reference)) << e.what;
}

// A supply equation with as many instruments as regressors once the
// instruments get their constant: the instrumental-variables estimate
// (Z'X)^-1 Z'y, with V = s^2 (Z'X)^-1 Z'Z (X'Z)^-1 (computed apart with
// numpy on the same data).
TEST_F(EstimatorBehaviourTest, AnExactlyIdentifiedEquationIsEstimatedByTwoStages) {
  Run("LOADDATA q p d f a\n[1981]\n"
      "59.049 65.668 100.01 75.27 1\n"
      "62.94 67.729 102.99 88.12 2\n"
      "56.385 64.984 97.26 79.86 3\n"
      "62.196 60.417 91.09 92.17 4\n"
      "67.16 64.237 95.45 91.25 5\n"
      "57.329 62.151 90.08 88.5 6\n"
      "61.537 66.97 100.6 69.87 7\n"
      "66.563 77.274 113.4 85.69 8\n"
      "60.725 61.491 95.08 89.61 9\n"
      "69.538 62.698 93.8 90.91 10\n"
      "64.91 69.943 104.9 77.76 11\n"
      "59.26 63.044 103.57 86.18 12\n"
      "63.037 65.569 101.05 82.17 13\n"
      "63.942 61.764 90.7 83.53 14\n"
      "69.053 73.324 99.71 98.49 15\n"
      "67.809 72.251 106.95 83.54 16\n"
      "63.709 60.246 86.56 89.74 17\n"
      "69.678 66.02 95.42 97.08 18\n"
      "66.491 56.81 80.99 85.33 19\n"
      "64.033 65.943 87.1 89.11 20\n"
      "[2000]\nEND LOADDATA;\nRUN supply TSLS q = Const, p, f, a INST = d, f, a;\n");
  const CRegressEquation* supply = Equation("supply");
  ASSERT_NE(supply, nullptr);
  const double b[] = {23.69659426, 0.29159614, 0.20773558, 0.29369247};
  const double se[] = {14.07323154, 0.16015463, 0.10324114, 0.12144221};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(supply->m_pB->data()[i], b[i], 1e-7 * std::fabs(b[i])) << i;
    EXPECT_NEAR(supply->m_pStdErr->data()[i], se[i], 1e-7 * se[i]) << i;
  }
  EXPECT_NEAR(supply->m_dRSS, 140.61925070862392, 1e-8);
  // One instrument fewer is still refused, counted with its constant.
  EXPECT_EQ(RunError("RUN short TSLS q = Const, p, f, a INST = d, f;\n"),
            "Number of instrument variables (curr=3) must be at least as large as explanantory variables (curr=4)");
}

TEST_F(EstimatorBehaviourTest, PdlTermsAddTheirEndPointRestrictions) {
  Run(YearlyData() + "RUN eq OLS y = x, PDL(x, 4, 2, 3);\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(eq->m_pRestrictLeft, nullptr);
  const Matrix& R = *eq->m_pRestrictLeft;
  ASSERT_EQ(R.rows(), 2);
  ASSERT_EQ(R.cols(), 5);  // const, x and the three PDL columns
  const double nearEnd[] = {0, 0, 1, -1, 1};
  const double farEnd[] = {0, 0, 1, 5, 25};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(R.data()[c * 2], nearEnd[c]) << c;
    EXPECT_EQ(R.data()[c * 2 + 1], farEnd[c]) << c;
  }
  // The restricted coefficients satisfy both rows.
  double nearSum = 0, farSum = 0;
  for (int c = 0; c < 5; ++c) {
    nearSum += nearEnd[c] * eq->m_pB->data()[c];
    farSum += farEnd[c] * eq->m_pB->data()[c];
  }
  // To rounding, relative to the size of the terms.
  double scale = 0;
  for (int c = 0; c < 5; ++c) scale = std::max(scale, 25 * std::abs(eq->m_pB->data()[c]));
  EXPECT_NEAR(nearSum, 0, 1e-10 * scale);
  EXPECT_NEAR(farSum, 0, 1e-10 * scale);
}

TEST_F(EstimatorBehaviourTest, AutoregressiveTermsShortenTheSampleByTheLargestLag) {
  Run(YearlyData() + "RUN eq OLS y = x, AR(1), AR(2);\nRUN eqco AR1CORC y = x;\nRUN eqar AR1CORC2 y = x;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->m_period.Format(), "[1972 To 1989]");
  EXPECT_EQ(eq->m_pRho->rows(), 2);
  EXPECT_EQ(eq->m_nRegressors, 2);
  EXPECT_EQ(eq->m_pE->rows(), 18);
  EXPECT_EQ(Equation("eqar")->m_nIterations, 1);
  EXPECT_GE(Equation("eqco")->m_nIterations, 1);
  EXPECT_EQ(Equation("eqco")->m_period.Format(), "[1971 To 1989]");
  // The residuals are those of the fitted values with the AR part.
  const Matrix& e = *eq->m_pE;
  const Matrix& fit = *eq->m_pYFit;
  for (int t = 0; t < 18; ++t) EXPECT_NEAR(e.data()[t], eq->m_pY->data()[t + 2] - fit.data()[t], 1e-12);
}

// Over a statement's period the data reach back by the largest AR lag, as
// they do for a lagged regressor: the period's first point keeps its
// lagged residuals. AR(1) in OLS is then AR1CORC on the same sample; cut at
// the period's start, it lost one point (and AR(2) two).
TEST_F(EstimatorBehaviourTest, AutoregressiveTermsReachBeforeTheStatementsPeriod) {
  Run(YearlyData() + "RUN eq [1975 To 1989] OLS y = x, AR(1), AR(2);\n"
                     "RUN withterm [1975 To 1989] OLS y = x, AR(1);\nRUN corc [1975 To 1989] AR1CORC y = x;\n"
                     "RUN early [1971 To 1989] OLS y = x, AR(2);\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->m_period.Format(), "[1975 To 1989]");
  EXPECT_EQ(eq->m_pE->rows(), 15);
  const CRegressEquation* ar = Equation("withterm");
  const CRegressEquation* co = Equation("corc");
  ASSERT_NE(ar, nullptr);
  ASSERT_NE(co, nullptr);
  EXPECT_EQ(ar->m_period.Format(), "[1975 To 1989]");
  EXPECT_EQ(co->m_period.Format(), "[1975 To 1989]");
  EXPECT_EQ(Values(ar->m_pB.get()), Values(co->m_pB.get()));
  EXPECT_EQ(Values(ar->m_pRho.get()), Values(co->m_pRho.get()));
  EXPECT_EQ(ar->m_dRSS, co->m_dRSS);
  // Where the data do not reach back far enough, the sample starts where
  // the lags have data.
  ASSERT_NE(Equation("early"), nullptr);
  EXPECT_EQ(Equation("early")->m_period.Format(), "[1972 To 1989]");
}

TEST_F(EstimatorBehaviourTest, ArOneMaximumLikelihoodStartsFromOrdinaryLeastSquares) {
  Process().options.olsOptions.m_iOlsMaxIter = 1;
  Run(YearlyData() + "RUN eqml AR1 y = x;\nRUN eqols OLS y = x;\n");
  const CRegressEquation* ml = Equation("eqml");
  const CRegressEquation* ols = Equation("eqols");
  ASSERT_NE(ml, nullptr);
  EXPECT_EQ(ml->m_pRho->data()[0], 0.0);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(ml->m_pB->data()[i], ols->m_pB->data()[i], 1e-12);
  EXPECT_EQ(ml->m_period.Format(), "[1970 To 1989]");

  SetUp();
  Run(YearlyData() + "RUN eqml AR1 y = x;\n");
  const double rho = Equation("eqml")->m_pRho->data()[0];
  EXPECT_LT(std::abs(rho), 1.0);
  EXPECT_GT(Equation("eqml")->m_nIterations, 2);
}

TEST_F(EstimatorBehaviourTest, TwoStageWithEveryRegressorAnInstrumentIsOrdinaryLeastSquares) {
  Run(YearlyData() + "RUN eqiv TSLS y = x INST = Const, x;\nRUN eqols OLS y = x;\n");
  const CRegressEquation* iv = Equation("eqiv");
  const CRegressEquation* ols = Equation("eqols");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(iv->m_pB->data()[i], ols->m_pB->data()[i], 1e-9) << i;
    EXPECT_NEAR(iv->m_pStdErr->data()[i], ols->m_pStdErr->data()[i], 1e-9) << i;
  }
  EXPECT_EQ(iv->m_pZ->cols(), 2);  // a named constant: none added
}

TEST_F(EstimatorBehaviourTest, ConstructorFromMatricesChecksMethodAndPeriods) {
  Matrix y(4, 1), x(4, 1);
  for (int t = 0; t < 4; ++t) {
    y.data()[t] = 1 + 2 * t + (t % 2);
    x.data()[t] = t;
  }
  y.labels()->m_TimePeriod = TimePeriod(2000, 1, 2003, 1, 1);
  x.labels()->m_TimePeriod = TimePeriod(2001, 1, 2004, 1, 1);
  Process().runFlag = 1;
  struct Case {
    std::int32_t methodToken;
    const char* message;
  };
  const Case cases[] = {
      {method::LSQ, "no this construction method"},
      {method::OLS, "Dependent time [2000 To 2003] is not equal to regressor [2001 To 2004]."},
  };
  for (const Case& c : cases) {
    env_->m_szMessage[0] = '\0';
    EXPECT_THROW(CRegressEquation(true, nullptr, nullptr, nullptr, "", y, x, c.methodToken, nullptr, nullptr,
                                  nullptr, nullptr, nullptr),
                 CalcError);
    EXPECT_EQ(std::string(env_->m_szMessage.data()), c.message);
  }
  Process().runFlag = 0;
}

TEST_F(EstimatorBehaviourTest, CopyIsIndependentAndLeavesOutWhatTheWindowDoesNotShow) {
  Run(YearlyData() + "RUN eq OLS y = x, AR(1);\n");
  const CRegressEquation* eq = Equation("eq");
  CRegressEquation window;
  window.m_pRhoT = std::make_unique<Matrix>(3, 1);
  window.FreeMatrices();
  window.FreeMatrices();  // twice in a row frees nothing more
  window.CopyFrom(*eq);
  EXPECT_NE(window.m_pB.get(), eq->m_pB.get());
  EXPECT_EQ(Values(window.m_pB.get()), Values(eq->m_pB.get()));
  EXPECT_EQ(Values(window.m_pRhoT.get()), Values(eq->m_pRhoT.get()));
  EXPECT_EQ(window.m_strSummary, eq->m_strSummary);
  EXPECT_EQ(window.m_nIterations, 0);
  EXPECT_EQ(window.m_pZ, nullptr);
  EXPECT_DOUBLE_EQ(window.m_dR2, eq->m_dR2);

  CRegressEquation plain;
  Run(YearlyData() + "RUN eqols OLS y = x;\n");
  window.FreeMatrices();
  window.CopyFrom(*Equation("eqols"));
  EXPECT_EQ(window.m_pRhoT, nullptr);
}

}  // namespace
