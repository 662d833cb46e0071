// The distributions against independently computed reference values, the
// language's distribution built-ins (values, meanings and argument checks)
// and the Gamma and Beta functions.
#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "eval/DistributionBuiltins.h"
#include "eval/Distributions.h"

namespace {

struct ReferenceRow {
  int id;
  std::string dist, fn;
  // p1 and p2 are the parameters of the distribution and arg is the point asked for, which is a
  // probability in the quantile rows.
  double p1, p2, arg, value;
};

std::vector<ReferenceRow> LoadReference() {
  std::ifstream in(std::string(CB_REFERENCE_DIR) + "/distributions.csv");
  std::vector<ReferenceRow> rows;
  std::string line;
  // Drops the heading row, whose first field would make stoi throw.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    // A line that ends in a comma yields one field fewer, so a row without a value is skipped and
    // not read as 0.
    if (fields.size() != 7) continue;
    // strtod, not stod: subnormal values are numbers, not range errors.
    auto number = [](const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); };
    // The columns are not in the order of the struct: the parameters stand before the function
    // name in the file. An empty parameter field becomes 0.
    rows.push_back({std::stoi(fields[0]), fields[1], fields[4], number(fields[2]),
                    number(fields[3]), number(fields[5]), number(fields[6])});
  }
  return rows;
}

const std::vector<ReferenceRow>& Reference() {
  // The table is read once, on first use, and then shared by the tests.
  static const std::vector<ReferenceRow> rows = LoadReference();
  return rows;
}

// 1e-12 relative for normal numbers; a subnormal tail must be there (not
// flushed to zero) and right to the digits a subnormal still holds.
void ExpectMatches(double got, double want, const std::string& what) {
  // A wanted zero must be met exactly, as a ratio to it cannot be formed.
  if (want == 0.0) {
    EXPECT_EQ(got, 0.0) << what;
  } else if (std::fabs(want) >= DBL_MIN) {
    EXPECT_NEAR(got / want, 1.0, 1e-12) << what << " got " << got << " want " << want;
  } else {
    EXPECT_NEAR(got / want, 1.0, 1e-6) << what << " got " << got << " want " << want;
  }
}

using Function = std::function<double(const ReferenceRow&)>;

// Keys join the distribution and the function name with a blank, just as the tests build them from
// a row. For t and chi-square p1 is the degrees of freedom; F uses p1 and p2, and the normal
// functions use neither.
const std::map<std::string, Function>& PlainFunctions() {
  static const std::map<std::string, Function> functions = {
      {"normal pdf", [](const ReferenceRow& r) { return NormalDensity(r.arg); }},
      {"normal cdf", [](const ReferenceRow& r) { return NormalCdf(r.arg); }},
      {"normal sf", [](const ReferenceRow& r) { return NormalUpperTail(r.arg); }},
      {"normal quantile", [](const ReferenceRow& r) { return NormalQuantile(r.arg); }},
      {"t pdf", [](const ReferenceRow& r) { return StudentDensity(r.arg, r.p1); }},
      {"t cdf", [](const ReferenceRow& r) { return StudentCdf(r.arg, r.p1); }},
      {"t sf", [](const ReferenceRow& r) { return StudentUpperTail(r.arg, r.p1); }},
      {"t quantile", [](const ReferenceRow& r) { return StudentQuantile(r.arg, r.p1); }},
      {"chisq pdf", [](const ReferenceRow& r) { return ChiSquareDensity(r.arg, r.p1); }},
      {"chisq cdf", [](const ReferenceRow& r) { return ChiSquareCdf(r.arg, r.p1); }},
      {"chisq sf", [](const ReferenceRow& r) { return ChiSquareUpperTail(r.arg, r.p1); }},
      {"chisq quantile", [](const ReferenceRow& r) { return ChiSquareQuantile(r.arg, r.p1); }},
      {"F pdf", [](const ReferenceRow& r) { return FDensity(r.arg, r.p1, r.p2); }},
      {"F cdf", [](const ReferenceRow& r) { return FCdf(r.arg, r.p1, r.p2); }},
      {"F sf", [](const ReferenceRow& r) { return FUpperTail(r.arg, r.p1, r.p2); }},
      {"F quantile", [](const ReferenceRow& r) { return FQuantile(r.arg, r.p1, r.p2); }},
  };
  return functions;
}

