// Klein's Model I with its single-equation 2SLS coefficients, solved over
// 1921-1941 as a final test (lags from the solution), as a total test (lags
// from the data) and as a partial test (each equation alone), and forecast
// past the data, against independently computed solutions.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "model_run_fixture.h"

namespace {

using Columns = std::map<std::string, std::vector<double>>;

// The columns of a CSV file with a header line, by name.
Columns ReadCsv(const std::string& file) {
  std::ifstream in(std::string(CB_TEST_DATA_DIR) + "/" + file);
  Columns columns;
  std::vector<std::string> names;
  std::string line;
  if (!std::getline(in, line)) return columns;
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) names.push_back(name);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string field;
    for (std::size_t i = 0; i < names.size() && std::getline(fields, field, ','); ++i)
      columns[names[i]].push_back(std::stod(field));
  }
  return columns;
}

const char* const kKleinModel =
    "MODEL Klein\n"
    "  C = 16.55475576538879 + 0.017302211799796685 * P + 0.21623404048494085 * P(-1)"
    " + 0.8101826975992155 * (Wp + Wg);\n"
    "  I = 20.27820893939424 + 0.15022182389863997 * P + 0.6159435773400018 * P(-1)"
    " - 0.15778763654554276 * K(-1);\n"
    "  Wp = 1.5002968860284396 + 0.43885906513718576 * X + 0.14667382150150635 * X(-1)"
    " + 0.13039568720374958 * A;\n"
    "  LET X = C + I + G;\n"
    "  LET P = X - T - Wp;\n"
    "  LET K = K(-1) + I;\n"
    "END MODEL;\n";

class KleinModelTest : public ModelRunTest {
 protected:
  void SetUp() override {
    ModelRunTest::SetUp();
    Columns data = ReadCsv("klein.csv");
    ASSERT_EQ(data["obs"].size(), 22u);
    for (const char* name : {"C", "P", "Wp", "I", "K", "X", "Wg", "G", "T"}) ProjectSeries(name, 1920, data[name]);
    std::vector<double> a;
    for (double year : data["obs"]) a.push_back(year - 1931);
    ProjectSeries("A", 1920, a);
  }

  // Every endogenous series of the solution within the solver's tolerance:
  // each equation stops at a relative change of 1e-4 per pass, so the
  // solution is that close relative to the size of the model's values (at
  // least 10 here, so that small investment values are judged on the scale
  // of the sums they come from), and a dynamic run compounds it over years.
  void ExpectSolution(const std::string& file, double tolerance) {
    Columns expected = ReadCsv(file);
    ASSERT_EQ(expected["year"].size(), 21u);
    for (const char* name : {"C", "I", "Wp", "P", "X", "K"}) {
      for (std::size_t i = 0; i < 21; ++i) {
        const int year = static_cast<int>(expected["year"][i]);
        const double want = expected[name][i];
        // After a test the model series holds actual, computed and error.
        EXPECT_NEAR(ModelValue(name, year, 1), want, tolerance * std::max(std::fabs(want), 10.0))
            << name << " " << year;
      }
    }
  }
};

TEST_F(KleinModelTest, FinalTestMatchesTheDynamicSolution) {
  ASSERT_TRUE(RunModelProgram(std::string(kKleinModel) + "RUN Klein([1921 To 1941], CBS_FINAL);")) << error_;
  ExpectSolution("klein_sim_dynamic.csv", 5e-4);
  // The error rates are reported per endogenous series.
  EXPECT_NE(Printed().find("平均误差率(%), \t[1921 To 1941]"), std::string::npos) << Printed();
}

TEST_F(KleinModelTest, TotalTestMatchesTheStaticSolution) {
  ASSERT_TRUE(RunModelProgram(std::string(kKleinModel) + "RUN Klein([1921 To 1941], CBS_TOTAL);")) << error_;
  ExpectSolution("klein_sim_static.csv", 2e-4);
}

