// Estimators against independently computed references: Longley's fit
// statistics, Longley under two restrictions, Klein's three equations by
// two-stage least squares, Klein's investment with autoregressive errors, a
// normal likelihood over a period, and Cochrane-Orcutt on the ice-cream data.
#include <algorithm>
#include <cmath>
#include <string>

#include "eval/Deriv.h"
#include "regression_fixture.h"

namespace {

std::string Reference(const std::string& file) { return std::string(CB_SOURCE_DIR) + "/../shared/reference/" + file; }

// The numbers of a JSON array "key": [...] (quoted or not) after the first
// occurrence of section.
std::vector<double> JsonArray(const std::string& json, const std::string& section, const std::string& key) {
  std::vector<double> values;
  std::size_t at = section.empty() ? 0 : json.find("\"" + section + "\"");
  at = json.find("\"" + key + "\"", at);
  if (at == std::string::npos) return values;
  std::size_t open = json.find('[', at), close = json.find(']', open);
  std::string body = json.substr(open + 1, close - open - 1);
  for (char& ch : body)
    if (ch == '"' || ch == ',' || ch == '\n') ch = ' ';
  std::istringstream in(body);
  for (double v; in >> v;) values.push_back(v);
  return values;
}

double JsonValue(const std::string& json, const std::string& section, const std::string& key) {
  std::size_t at = section.empty() ? 0 : json.find("\"" + section + "\"");
  at = json.find("\"" + key + "\"", at);
  if (at == std::string::npos) return std::nan("");
  std::size_t colon = json.find(':', at);
  std::size_t start = json.find_first_of("-0123456789", colon);
  return std::strtod(json.c_str() + start, nullptr);
}

std::string LongleyProgram() {
  CsvTable table = ReadCsv(std::string(CB_STRD_DIR) + "/linear/Longley/data.csv");
  return DataBlock(table);
}

// Longley's regression under b[x1] = 0 and b[x3] - b[x4] = 0 over (const,
// x1, ..., x6), estimated as eq.
std::string LongleyRestrictedProgram() {
  return LongleyProgram() +
         "LOADDATA c0 c1 c2 c3 c4 c5 c6 rr\n"
         "0 1 0 0 0 0 0 0\n"
         "0 0 0 1 -1 0 0 0\n"
         "END LOADDATA;\n"
         "R = c0, c1, c2, c3, c4, c5, c6;\n"
         "RUN eq OLS y = x1, x2, x3, x4, x5, x6 FOR R = rr;\n";
}

class EstimatorReferenceTest : public RegressionRunTest {};

TEST_F(EstimatorReferenceTest, LongleyFitStatistics) {
  Run(LongleyProgram() + "RUN eq OLS y = x1, x2, x3, x4, x5, x6;\n");
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  const std::string json = ReadWholeFile(Reference("longley_statistics.json"));
  const double n = 16;
  struct Case {
    const char* what;
    double computed;
    double reference;
  };
  const Case cases[] = {
      {"ssr", eq->m_dRSS, JsonValue(json, "", "ssr")},
      {"r2", eq->m_dR2, JsonValue(json, "", "r2")},
      {"adj_r2", eq->m_dR2Adj, JsonValue(json, "", "adj_r2")},
      {"F", eq->m_dF, JsonValue(json, "", "F")},
      {"dw", eq->m_dDW, JsonValue(json, "", "dw")},
      {"loglik", eq->m_dLogL, JsonValue(json, "", "loglik")},
      {"aic", eq->m_dAIC, JsonValue(json, "", "aic_2k") / n},
      {"sc", eq->m_dSC, JsonValue(json, "", "sc_klogn") / n},
  };
  for (const Case& c : cases) EXPECT_GE(Lre(c.computed, c.reference), 9) << c.what << " " << c.computed;
  const std::vector<double> t = JsonArray(json, "", "t");
  for (std::size_t i = 0; i < t.size(); ++i) EXPECT_GE(Lre(eq->m_pTStat->data()[i], t[i]), 10) << i;
  EXPECT_NEAR(eq->m_dFTable, 3.3738, 1e-3);  // F(6, 9) at 95%
}

TEST_F(EstimatorReferenceTest, LongleyUnderTwoRestrictions) {
  Run(LongleyRestrictedProgram());
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  const std::string json = ReadWholeFile(Reference("longley_restricted.json"));
  const std::vector<double> coef = JsonArray(json, "formula", "coef");
  const std::vector<double> se = JsonArray(json, "formula", "se");
  ASSERT_EQ(coef.size(), 7u);
  for (std::size_t i = 0; i < coef.size(); ++i) {
    if (coef[i] == 0) {
      EXPECT_NEAR(eq->m_pB->data()[i], 0, 1e-9);
      continue;
    }
    EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 9) << i;
    EXPECT_GE(Lre(eq->m_pStdErr->data()[i], se[i]), 8) << i;
  }
  EXPECT_GE(Lre(eq->m_dRSS, JsonValue(json, "formula", "ssr")), 9);
  EXPECT_GE(Lre(std::sqrt(eq->m_dS2), JsonValue(json, "formula", "sigma")), 9);
  EXPECT_GE(Lre(eq->m_dF, JsonValue(json, "formula", "F")), 9);
}