TEST(Distributions, EveryReferencePoint) {
  // Stops at once when the table is missing or cut short; the loop over an empty table would
  // otherwise pass.
  ASSERT_GT(Reference().size(), 1300u) << "reference table not found under " << CB_REFERENCE_DIR;
  for (const ReferenceRow& row : Reference()) {
    const auto found = PlainFunctions().find(row.dist + " " + row.fn);
    // A row whose key has no entry ends the test, so a new family in the table needs its functions
    // added to the map.
    ASSERT_NE(found, PlainFunctions().end()) << row.dist << " " << row.fn;
    ExpectMatches(found->second(row), row.value, "row " + std::to_string(row.id));
  }
}

// The language's functions of those four distributions, on every reference
// point inside their parameter space. DFStudent is twice the upper tail of
// |t|; the chi-square and F built-ins take at least one degree of freedom.
TEST(Distributions, LanguageBuiltinsAtTheReferencePoints) {
  int compared = 0;
  for (const ReferenceRow& row : Reference()) {
    const std::string what = "row " + std::to_string(row.id);
    const std::string key = row.dist + " " + row.fn;
    // Despite the name this asks only for at least one degree of freedom, so 2.5 passes. F has two
    // such parameters and both must qualify.
    const bool wholeDf = row.p1 >= 1 && (row.dist != "F" || row.p2 >= 1);
    if (key == "normal pdf") {
      ExpectMatches(DNormal(row.arg), row.value, what);
    } else if (key == "normal quantile" && row.arg < 1) {
      // The built-in refuses a probability of 1, so that end point is left to the plain function's
      // test.
      ExpectMatches(DFNormal(row.arg), row.value, what);
    } else if (key == "t pdf") {
      ExpectMatches(DStudent(row.arg, row.p1), row.value, what);
    } else if (key == "t sf" && row.arg > 0 && row.value < 0.5) {
      // The built-in gives both tails together. With 10 degrees of freedom the upper tail at 2 is
      // about 0.0367 and DFStudent(2, 10) is 0.0734.
      ExpectMatches(DFStudent(row.arg, row.p1), 2 * row.value, what);
      // The sign of the argument must not matter, because the built-in works on the distance from
      // zero.
      ExpectMatches(DFStudent(-row.arg, row.p1), 2 * row.value, what);
    } else if (key == "chisq pdf" && wholeDf) {
      ExpectMatches(DChiSquare(row.arg, row.p1), row.value, what);
    } else if (key == "chisq quantile" && wholeDf && row.arg < 1) {
      ExpectMatches(DFChiSquare(row.arg, row.p1), row.value, what);
    } else if (key == "F pdf" && wholeDf) {
      // Mind the two names: DFDistribution is the density of F, while DFFDistribution is its
      // quantile.
      ExpectMatches(DFDistribution(row.arg, row.p1, row.p2), row.value, what);
    } else if (key == "F quantile" && row.arg < 1) {
      ExpectMatches(DFFDistribution(row.arg, row.p1, row.p2), row.value, what);
    } else {
      // Rows without a matching built-in, or outside the range it accepts, are left out of the
      // count.
      continue;
    }
    ++compared;
  }
  // The conditions above could come to skip nearly everything without any failure; this lower
  // bound notices that.
  EXPECT_GT(compared, 390);
}

TEST(Distributions, GammaAndBeta) {
  const double sqrtPi = std::sqrt(std::numbers::pi);
  // Gamma(3) is 2! = 2, and Gamma(2.5) is 1.5 * 0.5 times the root of pi. Gamma(171) is near the
  // top of the double range. Beta(300, 400) has to go through logarithms, because Gamma(300) alone
  // would overflow.
  const struct {
    double got, want;
  } cases[] = {
      {GammaFunction(3), 2},
      {GammaFunction(2.5), 0.75 * sqrtPi},
      {GammaFunction(0.5), sqrtPi},
      {GammaFunction(0.7), 1.29805533264755778568},  // not only at half-integers
      {GammaFunction(2.3), 1.16671190519816034785},
      {GammaFunction(171), 7.25741561530799896739672821113e+306},
      {BetaFunction(2, 3), 1.0 / 12},
      {BetaFunction(0.5, 0.5), std::numbers::pi},
      {Beta(300, 400), std::exp(std::lgamma(300.0) + std::lgamma(400.0) - std::lgamma(700.0))},
  };
  // Compared as a ratio, since the wanted values reach from 1/12 and far smaller up to 7e306.
  for (const auto& c : cases) EXPECT_NEAR(c.got / c.want, 1.0, 1e-13) << c.want;
  // Zero and the negative whole numbers are poles of the Gamma function; the answer there is not a
  // number, with no error raised.
  EXPECT_TRUE(std::isnan(GammaFunction(0)));
  EXPECT_TRUE(std::isnan(GammaFunction(-2)));
  EXPECT_TRUE(std::isnan(BetaFunction(-1, 2)));
}

