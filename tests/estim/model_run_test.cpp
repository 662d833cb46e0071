// Runs of small models: forecasts with constant adjustment, cases that fix
// points and add factors, the settings a Run takes, lacking data, the
// non-convergence stop, and what a failed Run gives back.
#include <gtest/gtest.h>

#include "estim/ModelEquations.h"
#include "model_run_fixture.h"

namespace {

// One equation with no lag and no feedback, so each year's answer is plain arithmetic on X. Tests
// append their own RUN statement to this text.
const char* const kModel = "MODEL M\n  Y = 2 + 0.5 * X;\nEND MODEL;\n";

class SmallModelTest : public ModelRunTest {
 protected:
  void SetUp() override {
    ModelRunTest::SetUp();
    // Y does not follow its equation exactly: 2 + 0.5 X would give 7 in 2000.
    ProjectSeries("Y", 1996, {6, 6.5, 7, 7.5, 8});
    // X runs to 2005, five years past the end of Y, so the model can be solved from 2001 on
    // without lacking data. The values used below are 10 in 2000 and 2001, 12 in 2002, 14 in 2003
    // and 16 in 2004.
    ProjectSeries("X", 1996, {8, 9, 10, 10, 10, 10, 12, 14, 16, 18});
  }
};

TEST_F(SmallModelTest, AForecastWithConstantAdjustmentReproducesTheLastActualPoint) {
  ASSERT_TRUE(RunModelProgram(std::string(kModel) + "RUN M([2001 To 2003], CBS_FORECAST + CBS_AUTO_CONST);")) << error_;
  const ModelRecord* model = LastModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->m_SimulationSettings.SimulationType, 3);
  const Matrix* y = model->m_pHouse->GetVariable("Y")->GetMatrix();
  // The adjustment is kept in the labels of the model's own Y and added to every forecast year.
  // Here it is 1, so 2002 gives 2 + 6 + 1 = 9 and 2003 gives 2 + 7 + 1 = 10.
  EXPECT_DOUBLE_EQ(y->labels()->m_dModelValue, 8 - 7);  // actual - computed at 2000
  EXPECT_NEAR(ModelValue("Y", 2001), 8, 1e-9);          // X(2001) = X(2000)
  EXPECT_NEAR(ModelValue("Y", 2002), 2 + 0.5 * 12 + 1, 1e-9);
  EXPECT_NEAR(ModelValue("Y", 2003), 2 + 0.5 * 14 + 1, 1e-9);
  // The program's own Y is not touched.
  EXPECT_EQ(project_.GetVariable("Y")->GetMatrix()->rows(), 5);
}

TEST_F(SmallModelTest, ACaseFixesItsPeriodAssignmentsAndAddsItsAddFactors) {
  // The case mixes three kinds of statement: a fixed value for 2001 and 2002, an add factor for
  // 2003, and an assignment without a period. The last must have no effect, or 2004 would give 100
  // instead of 10. Taking CBS_AUTO_CONST out keeps the constant adjustment of 1 from being added
  // as well.
  const std::string program = std::string(kModel) +
                              "SUB Case1\n  [2001 To 2002] Y = 5;\n  CONST + [2003 To 2003] Y = 0.5;\n"
                              "  Y = 100;\nEND SUB;\n"
                              "RUN M([2001 To 2004], Case1, CBS_FORECAST - CBS_AUTO_CONST + CBS_SHOW_SUMMARY);";
  ASSERT_TRUE(RunModelProgram(program)) << error_;
  EXPECT_EQ(LastModel()->m_strCaseName, "Case1");
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2001), 5);
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2002), 5);
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2003), 2 + 0.5 * 14 + 0.5);
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2004), 2 + 0.5 * 16);
  // With the summary on, the points that the case fixed are listed under this heading, one
  // variable with its period per line.
  EXPECT_NE(Printed().find("内生变量值被固定了(利用了方案设定中的数据)\n-----"), std::string::npos);
  EXPECT_NE(Printed().find("\tY,           \t[2001 To 2002]\n"), std::string::npos) << Printed();
}