// Two restrictions leave five of the seven coefficients free: every fit
// statistic counts five, as the residual variance does. The coefficient
// that b[x1] = 0 fixes has no variance: its error is 0 and its t and p are
// not numbers. gretl 2022c (ols y const x1 ... x6; restrict --full with the
// same two restrictions) gave AIC 239.238421228263 and SC 243.101364839462
// (sums, divided by n here) and, from its residual sum 1562992.76831776
// with 11 degrees of freedom, the adjusted R2 0.988479718394739.
TEST_F(EstimatorReferenceTest, ARestrictedEstimateCountsItsFreeCoefficients) {
  Run(LongleyRestrictedProgram());
  const CRegressEquation* eq = Equation("eq");
  ASSERT_NE(eq, nullptr);
  const double n = 16;
  EXPECT_GE(Lre(eq->m_dR2Adj, 0.988479718394739), 10) << eq->m_dR2Adj;
  EXPECT_GE(Lre(eq->m_dAIC, 239.238421228263 / n), 10) << eq->m_dAIC;
  EXPECT_GE(Lre(eq->m_dSC, 243.101364839462 / n), 10) << eq->m_dSC;
  EXPECT_GE(Lre(std::sqrt(eq->m_dS2), 376.948606132521), 10);
  EXPECT_EQ(eq->m_pStdErr->data()[1], 0.0);
  EXPECT_TRUE(std::isnan(eq->m_pTStat->data()[1]));
  // The covariance of the fixed coefficient is zero in its row and column.
  for (int j = 0; j < 7; ++j) EXPECT_EQ(eq->m_pV->data()[1 * 7 + j], 0.0) << j;
  EXPECT_NE(eq->m_pV->data()[3 * 7 + 3], 0.0);
  // The report writes the texts a statistic without a value has; the other
  // p-values take the 11 degrees of freedom (gretl: 0.043474499 for the
  // constant's t of -2.281, 0.0485 with 9).
  EXPECT_EQ(eq->m_strTLine.find("NAN"), std::string::npos) << eq->m_strTLine;
  EXPECT_NE(eq->m_strTLine.find("(n/a)"), std::string::npos) << eq->m_strTLine;
  EXPECT_NE(eq->m_strProbLine.find("(n/a)"), std::string::npos) << eq->m_strProbLine;
  EXPECT_NE(eq->m_strProbLine.find("(0.0434745)"), std::string::npos) << eq->m_strProbLine;
}

