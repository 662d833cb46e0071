// The eleven NIST StRD linear sets estimated through the language: every
// coefficient, standard error, the residual standard deviation and R2
// against the certified values, to the digits a double QR reaches.
#include <cmath>
#include <string>

#include "regression_fixture.h"

namespace {

struct NistCase {
  const char* name;
  const char* regressors;  // the list after "y ="
  double digits;           // minimum LRE wanted over all values
};

// Digits: one below what a double-precision QR reaches (numerics guide).
const NistCase kCases[] = {
    {"Norris", "x", 12},
    {"Pontius", "x, x^2", 11},
    {"NoInt1", "x", 12},
    {"NoInt2", "x", 12},
    {"Filip", "x, x^2, x^3, x^4, x^5, x^6, x^7, x^8, x^9, x^10", 6.5},
    {"Longley", "x1, x2, x3, x4, x5, x6", 11},
    {"Wampler1", "x, x^2, x^3, x^4, x^5", 8},
    {"Wampler2", "x, x^2, x^3, x^4, x^5", 8},
    {"Wampler3", "x, x^2, x^3, x^4, x^5", 5},
    {"Wampler4", "x, x^2, x^3, x^4, x^5", 5},
    {"Wampler5", "x, x^2, x^3, x^4, x^5", 5},
};

class NistLinearTest : public RegressionRunTest {};

TEST_F(NistLinearTest, CertifiedValuesThroughTheLanguage) {
  for (const NistCase& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string folder = std::string(CB_STRD_DIR) + "/linear/" + c.name + "/";
    const std::string certified = ReadWholeFile(folder + "certified.json");
    const bool intercept = certified.find("\"intercept\": false") == std::string::npos;
    Process().options.olsOptions.m_bOlsAutoConst = intercept ? 1 : 0;
    const std::string program = DataBlock(ReadCsv(folder + "data.csv")) + "RUN eq OLS y = " + c.regressors + ";\n";
    Run(program);
    const CRegressEquation* eq = Equation("eq");
    ASSERT_NE(eq, nullptr);
    const std::vector<double> estimates = JsonNumbers(certified, "estimate");
    const std::vector<double> errors = JsonNumbers(certified, "std_error");
    ASSERT_EQ(eq->m_nRegressors, static_cast<int>(estimates.size()));
    // The automatic constant comes first; the certified list starts with B0.
    double worst = 15;
    for (std::size_t i = 0; i < estimates.size(); ++i) {
      worst = std::min(worst, Lre(eq->m_pB->data()[i], estimates[i]));
      worst = std::min(worst, Lre(eq->m_pStdErr->data()[i], errors[i]));
    }
    worst = std::min(worst, Lre(std::sqrt(eq->m_dS2), JsonNumbers(certified, "residual_sd").at(0)));
    // R2 of a model without intercept is the uncentred one in NIST's table.
    if (intercept) worst = std::min(worst, Lre(eq->m_dR2, JsonNumbers(certified, "r_squared").at(0)));
    EXPECT_GE(worst, c.digits);
    TearDown();
  }
}

}  // namespace