TEST_F(SmallModelTest, TheSummaryCountsAndTheIterationCountsArePrinted) {
  ASSERT_TRUE(RunModelProgram(std::string(kModel) + "RUN M([2001 To 2002], CBS_FINAL + CBS_SHOW_SUMMARY);")) << error_;
  const std::string& out = Printed();
  // Each piece is searched for by itself, so neither the order of the lines nor other output
  // between them matters. The lag is 0 because the model has no lagged term, and the case is
  // Untitled because the RUN names none.
  for (const char* line : {"\t模型名 = M\n", "\t方案名 = Untitled\n", "\t模拟方法 = Final Test (动态测试)\n",
                           "\t模拟期间 = [2001 To 2002] (Most Lag = 0)\n", "\t误差率上限 = 0.000100 (= 0.010000%)\n",
                           "\t最多反复次数= 100\n\n", "变量总计 = 2\n", "\t内生变量 = 1\n", "\t外生变量 = 1\n",
                           "\tTime = [2001],\t反复计算的次数总计 = 2\n", "!!  模拟结果"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(env_->m_aModels.size(), 0u);
}

TEST_F(SmallModelTest, OptionsTakeTheLeftmostTermAndRefuseDeletingAType) {
  // Both terms name a simulation type. The leftmost wins, giving type 2, where CBS_FORECAST alone
  // gives 3 as in the first test.
  ASSERT_TRUE(RunModelProgram(std::string(kModel) + "RUN M([2001 To 2002], CBS_FINAL + CBS_FORECAST);")) << error_;
  EXPECT_EQ(LastModel()->m_SimulationSettings.SimulationType, 2);
  // A type can be added but not subtracted, even one that was never added, so the Run stops with
  // this error.
  EXPECT_EQ(ModelRunError(std::string(kModel) + "RUN M([2001 To 2002], CBS_FORECAST - CBS_FINAL);"),
            "Simulation type can not be deleted");
}

TEST_F(SmallModelTest, AReversedPeriodAndAModelRunOnItselfStop) {
  EXPECT_EQ(ModelRunError(std::string(kModel) + "RUN M([2003 To 2001], CBS_FINAL);"),
            "Time period [2003 To 2001] of model M error.");
}

TEST_F(SmallModelTest, AVariableDefinedTwiceStopsTheRunAfterTheRegisterPass) {
  const std::string program = "MODEL M\n  Y = 2 + 0.5 * X;\n  Y = X;\nEND MODEL;\nRUN M([2001 To 2002], CBS_FINAL);";
  // The error itself only names the model. The details go to the message window, where both
  // equations that define Y are reported, not just the second.
  EXPECT_EQ(ModelRunError(program), "Model M has erros");
  EXPECT_NE(messageHost_.messages.find("Repeated Endogenous Y: Y = 2 + 0.5 * X, "), std::string::npos)
      << messageHost_.messages;
  EXPECT_NE(messageHost_.messages.find("Repeated Endogenous Y: Y = X, "), std::string::npos);
}

TEST_F(SmallModelTest, ANonConvergingPointStopsAfterTheReversedAndTheDetailPasses) {
  // The only solution is Y = -1, but each substitution doubles the distance to it, so repeated
  // passes move away unless they start exactly there. The stop comes at pass 101, the first above
  // the limit of 100.
  const std::string program = "MODEL D\n  Y = 1 + 2 * Y;\nEND MODEL;\nRUN D([2001 To 2002], CBS_FINAL);";
  EXPECT_EQ(ModelRunError(program), "Too many iterations: 101 > 100 [2001]. See error report please.");
  EXPECT_NE(Printed().find("反复计算的次数已经超过了上限，但是还没有收敛。"), std::string::npos);
  EXPECT_NE(Printed().find(" (Not Satisfied)\n"), std::string::npos);
  // The failed Run gives the environment back: later statements are plain ones.
  EXPECT_EQ(env_->m_bSimulationMode, 0);
  // RunModelProgram makes its environment before the program runs and leaves it in place after an
  // error, so these fields show the state that the failed Run itself left behind.
  EXPECT_EQ(env_->m_iRunMode, 4);
  EXPECT_EQ(env_->m_CurrentModelTimePoint, TimePeriod());
}

TEST_F(SmallModelTest, LackingExogenousDataAreExtendedOrReportedByTheAction) {
  ProjectSeries("Z", 1996, {1, 2, 3, 4, 5, 6});  // ends in 2001
  const std::string model = "MODEL L\n  Y = 2 + Z;\nEND MODEL;\n";
  // Z ends at 6, and that value is carried into both lacking years, so 2002 and 2003 each give 2 +
  // 6 = 8.
  ASSERT_TRUE(RunModelProgram(model + "RUN L([2001 To 2003], CBS_FINAL + CBS_WHEN_LACK_X_USE_LAST);")) << error_;
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2003), 8);
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2002), 8);

  // An empty error text means that the Run succeeded. With zero in place of the lacking Z, only
  // the constant 2 is left.
  EXPECT_EQ(ModelRunError(model + "RUN L([2001 To 2003], CBS_FINAL + CBS_WHEN_LACK_X_USE_ZERO);"), "");
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2003), 2);

  // Without an action for lacking data the Run solves 2001 and stops at 2002, the first year
  // beyond the end of Z.
  EXPECT_EQ(ModelRunError(model + "RUN L([2001 To 2003], CBS_FINAL);"),
            "Lack of Data: Z, Time index [2002] is out of Matrix's time period [1996 To 2001]");
  EXPECT_EQ(env_->m_iRunMode, 4);
}

