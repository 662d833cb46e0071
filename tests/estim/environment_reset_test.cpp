// Resetting a program window's environment between runs: a continued run
// keeps the matrices and scalars of the run before and its models as the
// models of the run before; a failed run gives its models up.
#include <gtest/gtest.h>

#include "lang/EnvironmentReset.h"
#include "model_run_fixture.h"

namespace {

const char* const kModel = "MODEL M\n  Y = 2 + 0.5 * X;\nEND MODEL;\n";

class EnvironmentResetTest : public ModelRunTest {
 protected:
  void SetUp() override {
    ModelRunTest::SetUp();
    ProjectSeries("Y", 1996, {6, 6.5, 7, 7.5, 8});
    ProjectSeries("X", 1996, {8, 9, 10, 10, 10, 10, 12, 14, 16, 18});
  }
  const std::string kRun = "RUN M([2001 To 2003], CBS_FORECAST);";
};

TEST_F(EnvironmentResetTest, AContinuedRunReadsTheDataOfTheRunBefore) {
  ASSERT_TRUE(RunModelProgram(std::string(kModel) + "k = 3; s = \"text\";\nSUB Case1\n  Y = 1;\nEND SUB;\n" + kRun))
      << error_;
  ModelRecord* first = LastModel();
  ASSERT_NE(first, nullptr);

  ResetEnvironment(*env_);
  EXPECT_NE(env_->m_pHouse->GetVariable("K"), nullptr);
  EXPECT_EQ(env_->m_pHouse->GetVariable("S"), nullptr);
  EXPECT_EQ(env_->m_pHouse->GetVariable("CASE1"), nullptr);
  EXPECT_EQ(env_->m_pHouse->GetVariable("M"), nullptr);
  EXPECT_TRUE(env_->m_aModels.empty());
  ASSERT_EQ(env_->m_aPreviousModels.size(), 1u);
  EXPECT_EQ(env_->m_aPreviousModels[0].get(), first);
  EXPECT_EQ(first->m_pRunNode, nullptr);
  EXPECT_EQ(env_->m_nRunErrors + env_->m_nCompileErrors + env_->m_nWarnings, 0);
  EXPECT_EQ(env_->NodeChainHead(), nullptr);

  messageHost_.printed.clear();
  ASSERT_TRUE(RunProgram("PRINT k * 2;")) << error_;
  EXPECT_NE(Printed().find("6.0"), std::string::npos) << Printed();

  // The model compiles and runs again in the reset environment; the run
  // before made no model.
  ResetEnvironment(*env_);
  ASSERT_TRUE(RunProgram(std::string(kModel) + kRun)) << error_;
  EXPECT_EQ(env_->m_aModels.size(), 1u);
  EXPECT_TRUE(env_->m_aPreviousModels.empty());
}

TEST_F(EnvironmentResetTest, AFailedRunGivesItsModelsUp) {
  ASSERT_TRUE(RunModelProgram(std::string(kModel) + kRun)) << error_;
  ModelRecord* kept = LastModel();
  ResetEnvironment(*env_);
  ASSERT_TRUE(RunProgram(std::string(kModel) + kRun)) << error_;
  ASSERT_EQ(env_->m_aModels.size(), 1u);
  EXPECT_NE(LastModel(), kept);

  ResetEnvironmentKeepModels(*env_);
  ASSERT_EQ(env_->m_aModels.size(), 1u);
  EXPECT_EQ(LastModel(), kept);
  EXPECT_TRUE(env_->m_aPreviousModels.empty());
  // The next reset passes the kept records on as the run before.
  ResetEnvironment(*env_);
  ASSERT_EQ(env_->m_aPreviousModels.size(), 1u);
  EXPECT_EQ(env_->m_aPreviousModels[0].get(), kept);
}

TEST_F(EnvironmentResetTest, ParameterScalarsGoAndAreDeclaredAgain) {
  ASSERT_TRUE(RunModelProgram("PARAM a, b;\na = 2;\nb = 3;\nk = 1;")) << error_;
  ASSERT_FALSE(env_->m_ParameterList.empty());
  ResetEnvironment(*env_);
  EXPECT_EQ(env_->m_pHouse->GetVariable("B"), nullptr);
  EXPECT_NE(env_->m_pHouse->GetVariable("K"), nullptr);
  EXPECT_TRUE(env_->m_ParameterList.empty());
  ASSERT_TRUE(RunProgram("PARAM a, b;\na = 1;\nb = 4;\nPRINT a + b + k;")) << error_;
  EXPECT_NE(Printed().find("6.0"), std::string::npos) << Printed();
}

}  // namespace