TEST_F(EstimatorReferenceTest, KleinThreeEquationsByTwoStageLeastSquares) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  const std::string program = DataBlock(klein, "[1920]", "[1941]") +
                              "A = yr - 1931;\nW = Wp + Wg;\n"
                              "RUN eqc TSLS [1921 To 1941] C = P, P(-1), W INST = P(-1), K(-1), X(-1), A, T, Wg, G;\n"
                              "RUN eqi TSLS [1921 To 1941] I = P, P(-1), K(-1) INST = P(-1), K(-1), X(-1), A, T, Wg, G;\n"
                              "RUN eqwp TSLS [1921 To 1941] Wp = X, X(-1), A INST = P(-1), K(-1), X(-1), A, T, Wg, G;\n";
  Run(program);
  const std::string json = ReadWholeFile(Reference("klein_tsls.json"));
  // The fit of the structural residuals y - X b: DW from gretl 2022c (tsls),
  // R2 = 1 - RSS / TSS from numpy 1.24. (gretl's own R2 for tsls is the
  // squared correlation of y and X b, 0.976804918384806 for C.)
  const struct {
    const char *name, *section;
    double r2, dw;
  } equations[] = {
      {"eqc", "C", 0.9767106864699024, 1.48507173100095},
      {"eqi", "I", 0.8848839132053511, 2.08533423840804},
      {"eqwp", "Wp", 0.9874137072589664, 1.96341604832401},
  };
  for (const auto& [name, section, r2, dw] : equations) {
    SCOPED_TRACE(section);
    const CRegressEquation* eq = Equation(name);
    ASSERT_NE(eq, nullptr);
    const std::vector<double> coef = JsonArray(json, section, "coef");
    const std::vector<double> se = JsonArray(json, section, "se");
    ASSERT_EQ(eq->m_nRegressors, 4);
    EXPECT_EQ(eq->m_nObs, 21);
    for (std::size_t i = 0; i < coef.size(); ++i) {
      EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 9) << i;
      EXPECT_GE(Lre(eq->m_pStdErr->data()[i], se[i]), 9) << i;
    }
    EXPECT_GE(Lre(std::sqrt(eq->m_dS2), JsonValue(json, section, "sigma")), 9);
    EXPECT_GE(Lre(eq->m_dR2, r2), 10) << eq->m_dR2;
    EXPECT_GE(Lre(eq->m_dDW, dw), 10) << eq->m_dDW;
  }
}

// An instrument lagged one year has no value in 1920, where the data start:
// without a period given the sample starts in 1921, as given explicitly.
// gretl 2022c (tsls C const P W ; const P(-1) T Wg G on the same data,
// which drops 1920 itself) gave the reference values.
TEST_F(EstimatorReferenceTest, ALaggedInstrumentStartsTheSampleWhereItHasData) {
  CsvTable klein = ReadCsv(std::string(CB_TEST_DATA_DIR) + "/klein.csv");
  ASSERT_FALSE(klein.names.empty());
  klein.names[0] = "yr";
  const char* const statements[] = {
      "RUN e TSLS C = P, W INST = P(-1), T, Wg, G;\n",
      "RUN e TSLS [1921 To 1941] C = P, W INST = P(-1), T, Wg, G;\n",
  };
  const double coef[] = {16.364901239074, 0.265176527385856, 0.799195224102495};
  const double se[] = {1.34522206209176, 0.0910225774153429, 0.0425965051997133};
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    SetUp();
    Run(DataBlock(klein, "[1920]", "[1941]") + "W = Wp + Wg;\n" + statement);
    const CRegressEquation* eq = Equation("e");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->m_nObs, 21);
    EXPECT_EQ(eq->m_period.Format(), "[1921 To 1941]");
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 10) << i;
      EXPECT_GE(Lre(eq->m_pStdErr->data()[i], se[i]), 10) << i;
    }
    EXPECT_GE(Lre(std::sqrt(eq->m_dS2), 1.02630988308942), 10);
    TearDown();
  }
  // Every estimator takes its sample by the same rule, whether the lag is in
  // a regressor, an instrument or the weights: the first point is the first
  // where all of them have data.
  struct SampleCase {
    const char* statement;
    const char* period;
  } samples[] = {
      {"RUN e OLS C = P(-1);\n", "[1921 To 1941]"},
      {"RUN e OLS C(WEIGHT = T(-1)) = P;\n", "[1921 To 1941]"},
      {"RUN e AR1 C = P(-1);\n", "[1921 To 1941]"},
      {"RUN e AR1CORC C = P(-1);\n", "[1922 To 1941]"},  // one more point for the AR(1) lag
      {"a0 = 1; a1 = 1;\nRUN e LSQ C = a0 + a1*P(-1);\n", "[1921 To 1941]"},
      {"a0 = 1; a1 = 1;\nRUN e LSQ C = a0 + a1*P INST = P(-1), T;\n", "[1921 To 1941]"},
      {"a0 = 35; a1 = 1;\nRUN e ML -(C - a0 - a1*P(-1))^2;\n", "[1921 To 1941]"},
  };
  for (const SampleCase& c : samples) {
    SCOPED_TRACE(c.statement);
    SetUp();
    Run(DataBlock(klein, "[1920]", "[1941]") + "PARAM a0, a1;\n" + c.statement);
    ASSERT_NE(Equation("e"), nullptr);
    EXPECT_EQ(Equation("e")->m_period.Format(), c.period);
    TearDown();
  }
}