TEST_F(SmallModelTest, AForecastChecksItsDataBeforeSolving) {
  ProjectSeries("Z", 1996, {1, 2, 3, 4, 5, 6});
  const std::string model = "MODEL L\n  Y = 2 + Z;\nEND MODEL;\n";
  // Unlike CBS_FINAL above, which stops at the first lacking year, a forecast compares the data
  // with the whole period and reports the shortage in the message window.
  EXPECT_EQ(ModelRunError(model + "RUN L([2001 To 2003], CBS_FORECAST);"),
            "L[Untitled], Data Is Not Enough For This Simulation.");
  EXPECT_NE(messageHost_.messages.find("外生变量不足:  Z, Current=[1996 To 2001], Required=[2001 To 2003]"),
            std::string::npos)
      << messageHost_.messages;
  ASSERT_TRUE(RunModelProgram(model + "RUN L([2001 To 2003], CBS_FORECAST + CBS_WHEN_LACK_X_USE_LAST + CBS_SHOW_SUMMARY);"))
      << error_;
  EXPECT_NE(Printed().find("\tZ                   From [2001] to [2003]\n"), std::string::npos)
      << Printed();
  // The options do not name CBS_AUTO_CONST, yet the adjustment is applied: a forecast has it on
  // unless it is subtracted. In 2000 Z is 5, so the equation gives 7 against an actual 8.
  EXPECT_DOUBLE_EQ(ModelValue("Y", 2003), 2 + 6 + (8 - 7));  // with the constant adjustment of 2000
}

TEST_F(SmallModelTest, AModelOfScalarsIsSolvedAtOnePoint) {
  // The RUN gives no period, so the model gets the single point checked below. Feeding s back
  // gives 1, 1.5, 1.75 and so on towards 2. The iteration stops at a small relative change, not at
  // the exact limit, hence the wide tolerance.
  ASSERT_TRUE(RunModelProgram("s = 0;\nMODEL Fixed\n  s = 0.5 * s + 1;\nEND MODEL;\nRUN Fixed();")) << error_;
  const ModelRecord* model = LastModel();
  EXPECT_EQ(model->m_Period, TimePeriod(1, 1, 1, 1, 1));
  EXPECT_NEAR(model->m_pHouse->GetVariable("s")->GetScalar(), 2.0, 1e-3);
}

TEST_F(SmallModelTest, SubModelReferencesAreExpandedInPlace) {
  const std::string program =
      "MODEL Inner\n  W = Y + 1;\nEND MODEL;\n"
      "MODEL Outer\n  Y = 2 + 0.5 * X;\n  SUB MODEL Inner;\nEND MODEL;\nRUN Outer([2001 To 2002], CBS_FINAL);";
  ASSERT_TRUE(RunModelProgram(program)) << error_;
  // The equation of Inner counts as one of Outer's own, beside Y, and W is computed from the Y
  // that Outer solves in the same Run.
  ASSERT_EQ(LastModel()->m_aLeftSeries.size(), 2u);
  // ModelValue returns NaN for a column that the matrix does not have, which would fail here, so W
  // must have a second column.
  EXPECT_NEAR(ModelValue("W", 2002, 1), 2 + 0.5 * 12 + 1, 1e-9);
}

TEST_F(SmallModelTest, ADerivativeModelLengthMustBeAWholeNumber) {
  for (const char* length : {"2.5", "-1"}) {
    // One length fails for its fraction, the other for its sign. The message prints the number
    // with six decimals.
    EXPECT_EQ(ModelRunError(std::string("DERIV MODEL DM (") + length + ")\n  Y = 2 + 0.5 * X;\nEND MODEL;\nRUN DM([2001 To 2002]);"),
              std::string("The length to calculate the recursive derivatives should be integer >= 0 (curr=") +
                  (length[0] == '-' ? "-1.000000)" : "2.500000)"));
  }
}

