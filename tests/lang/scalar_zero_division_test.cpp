// The stop-on-q-division rule of '/', '%', '^', Log and Sqrt, in
// ordinary runs both ways, during model passes and in the application's
// evaluation environment.
#include <memory>
#include <string>
#include <vector>

#include "lang/ModelRecord.h"
#include "lang/ScalarOperators.h"
#include "scalar_run_fixture.h"

namespace {

// Runs one table of failing operations under each setting that decides their fate: a plain 0, a
// run error with its message, or a 0 noted in the current model's list of failed divisions. The
// option in Process() asks for errors, but the application's evaluation environment overrides it,
// and so does a model pass, except for the remainder. Tests of model passes parse or evaluate
// their expression with PrintedItem or ErrorOf and use EnterModelPass to set the model and mode in
// the environment.
struct Case {
  const char* expression;
  const char* errorWhenStopping;  // message with the option on
};

// Each yields 0 without the option, and this error with it.
const std::vector<Case> kFailingOperations = {
    {"5 % 0", "Zero division error when dividing 0."},
    {"5 % 0.7", "Zero division error when dividing 0.7."},
    {"1 / 0", "Zero division for variable 0"},
    {"1 / q", "Zero division for variable q"},
    {"1 / (q * 2)", "Zero division for variable (q * 2)"},
    {"0 ^ -1", "Error found in power calculation 0 (0.000000, -1.000000)"},
    {"q ^ -2", "Error found in power calculation q (0.000000, -2.000000)"},
    {"Log(0)", "Non-positive argument for Log() function: Log(0.000000)"},
    {"Sqrt(-4)", "Non-positive argument for Sqrt() function: Sqrt(-4.000000)"},
    {"log(q - 1)", "Non-positive argument for Log() function: Log(-1.000000)"},
};

class ZeroDivisionTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    Scalar("q", 0);
    Scalar("y", 0);
  }
  void TearDown() override {
    // The registered environment is a pointer to this test's env_, so it is cleared before the
    // base teardown.
    SetApplicationEvaluationEnvironment(nullptr);
    env_->m_pCurrentModel = nullptr;
    ExpressionRunTest::TearDown();
  }

  // A current model in the given run mode (0 to 3).
  ModelRecord* EnterModelPass(int runMode) {
    // model_ owns the record; the returned pointer is good only until the next call or the end of
    // the test.
    model_ = std::make_unique<ModelRecord>("m", "Untitled", env_.get());
    env_->m_pCurrentModel = model_.get();
    env_->m_iRunMode = runMode;
    return model_.get();
  }

  std::unique_ptr<ModelRecord> model_;
};

TEST_F(ZeroDivisionTest, WithoutTheOptionTheResultIsZero) {
  // 5 % 0.7 belongs here because the divisor is cut to a whole number, 0, before the remainder is
  // taken.
  for (const Case& c : kFailingOperations) {
    EXPECT_DOUBLE_EQ(Eval(c.expression), 0.0) << c.expression;
    EXPECT_EQ(error_, "") << c.expression;
  }
}

TEST_F(ZeroDivisionTest, WithTheOptionTheyAreRunErrors) {
  Process().stopOnZeroDivision = 1;
  // The messages quote the divisor or base as written, such as (q * 2), while Log and Sqrt show
  // the computed argument: q - 1 gives -1.000000. The function's name appears as Log even where
  // the program wrote log.
  for (const Case& c : kFailingOperations) EXPECT_EQ(ErrorOf(c.expression), c.errorWhenStopping);
}

TEST_F(ZeroDivisionTest, SoundOperationsAreUnaffectedByTheOption) {
  Process().stopOnZeroDivision = 1;
  // A zero base fails only with a negative exponent, so 0 ^ 0 is 1 and 0 ^ 2 is a true 0. Likewise
  // 7 % -1 has a nonzero divisor and a remainder of 0.
  const std::vector<std::pair<const char*, double>> cases = {
      {"0 ^ 0", 1}, {"0 ^ 2", 0}, {"Log(1)", 0}, {"Sqrt(4)", 2}, {"7 % -1", 0}, {"-8 / 2", -4},
      {"0 / 5", 0},
  };
  for (const auto& [expression, expected] : cases) {
    EXPECT_DOUBLE_EQ(Eval(expression), expected) << expression;
    EXPECT_EQ(error_, "") << expression;
  }
}

TEST_F(ZeroDivisionTest, TheEvaluationEnvironmentNeverRaises) {
  Process().stopOnZeroDivision = 1;
  // The option stays on; registering env_ here is what turns the errors back into zeros.
  SetApplicationEvaluationEnvironment(env_.get());
  for (const Case& c : kFailingOperations) {
    EXPECT_DOUBLE_EQ(Eval(c.expression), 0.0) << c.expression;
    EXPECT_EQ(error_, "") << c.expression;
  }
}

TEST_F(ZeroDivisionTest, AModelPassListsTheFailingDivisorOnceUntilSolvedWithoutFault) {
  Process().stopOnZeroDivision = 1;
  ProgramNode* division = PrintedItem("1 / y");
  ModelRecord* model = EnterModelPass(1);
  RunValue value;
  // Three passes fail on the same divisor, yet the list must hold it once.
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_TRUE(RunInRun(division, value)) << error_;
    EXPECT_DOUBLE_EQ(value.value, 0.0);
  }
  ASSERT_EQ(model->m_aFailedDivisions.size(), 1u);
  // The entry is the divisor's node, y, not the division around it.
  EXPECT_EQ(model->m_aFailedDivisions[0], division->child2.node());

  // Solving with the model's own y at 4 computes it and takes it off.
  env_->m_iRunMode = 3;
  // Nothing in this test creates the copy, so the passes above must have made it.
  CVariable* own = model->m_pHouse->GetVariable("y");
  ASSERT_NE(own, nullptr);
  own->SetScalar(4);
  ASSERT_TRUE(RunInRun(division, value)) << error_;
  // 1 / 4 shows that the copy was read, as the environment's y is still 0.
  EXPECT_DOUBLE_EQ(value.value, 0.25);
  EXPECT_TRUE(model->m_aFailedDivisions.empty());
}

TEST_F(ZeroDivisionTest, AModelPassListsAFailingPowerNodeItself) {
  ProgramNode* power = PrintedItem("q ^ -1");
  ModelRecord* model = EnterModelPass(3);
  RunValue value;
  // This test does not turn the option on, and the failure is listed all the same; a second run
  // adds no second entry.
  ASSERT_TRUE(RunInRun(power, value));
  ASSERT_TRUE(RunInRun(power, value));
  EXPECT_EQ(model->m_aFailedDivisions, (std::vector<ProgramNode*>{power}));
}

TEST_F(ZeroDivisionTest, RemainderByZeroRaisesEvenInAModelPass) {
  Process().stopOnZeroDivision = 1;
  EnterModelPass(3);
  EXPECT_EQ(ErrorOf("5 % 0"), "Zero division error when dividing 0.");
  // Log fails quietly in the same pass where the remainder raises its error.
  EXPECT_EQ(ErrorOf("Log(0)"), "");
}

}  // namespace