// Without the automatic constant: Klein's consumption C = P, P(-1), W over
// 1921-1941. Coefficients and errors from gretl 2022c (ols C P P(-1) W).
// R2 is taken about the mean of C here as with a constant, and F counts
// K - 1 = 2 slopes (numpy 1.24: 1 - RSS / TSS); gretl reports the uncentred
// R2 0.997084243222809 and F(3, 18) 2051.78480802479 for this regression.
TEST_F(EstimatorReferenceTest, KleinConsumptionWithoutAConstant) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  Process().options.olsOptions.m_bOlsAutoConst = 0;
  Run(DataBlock(klein, "[1920]", "[1941]") + "W = Wp + Wg;\nRUN e [1921 To 1941] OLS C = P, P(-1), W;\n");
  const CRegressEquation* eq = Equation("e");
  ASSERT_NE(eq, nullptr);
  ASSERT_EQ(eq->m_nRegressors, 3);
  const double coef[] = {0.188137246918342, 0.259299049021219, 1.11116073872663};
  const double se[] = {0.282231085483765, 0.2773225826048, 0.0957251347514585};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 11) << i;
    EXPECT_GE(Lre(eq->m_pStdErr->data()[i], se[i]), 11) << i;
  }
  EXPECT_GE(Lre(std::sqrt(eq->m_dS2), 3.17335060164819), 12);
  EXPECT_GE(Lre(eq->m_dDW, 0.508846686669886), 11);
  // The log likelihood takes 2 pi as 6.283185308: about 1e-9 off gretl's.
  EXPECT_GE(Lre(eq->m_dLogL, -52.4296750972524), 10);
  EXPECT_GE(Lre(eq->m_dR2, 0.8074600719933118), 12);
  EXPECT_GE(Lre(eq->m_dR2Adj, 0.7860667466592354), 12);
  EXPECT_GE(Lre(eq->m_dF, 37.74355128920257), 11);
}

// Klein's investment equation I = P, P(-1), K(-1) over 1921-1941 with
// autoregressive errors, iterated to the limit (tolerance 1e-12), against
// numpy 1.24: the quasi-differenced regressions repeated until the
// coefficients stop moving (AR1CORC and the AR(1), AR(2) terms), or made
// once from the OLS residuals (AR1CORC2). The residuals carry the AR part,
// the residual variance divides by n - k - p (p the AR coefficients), and
// the standard errors are those of the last quasi-differenced regression.
// gretl 2022c (ar1, ar 1 2) stops its iterations sooner, agreeing to five
// or six digits, and divides by n - k: its errors are smaller by
// sqrt((n - k - p) / (n - k)), e.g. 7.41004640 for the CORC constant.
TEST_F(EstimatorReferenceTest, KleinInvestmentWithAutoregressiveErrors) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  struct Case {
    const char* statement;
    std::vector<double> rho, coef, se;
    double r2, dw;
    const char* period;
  };
  const Case cases[] = {
      {"RUN e [1921 To 1941] AR1CORC I = P, P(-1), K(-1);\n",
       {0.09532911752821444},
       {10.191879594654639, 0.4897605086264615, 0.32384029764234384, -0.1122266331789331},
       {7.653096347309695, 0.11456349650660964, 0.11200533031430847, 0.036499137995780764},
       0.9312845720147624,
       1.9622733211774193,
       "[1922 To 1941]"},
      {"RUN e [1921 To 1941] AR1CORC2 I = P, P(-1), K(-1);\n",
       {0.0842508068009674},
       {10.218105032185553, 0.4881311394802643, 0.32515344777958993, -0.1123240955232679},
       {7.5746968341249215, 0.11445570163398373, 0.11193230299042442, 0.03612937515032288},
       0.9312774725240718,
       1.945050992829752,
       "[1922 To 1941]"},
      {"RUN e [1921 To 1941] OLS I = P, P(-1), K(-1), AR(1), AR(2);\n",
       {0.0812180391656955, -0.11403718177728618},
       {10.921983783128995, 0.4672532116015108, 0.34174796901155874, -0.11535201662472674},
       {7.991521577827025, 0.1212056380495108, 0.11998756107714774, 0.03768138743902464},
       0.9319021384787687,
       1.8263955641260305,
       "[1923 To 1941]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    SetUp();
    Process().options.olsOptions.m_dOlsTolerance = 1e-12;
    Process().options.olsOptions.m_iOlsMaxIter = 1000;
    Run(DataBlock(klein, "[1920]", "[1941]") + c.statement);
    const CRegressEquation* eq = Equation("e");
    ASSERT_NE(eq, nullptr);
    ASSERT_NE(eq->m_pRho, nullptr);
    ASSERT_EQ(eq->m_pRho->rows(), static_cast<int>(c.rho.size()));
    EXPECT_EQ(eq->m_period.Format(), c.period);
    for (std::size_t i = 0; i < c.rho.size(); ++i) EXPECT_GE(Lre(eq->m_pRho->data()[i], c.rho[i]), 9) << "rho " << i;
    for (std::size_t i = 0; i < c.coef.size(); ++i) {
      EXPECT_GE(Lre(eq->m_pB->data()[i], c.coef[i]), 9) << i;
      EXPECT_GE(Lre(eq->m_pStdErr->data()[i], c.se[i]), 9) << i;
    }
    EXPECT_GE(Lre(eq->m_dR2, c.r2), 10) << eq->m_dR2;
    EXPECT_GE(Lre(eq->m_dDW, c.dw), 9) << eq->m_dDW;
    TearDown();
  }
}