// A partial test solves each equation alone with every right-hand value
// taken from the data: the behavioural equations give the 2SLS fitted
// values, the identities the data's own sums.
TEST_F(KleinModelTest, PartialTestGivesEachEquationItsFittedValues) {
  ASSERT_TRUE(RunModelProgram(std::string(kKleinModel) + "RUN Klein([1921 To 1941], CBS_PARTIAL);")) << error_;
  Columns d = ReadCsv("klein.csv");
  for (std::size_t t = 1; t < 22; ++t) {
    const int year = 1920 + static_cast<int>(t);
    const double fitted[] = {
        16.55475576538879 + 0.017302211799796685 * d["P"][t] + 0.21623404048494085 * d["P"][t - 1] +
            0.8101826975992155 * (d["Wp"][t] + d["Wg"][t]),
        20.27820893939424 + 0.15022182389863997 * d["P"][t] + 0.6159435773400018 * d["P"][t - 1] -
            0.15778763654554276 * d["K"][t - 1],
        1.5002968860284396 + 0.43885906513718576 * d["X"][t] + 0.14667382150150635 * d["X"][t - 1] +
            0.13039568720374958 * (year - 1931),
        d["C"][t] + d["I"][t] + d["G"][t],
        d["X"][t] - d["T"][t] - d["Wp"][t],
        d["K"][t - 1] + d["I"][t],
    };
    const char* const names[] = {"C", "I", "Wp", "X", "P", "K"};
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(ModelValue(names[i], year, 1), fitted[i], 1e-10 * std::max(std::fabs(fitted[i]), 1.0))
          << names[i] << " " << year;
  }
}

// A forecast past the data, 1942-1944, with G 14, T 11.6 and Wg 8.5: each
// behavioural equation carries the add factor that makes it meet 1941
// (automatic constant adjustment is on by default), and the lags come from
// the solution. numpy 1.24 solved the six equations as one linear system
// per year with the same add factors (C -1.8932, I 0.3627, Wp 0.5974).
TEST_F(KleinModelTest, AForecastPastTheDataMatchesTheLinearSolution) {
  Columns data = ReadCsv("klein.csv");
  for (const auto& [name, future] : {std::pair{"G", 14.0}, std::pair{"T", 11.6}, std::pair{"Wg", 8.5}}) {
    std::vector<double> values = data[name];
    values.resize(25, future);
    ProjectSeries(name, 1920, values);
  }
  std::vector<double> a;
  for (int year = 1920; year <= 1944; ++year) a.push_back(year - 1931);
  ProjectSeries("A", 1920, a);
  ASSERT_TRUE(RunModelProgram(std::string(kKleinModel) + "RUN Klein([1942 To 1944], CBS_FORECAST);")) << error_;
  const char* const names[] = {"C", "I", "Wp", "X", "P", "K"};
  const struct {
    int year;
    double values[6];
  } solution[] = {
      {1942, {73.594289091356, 5.719937833922, 57.449806254572, 93.314226925278, 24.264420670706, 215.119937833922}},
      {1943, {74.620685667224, 5.203350625985, 58.524724847241, 93.824036293210, 23.699311445969, 220.323288459907}},
      {1944, {73.891775340558, 3.825870101278, 57.805487502829, 91.717645441836, 22.312157939007, 224.149158561185}},
  };
  for (const auto& [year, values] : solution)
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(ModelValue(names[i], year), values[i], 5e-4 * std::max(std::fabs(values[i]), 10.0))
          << names[i] << " " << year;
}

TEST_F(KleinModelTest, TheSolutionIsReadBackThroughTheModelsScope) {
  ASSERT_TRUE(RunModelProgram(std::string(kKleinModel) + "RUN Klein([1921 To 1941], CBS_FINAL); Z = C @ Klein[];"))
      << error_;
  const Matrix* z = Var("Z") ? Var("Z")->GetMatrix() : nullptr;
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->cols(), 3);
}

}  // namespace
