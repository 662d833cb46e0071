// Scalar names while a model is set up or solved: which value is read and
// the bookkeeping of the model's own copies; and the lag of the growth
// functions.
#include <memory>
#include <string>
#include <vector>

#include "lang/KeyWords.h"
#include "lang/ModelRecord.h"
#include "scalar_run_fixture.h"

namespace {

// Runs the single name node "x" under chosen run modes with a current model, and tells by the
// number which x was read: the environment's, which holds 10, or the model's own copy, which the
// tests set to 3. Run installs the model and the mode before each run, and Own looks up the copy,
// null until a pass has made it. The last test uses the same environment and model to check which
// frequency sets the lag of the growth functions.
class ScalarModelNameTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    x_ = Scalar("x", 10);
    // Parsed before the model exists, so the node refers to the environment's x.
    name_ = PrintedItem("x");
    model_ = std::make_unique<ModelRecord>("m", "Untitled", env_.get());
  }
  void TearDown() override {
    // The environment must let go of the model before it is destroyed, and the model, built on
    // env_, goes before the base teardown.
    env_->m_pCurrentModel = nullptr;
    model_.reset();
    ExpressionRunTest::TearDown();
  }

  double Run(int runMode) {
    env_->m_pCurrentModel = model_.get();
    env_->m_iRunMode = runMode;
    RunValue value;
    EXPECT_TRUE(RunInRun(name_, value)) << error_;
    return value.value;
  }
  CVariable* Own() { return model_->m_pHouse->GetVariable("x"); }

  CVariable* x_ = nullptr;
  ProgramNode* name_ = nullptr;
  std::unique_ptr<ModelRecord> model_;
};

TEST_F(ScalarModelNameTest, SetUpPassesCopyTheScalarThenRecordItsUse) {
  EXPECT_DOUBLE_EQ(Run(0), 10);
  ASSERT_NE(Own(), nullptr);  // made from the environment's x
  EXPECT_DOUBLE_EQ(Own()->GetScalar(), 10);
  EXPECT_TRUE(model_->m_aRightScalars.empty());

  Own()->SetScalar(3);
  for (int pass = 0; pass < 2; ++pass) EXPECT_DOUBLE_EQ(Run(1), 10);  // still the node's own x
  EXPECT_EQ(Own()->m_iModelRole, 1);
  // Two passes leave a single entry, so a use is not recorded twice.
  EXPECT_EQ(model_->m_aRightScalars, (std::vector<CVariable*>{Own()}));
  EXPECT_EQ(Own()->m_pRunTarget, model_.get());
}

TEST_F(ScalarModelNameTest, SolvingReadsTheModelsCopy) {
  EXPECT_DOUBLE_EQ(Run(3), 10);  // no copy yet: the node's own x, nothing recorded
  EXPECT_EQ(Own(), nullptr);
  Run(0);
  Own()->SetScalar(3);
  EXPECT_DOUBLE_EQ(Run(3), 3);
  EXPECT_EQ(Own()->m_iModelRole, 1);
}

TEST_F(ScalarModelNameTest, SolvedLeftHandSidesDependOnTheSimulationType) {
  Run(0);
  CVariable* own = Own();
  own->SetScalar(3);
  own->m_iModelRole = 2;
  x_->SetScalar(10);
  const struct {
    std::int32_t simulationType;
    double expected;
  } cases[] = {{0, 10}, {1, 3}, {2, 3}, {3, 3}, {7, 10}};
  // With role 2, only simulation types 1 to 3 read the copy's 3; types 0 and 7 fall back to the
  // node's x at 10.
  for (const auto& c : cases) {
    model_->m_SimulationSettings.SimulationType = c.simulationType;
    EXPECT_DOUBLE_EQ(Run(3), c.expected) << c.simulationType;
    // Solving gives a plain copy role 1, but must not overwrite role 2.
    EXPECT_EQ(own->m_iModelRole, 2);
  }
}

TEST_F(ScalarModelNameTest, OutsideAModelPassTheVariableIsReadAsItIs) {
  // Mode 4 makes no copy even though a model is current; below, mode 1 without a model reads x
  // directly.
  EXPECT_DOUBLE_EQ(Run(4), 10);
  EXPECT_EQ(Own(), nullptr);
  env_->m_pCurrentModel = nullptr;
  env_->m_iRunMode = 1;
  RunValue value;
  ASSERT_TRUE(RunInRun(name_, value));
  EXPECT_DOUBLE_EQ(value.value, 10);
}

TEST_F(ScalarModelNameTest, GrowthFunctionLagsCountOneStepOrOneYear) {
  // The two frequencies differ so that the lag shows its source: 4 from the environment's house,
  // 12 from the model's period while simulating. Dot and Delt lag one step either way.
  env_->m_pHouse->m_tpCommon.frequency = 4;
  model_->m_Period.frequency = 12;
  const struct {
    const char* function;
    bool simulating;
    double expected;
  } cases[] = {
      {"Dot", false, -1},     {"Delt", true, -1},     {"DotFreq", false, -4},
      {"DeltFreq", false, -4}, {"DotFreq", true, -12}, {"DeltFreq", true, -12},
  };
  for (const auto& c : cases) {
    env_->m_pCurrentModel = model_.get();
    env_->m_bSimulationMode = c.simulating ? 1 : 0;
    ProgramNode* lag = env_->NewNode({}, {}, ScalarExpr_Type, Function_Lag_Node,
                                     FindKeyWordEntry(c.function));
    RunValue value;
    ASSERT_TRUE(RunInRun(lag, value)) << c.function;
    EXPECT_DOUBLE_EQ(value.value, c.expected) << c.function << " " << c.simulating;
  }
  env_->m_bSimulationMode = 0;
}

}  // namespace
