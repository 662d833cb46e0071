// The 27 NIST StRD nonlinear sets estimated by LSQ through the language
// from both certified starting vectors: the digits reached (log relative
// error, the minimum over the estimates and their standard errors) are
// printed beside the certified values for every run, and the runs known to
// reach at least 4 digits are held to it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "eval/Deriv.h"
#include "regression_fixture.h"

namespace {

// The model as the language writes it: the certified text with the
// language's function names and pi in full (the language's own pi
// constant has ten digits, which would cap ENSO and Roszman1 there).
std::string LanguageModel(std::string expr) {
  const std::pair<const char*, const char*> names[] = {
      {"exp(", "Exp("}, {"cos(", "Cos("}, {"sin(", "Sin("}, {"atan(", "ATan("}, {"pi", "3.14159265358979323846"}};
  for (const auto& [from, to] : names)
    for (std::size_t at = expr.find(from); at != std::string::npos; at = expr.find(from, at + std::strlen(to)))
      expr.replace(at, std::strlen(from), to);
  return expr;
}

std::string JsonText(const std::string& json, const std::string& key) {
  const std::string quoted = "\"" + key + "\"";
  const std::size_t at = json.find(quoted);
  if (at == std::string::npos) return {};
  const std::size_t open = json.find('"', json.find(':', at + quoted.size()) + 1);
  const std::size_t close = json.find('"', open + 1);
  return json.substr(open + 1, close - open - 1);
}

std::vector<std::string> ParameterNames(const std::string& json) {
  std::vector<std::string> names;
  const std::string key = "\"name\": \"";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1))
    names.push_back(json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size()));
  return names;
}

struct NistNonlinearRun {
  const char* name;
  // Held to 4 digits: the estimates and the standard errors, from the first
  // and from the second NIST start.
  bool first[2];
  bool second[2];
};

// What plain Gauss-Newton steps with step halving reach (tolerance 1e-8):
// from the first start Eckerle4, MGH09, MGH10, MGH17 and Rat43 end far
// from the fit (a singular derivative matrix, or the iteration limit);
// Lanczos1's residuals are at rounding level (RSS 1e-25), so its standard
// errors keep about 3.5 digits from either start.
const NistNonlinearRun kRuns[] = {
    {"Bennett5", {true, true}, {true, true}},
    {"BoxBOD", {true, true}, {true, true}},
    {"Chwirut1", {true, true}, {true, true}},
    {"Chwirut2", {true, true}, {true, true}},
    {"DanWood", {true, true}, {true, true}},
    {"ENSO", {true, true}, {true, true}},
    {"Eckerle4", {false, false}, {true, true}},
    {"Gauss1", {true, true}, {true, true}},
    {"Gauss2", {true, true}, {true, true}},
    {"Gauss3", {true, true}, {true, true}},
    {"Hahn1", {true, true}, {true, true}},
    {"Kirby2", {true, true}, {true, true}},
    {"Lanczos1", {true, false}, {true, false}},
    {"Lanczos2", {true, true}, {true, true}},
    {"Lanczos3", {true, true}, {true, true}},
    {"MGH09", {false, false}, {true, true}},
    {"MGH10", {false, false}, {true, true}},
    {"MGH17", {false, false}, {true, true}},
    {"Misra1a", {true, true}, {true, true}},
    {"Misra1b", {true, true}, {true, true}},
    {"Misra1c", {true, true}, {true, true}},
    {"Misra1d", {true, true}, {true, true}},
    {"Nelson", {true, true}, {true, true}},
    {"Rat42", {true, true}, {true, true}},
    {"Rat43", {false, false}, {true, true}},
    {"Roszman1", {true, true}, {true, true}},
    {"Thurber", {true, true}, {true, true}},
};

constexpr double kTolerance = 1e-8;
// Runs that reach 4 digits with the default tolerance (estimates and
// standard errors, both starts): the floor of the second test.
constexpr int kDefaultToleranceFourDigitRuns = 40;

// The digits of one run: the estimates' and the standard errors' (0 when
// the run failed); printed as a line of the table.
struct Digits {
  double estimates = 0, errors = 0;
};

class NistNonlinearTest : public RegressionRunTest {
 protected:
  Digits RunSet(const NistNonlinearRun& run, int start, double tolerance);
};