// AR1 on the same equation: the exact AR(1) likelihood (with the first
// point's sqrt(1 - rho^2)), at its maximum. gretl 2022c, arima 1 0 0 ; I
// const P P(-1) K(-1) with bfgs_toler 1e-14, gave the reference.
TEST_F(EstimatorReferenceTest, KleinInvestmentByExactMaximumLikelihood) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  Process().options.olsOptions.m_dOlsTolerance = 1e-12;
  Run(DataBlock(klein, "[1920]", "[1941]") + "RUN e [1921 To 1941] AR1 I = P, P(-1), K(-1);\n");
  const CRegressEquation* eq = Equation("e");
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(eq->m_pRho, nullptr);
  EXPECT_EQ(eq->m_period.Format(), "[1921 To 1941]");
  EXPECT_GE(Lre(eq->m_pRho->data()[0], 0.0913596179266), 7);
  const double coef[] = {9.99100532651, 0.491462439747, 0.322957656915, -0.111312791958};
  for (int i = 0; i < 4; ++i) EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 7) << i;
}

// The same investment equation by non-linear least squares with the AR(1)
// term written out: conditional least squares, whose minimum is the limit
// of the Cochrane-Orcutt iteration. Its errors cover rho as well: numpy 1.24,
// s^2 (J'J)^-1 from the analytic Jacobian at that limit, s^2 = RSS / (20 - 5).
TEST_F(EstimatorReferenceTest, KleinInvestmentByConditionalLeastSquares) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  Process().options.olsOptions.m_dOlsTolerance = 1e-12;
  Run(DataBlock(klein, "[1920]", "[1941]") + "RUN e [1921 To 1941] LSQ I = Const, P, P(-1), K(-1), AR(1);\n");
  const CRegressEquation* eq = Equation("e");
  ASSERT_NE(eq, nullptr);
  ASSERT_EQ(eq->m_pB->rows(), 5);
  EXPECT_EQ(eq->m_period.Format(), "[1922 To 1941]");
  const double coef[] = {10.191879594654639, 0.4897605086264615, 0.32384029764234384, -0.1122266331789331,
                         0.09532911752821444};
  const double se[] = {7.70508765744733, 0.12385220350133022, 0.11885592639093788, 0.03668090615133679,
                       0.2860414927592916};
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(Lre(eq->m_pB->data()[i], coef[i]), 8) << i;
    EXPECT_GE(Lre(eq->m_pStdErr->data()[i], se[i]), 9) << i;
  }
  EXPECT_GE(Lre(eq->m_dR2, 0.9312845720147624), 10);
  EXPECT_GE(Lre(eq->m_dR2Adj, 0.9129604578853657), 10);
}