// --- through the language -----------------------------------------------

struct Case {
  const char* expression;
  double expected;
};

class DistributionBuiltinTest : public ExpressionRunTest {};

TEST_F(DistributionBuiltinTest, Values) {
  const double pi = std::numbers::pi;
  // The log-normal quantile is Exp of the normal one, so 0.5 gives Exp(0) = 1. The third argument
  // of DNormalGeneral is the standard deviation, not the variance. DLogistic is a distribution
  // function and no density: for (2, 1, 0.5) it takes (2 - 1) / 0.5 = 2 and gives 1 / (1 +
  // Exp(-2)).
  const std::vector<Case> cases = {
      // Quantiles and the two-sided tail at their well-known points.
      {"DFNormal(0.975)", 1.95996398454005423552},
      {"DFNormal(0.025)", -1.95996398454005423552},
      {"DFNormal(0.5)", 0},
      {"DFLogNormal(0.5)", 1},
      {"DFLogNormal(0.975)", std::exp(1.95996398454005423552)},
      {"DFChiSquare(0.95, 2)", 5.99146454710798},
      {"DFChiSquare(0.95, 1)", 3.84145882069412},
      {"DFFDistribution(0.95, 2, 10)", 4.1028210151304016},
      {"DFFDistribution(0.95, 3, 1)", 215.70734536960874},
      {"DFStudent(2, 10)", 0.0733880347707404},
      {"DFStudent(-2, 10)", 0.0733880347707404},
      {"DFStudent(0, 10)", 1},
      // Large degrees of freedom stay finite.
      {"DStudent(0, 1000)", 0.398842557313858155},
      {"DFStudent(2, 1000)", 0.04577034649325164},
      {"DChiSquare(1000, 1000)", 0.0089191339347558895},
      {"DChiSquare(1, 2.5)", std::pow(0.5, 1.25) * std::exp(-0.5) / std::tgamma(1.25)},
      // Densities and distribution functions of the other families.
      {"DLogOfNormal(1)", -0.5 - std::log(2 * pi) / 2},
      {"DLogNormal(1)", 1 / std::sqrt(2 * pi)},
      {"DNormalGeneral(1, 1, 2)", 1 / (2 * std::sqrt(2 * pi))},
      {"DLogNormalGeneral(Exp(1), 1, 2)", 1 / (2 * std::exp(1.0) * std::sqrt(2 * pi))},
      {"DLogOfNormalGeneral(3, 1, 2)", -0.5 - std::log(2 * pi) / 2 - std::log(2.0)},
      {"DUniform(5, 0, 1)", 1},
      {"DUniform(0.5, 0, 4)", 0.25},
      {"DExponential(1, 2)", 2 * std::exp(-2.0)},
      {"DGamma(2, 3, 0.5)", 0.25 * std::exp(-1.0)},
      {"DBeta(0.5, 2, 3)", 12 * 0.5 * 0.25},
      {"DCauchy(0, 0, 1)", 1 / pi},
      {"DDoubleExponential(1, 1, 2)", 0.25},
      {"DWeibull(1, 2, 3)", 6 * std::exp(-2.0)},
      {"DLogistic(0, 0, 1)", 0.5},
      {"DLogistic(2, 1, 0.5)", 1 / (1 + std::exp(-2.0))},
      {"DPareto(2, 1, 3)", 3.0 / 16},
      {"DGumbel(0, 0, 1)", std::exp(-1.0)},
      {"DFDistribution(1, 2, 2)", 0.25},
  };
  for (const Case& c : cases) {
    const double got = Eval(c.expression);
    // Results that should be 0 get an absolute limit, and the others are held to twelve digits by
    // their ratio.
    if (c.expected == 0)
      EXPECT_NEAR(got, 0, 1e-15) << c.expression;
    else
      EXPECT_NEAR(got / c.expected, 1.0, 1e-12) << c.expression << " got " << got;
  }
}