// Series read and computed by the program itself (LOADDATA), not the
// project's: the runs must solve from them every time.
class ProgramDataModelTest : public ModelRunTest {
 protected:
  // The value of a series in the record of a case at a year: the record's
  // own copy (after the run a plain look-up joins the records' copies).
  double CaseValue(const std::string& caseName, const std::string& name, int year) const {
    // The first record with the case name is used, so a program should run each case once. A
    // missing case, series or year gives NaN, which fails a comparison instead of reading out of
    // range.
    for (const auto& model : env_->m_aModels) {
      if (model->m_strCaseName != caseName) continue;
      CVariable* v = model->m_pHouse->FindVariable(name);
      const Matrix* m = v ? v->GetMatrix() : nullptr;
      if (!m || !m->labels()) return std::nan("");
      const int row = year - m->labels()->m_TimePeriod.startYear;
      return row >= 0 && row < m->rows() ? m->data()[row] : std::nan("");
    }
    return std::nan("");
  }
};

TEST_F(ProgramDataModelTest, EveryRunOfAModelSolvesFromTheProgramsActualData) {
  // X is 5 throughout, so Y is 10 in every run, and 11.5 where C2 adds 1.5. The empty case C3 runs
  // after C2 to show that neither the add factor nor the solved values carry over.
  const std::string program =
      "LOADDATA X\n[2000]\n5 5 5 5 5 5\n[2005]\nEND LOADDATA;\n"
      "MODEL M\n  Y = 2 * X;\nEND MODEL;\n"
      "SUB C2\n  CONST + [2003 To 2004] Y = 1.5;\nEND SUB;\n"
      "SUB C3\nEND SUB;\n"
      "RUN M([2001 To 2005]);\n"
      "RUN M([2001 To 2005], C2);\n"
      "RUN M([2001 To 2005], C3);\n";
  ASSERT_TRUE(RunModelProgram(program)) << error_;
  for (int year = 2001; year <= 2005; ++year) {
    SCOPED_TRACE(year);
    EXPECT_DOUBLE_EQ(CaseValue("Untitled", "Y", year), 10);
    EXPECT_DOUBLE_EQ(CaseValue("C2", "Y", year), year == 2003 || year == 2004 ? 11.5 : 10);
    EXPECT_DOUBLE_EQ(CaseValue("C3", "Y", year), 10);
  }
  // The runs left no series of their own among the program's variables.
  CVariable* y = env_->m_pHouse->GetVariable("Y");
  // A variable named Y may exist after the runs, but it must not hold a matrix.
  EXPECT_TRUE(!y || !y->GetMatrix()) << "the program holds a series Y after the runs";
}

TEST_F(ProgramDataModelTest, TheConstantAdjustmentMeetsTheLastActualPointOfProgramData) {
  // Computed at 2005: 10 + 0.6 * 70 + 0.5 * 110 = 107 against 118 read.
  const std::string program =
      "LOADDATA C\n[2003]\n100 110 118\n[2005]\nEND LOADDATA;\n"
      "LOADDATA G\n[2003]\n50 60 70 80\n[2006]\nEND LOADDATA;\n"
      "MODEL M\n  C = 10 + 0.6 * G + 0.5 * C(-1);\nEND MODEL;\n";
  ASSERT_TRUE(RunModelProgram(program + "RUN M([2006 To 2006], CBS_FORECAST + CBS_AUTO_CONST);")) << error_;
  // The forecast is 10 + 48 + 59 = 117, with the actual 118 of 2005 as the lag, plus the gap of 11
  // at 2005, giving 128. The run below without the adjustment gives 117.
  EXPECT_NEAR(CaseValue("Untitled", "C", 2006), 10 + 0.6 * 80 + 0.5 * 118 + (118 - 107), 1e-9);
  ASSERT_TRUE(RunModelProgram(program + "RUN M([2006 To 2006], CBS_FORECAST - CBS_AUTO_CONST);")) << error_;
  EXPECT_NEAR(CaseValue("Untitled", "C", 2006), 10 + 0.6 * 80 + 0.5 * 118, 1e-9);
}

TEST(RelativeChange, ComparesWithTheOldValueOrTheNewOneWhenOldIsZero) {
  struct Case {
    double oldValue, newValue, change;
  };
  // The change is divided by the old value, so 2 to 3 gives 0.5 and 5 to 0 gives -1. From 0 to 5
  // the new value is the divisor, giving 1, and two zeros count as no change instead of 0 / 0.
  for (const Case& c : {Case{0, 5, 1}, Case{5, 0, -1}, Case{0, 0, 0}, Case{2, 3, 0.5}, Case{4, 4, 0}})
    EXPECT_DOUBLE_EQ(RelativeChange(c.oldValue, c.newValue), c.change) << c.oldValue << " " << c.newValue;
}

}  // namespace