// A likelihood written out for the normal linear model of Klein's
// consumption, C = k0 + k1 W + k2 P, maximised over 1921-1941: the
// estimates are those of least squares with s^2 = RSS / n, and the
// standard errors come from the Hessian over the same 21 years. gretl
// 2022c (mle ... --hessian, bfgs_toler 1e-14, the same likelihood) gave
// the values below; its estimates stop about 1e-9 short of the maximum.
// The Hessian summed over all the data's years (1920 too) gave 1.18205
// for k0 and 0.0936 for s.
TEST_F(EstimatorReferenceTest, MaximumLikelihoodErrorsComeFromTheEstimatesOwnPeriod) {
  CsvTable klein = ReadCsv(Reference("klein.csv"));
  klein.names[0] = "yr";
  Process().options.olsOptions.m_dOlsTolerance = 1e-12;
  Run(DataBlock(klein, "[1920]", "[1941]") +
      "W = Wp + Wg;\nPARAM k0, k1, k2, s;\nk0 = 10;\nk1 = 0.5;\nk2 = 0.5;\ns = 1;\n"
      "RUN e [1921 To 1941] ML -Log(s) - 0.5*Log(2*3.14159265358979324) - (C - k0 - k1*W - k2*P)^2 / (2*s^2);\n");
  const CRegressEquation* eq = Equation("e");
  ASSERT_NE(eq, nullptr);
  ASSERT_EQ(eq->m_pB->rows(), 4);
  EXPECT_EQ(eq->m_nObs, 21);
  const struct {
    const char* name;
    double coef, se;
  } gretl[] = {
      {"k0", 16.4302928832671, 1.19187293777052},
      {"k1", 0.803559565837324, 0.0363232559166451},
      {"k2", 0.250586725188705, 0.0650333832807396},
      {"s", 0.949023292451579, 0.146437473603362},
  };
  for (int i = 0; i < 4; ++i) {
    const std::string name = eq->m_pDeriv->GetParameterName(i);
    const auto* row = std::find_if(std::begin(gretl), std::end(gretl), [&](const auto& g) { return name == g.name; });
    ASSERT_NE(row, std::end(gretl)) << name;
    EXPECT_GE(Lre(eq->m_pB->data()[i], row->coef), 8) << name;
    EXPECT_GE(Lre(eq->m_pStdErr->data()[i], row->se), 7) << name;
  }
  EXPECT_GE(Lre(eq->m_dLogL, -28.6989484939396), 12);
}

// The AR(1) iterations on the ice-cream data against values iterated to
// their limit: Cochrane-Orcutt to 1e-13, and the exact maximum likelihood
// (its global maximum, rho 0.732). With the default tolerance (0.001) every
// value must lie within about that share of its size; with a tight one the
// iterations meet the reference to many digits. The income coefficient is
// small and moves with rho: it is the one that a stop on the size of a
// single step left 12% off.
TEST_F(EstimatorReferenceTest, AutoregressiveIterationsReachTheirLimitOnIceCream) {
  CsvTable ice = ReadCsv(Reference("icecream.csv"));
  // The file's first column is the month text, read as 1951 ... by stod;
  // the series are dated yearly here (30 consecutive periods).
  ice.names.erase(ice.names.begin());
  ice.columns.erase(ice.columns.begin());
  const std::string json = ReadWholeFile(Reference("icecream_ar1.json"));
  struct Case {
    const char* method;
    double rho;
    std::vector<double> coef;
    const char* period;
    double tightShare;  // how close a tight tolerance comes: the reference's own precision
  };
  std::vector<double> ml = JsonArray(json, "exact_ml_arima", "coef");  // ar1, const, price, income, temp
  const Case cases[] = {
      {"AR1CORC", JsonValue(json, "corc", "rho"), JsonArray(json, "corc", "coef"), "[1952 To 1980]", 1e-8},
      // The maximum likelihood reference comes from a general optimiser,
      // good to about five digits (the small income coefficient, four).
      {"AR1", ml[0], {ml[1], ml[2], ml[3], ml[4]}, "[1951 To 1980]", 1e-4},
  };
  for (const Case& c : cases) {
    for (double tolerance : {0.001, 1e-10}) {
      SCOPED_TRACE(std::string(c.method) + " tolerance " + std::to_string(tolerance));
      SetUp();
      Process().options.olsOptions.m_dOlsTolerance = tolerance;
      Run(DataBlock(ice, "[1951]", "[1980]") + "RUN eq " + c.method + " demand = price, income, temp;\n");
      const CRegressEquation* eq = Equation("eq");
      ASSERT_NE(eq, nullptr);
      ASSERT_NE(eq->m_pRho, nullptr);
      const double share = tolerance > 1e-6 ? 2 * tolerance : c.tightShare;
      EXPECT_NEAR(eq->m_pRho->data()[0], c.rho, share * std::abs(c.rho));
      for (std::size_t i = 0; i < c.coef.size(); ++i)
        EXPECT_NEAR(eq->m_pB->data()[i], c.coef[i], share * std::abs(c.coef[i])) << i;
      EXPECT_EQ(eq->m_period.Format(), c.period);
      EXPECT_GE(eq->m_nIterations, 3);
      TearDown();
    }
  }
}

}  // namespace