TEST_F(DistributionBuiltinTest, ParameterChecks) {
  // The messages are compared character by character, spelling included. Limits are tried at the
  // edge where they are open: a percent of exactly 1 is refused, and so is a scale of exactly 0.
  // DFLogNormal reports its range under the name of the normal distribution.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"DLogNormal(0)", "Parameter space for LogNormal distribution: x>0"},
      {"DFNormal(1)", "Parameter space for Normal distribution: 0<percent<1;"},
      {"DFNormal(-0.1)", "Parameter space for Normal distribution: 0<percent<1;"},
      {"DFLogNormal(1.5)", "Parameter space for Normal distribution: 0<percent<1;"},
      {"DNormalGeneral(0, 0, 0)", "Parameter space for Normal distribution: s>0"},
      {"DLogNormalGeneral(-1, 0, 1)", "Parameter space for LogNormal distribution: x>0"},
      {"DLogNormalGeneral(1, 0, -1)", "Parameter space for Lognormal distribution: s>0"},
      {"DLogOfNormalGeneral(1, 0, 0)", "Parameter space for Lognormal distribution: s>0"},
      {"DUniform(0, 1, 1)", "Parameter space for Uniform distribution: a<b"},
      {"DExponential(1, 0)", "Parameter space for Exponetial distribution: r>0"},
      {"DGamma(1, 0, 1)", "Parameter space for Gamma distribution: r>0; ramda>0"},
      {"DGamma(1, 1, -1)", "Parameter space for Gamma distribution: r>0; ramda>0"},
      {"DBeta(0.5, 0, 1)", "Parameter space for Beta distribution: a>0; b>0"},
      {"DCauchy(0, 0, 0)", "Parameter space for Cauchy distribution: b>0"},
      {"DDoubleExponential(0, 0, -1)", "Parameter space for Double Exponetial distribution: b>0"},
      {"DWeibull(1, 1, 0)", "Parameter space for Weibull distribution: a>0; b>0"},
      {"DLogistic(0, 0, 0)", "Parameter space for Logistic distribution: b>0"},
      {"DPareto(2, 1, 0)", "Parameter space for Pareto distribution: s>0"},
      {"DGumbel(0, 0, 0)", "Parameter space for DGumbel distribution: b>0"},
      {"DChiSquare(1, 0.5)", "Parameter space for Chi-square distribution: k=1, 2, ..."},
      {"DStudent(1, 0)", "Parameter space for t distribution: k>0"},
      {"DFDistribution(1, 0.5, 3)", "Parameter space for F distribution: m, n=1,2, ..."},
      {"DFDistribution(1, 3, 0)", "Parameter space for F distribution: m, n=1,2, ..."},
      {"DFChiSquare(1, 3)", "Parameter space for Chi-square distribution: percent<1; k=1, 2, ..."},
      {"DFChiSquare(0.5, 0)", "Parameter space for Chi-square distribution: percent<1; k=1, 2, ..."},
      {"DFFDistribution(1, 2, 3)", "Parameter space for F distribution: percent<1; m,n=1, 2, ..."},
      {"DFFDistribution(0.5, -1, 3)", "Parameter space for F distribution: percent<1; m,n=1, 2, ..."},
  };
  for (const auto& [expression, message] : cases) EXPECT_EQ(ErrorOf(expression), message) << expression;
}

// Every ordered comparison with NaN is false. A check written as k > 0 therefore refuses it, while
// one that rejects k <= 0 would let it through; keep this in mind when changing the form of a
// check.
TEST_F(DistributionBuiltinTest, NotANumberParameterFailsTheCheck) {
  // Log(-1) is not a number only when strict calculation is off; build it
  // from a quotient instead.
  EXPECT_EQ(ErrorOf("DStudent(1, Sqrt(-1) * 0 + Pow(-1, 0.5))"),
            "Parameter space for t distribution: k>0");
}

}  // namespace