Digits NistNonlinearTest::RunSet(const NistNonlinearRun& run, int start, double tolerance) {
    const std::string folder = std::string(CB_STRD_DIR) + "/nonlinear/" + run.name + "/";
    const std::string certified = ReadWholeFile(folder + "certified.json");
    const std::vector<std::string> names = ParameterNames(certified);
    const std::vector<double> estimates = JsonNumbers(certified, "estimate");
    const std::vector<double> errors = JsonNumbers(certified, "std_error");
    {
      SetUp();
      Process().options.olsOptions.m_dOlsTolerance = tolerance;
      const std::vector<double> starts = JsonNumbers(certified, "start" + std::to_string(start));
      std::ostringstream program;
      program.precision(17);
      program << DataBlock(ReadCsv(folder + "data.csv")) << "PARAM ";
      for (std::size_t i = 0; i < names.size(); ++i) program << (i ? ", " : "") << names[i];
      program << ";\n";
      for (std::size_t i = 0; i < names.size(); ++i) program << names[i] << " = " << starts[i] << ";\n";
      std::string response = JsonText(certified, "response");
      if (response == "log(y)") response = "Log(y)";
      program << "RUN e LSQ " << response << " = " << LanguageModel(JsonText(certified, "expr")) << ";\n";
      const bool ran = RunProgram(program.str());
      const CRegressEquation* eq = ran ? Equation("e") : nullptr;
      Digits d;
      if (eq && eq->m_pB && eq->m_pStdErr && eq->m_pB->rows() == static_cast<int>(estimates.size())) {
        d.estimates = 15, d.errors = 15;
        // The engine numbers the parameters in the order it meets them in
        // the model (b5 before b4 in ENSO): match them by name.
        for (int i = 0; i < eq->m_pB->rows(); ++i) {
          const std::string name = eq->m_pDeriv->GetParameterName(i);
          const std::size_t k = std::find(names.begin(), names.end(), name) - names.begin();
          if (k >= names.size()) return Digits{};
          d.estimates = std::min(d.estimates, Lre(eq->m_pB->data()[i], estimates[k]));
          d.errors = std::min(d.errors, Lre(eq->m_pStdErr->data()[i], errors[k]));
        }
      }
      std::printf("%-9s start %d, tolerance %g: estimates %5.1f digits, std errors %5.1f digits, iterations %3d%s\n",
                  run.name, start, tolerance, d.estimates, d.errors, eq ? eq->m_nIterations : 0,
                  ran ? "" : (" (" + error_ + ")").c_str());
      TearDown();
      return d;
    }
}

TEST_F(NistNonlinearTest, CertifiedValuesFromBothStarts) {
  int reached[2] = {0, 0};
  for (const NistNonlinearRun& run : kRuns) {
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(std::string(run.name) + " start " + std::to_string(start));
      const Digits d = RunSet(run, start, kTolerance);
      if (std::min(d.estimates, d.errors) >= 4) ++reached[start - 1];
      const bool* held = start == 1 ? run.first : run.second;
      if (held[0]) {
        EXPECT_GE(d.estimates, 4);
      }
      if (held[1]) {
        EXPECT_GE(d.errors, 4);
      }
    }
  }
  std::printf("4 digits or more: %d of 27 from the first start, %d of 27 from the second\n", reached[0], reached[1]);
}


// With the default tolerance (0.001 of each value) an estimate stops once
// its estimated distance to the limit is within that share: the estimates
// keep about three digits at least, most of the runs four and more. The
// counts are printed for the record; the floor guards the stopping rule.
TEST_F(NistNonlinearTest, TheDefaultToleranceStopsNearTheLimit) {
  int four[2] = {0, 0}, six[2] = {0, 0};
  for (const NistNonlinearRun& run : kRuns)
    for (int start = 1; start <= 2; ++start) {
      const Digits d = RunSet(run, start, OlsOptions{}.m_dOlsTolerance);
      if (std::min(d.estimates, d.errors) >= 4) ++four[start - 1];
      if (std::min(d.estimates, d.errors) >= 6) ++six[start - 1];
    }
  std::printf("default tolerance: 4 digits or more %d + %d of 54, 6 digits or more %d + %d of 54\n", four[0],
              four[1], six[0], six[1]);
  EXPECT_GE(four[0] + four[1], kDefaultToleranceFourDigitRuns);
}
}  // namespace
