// The evaluation services behind tips and typed boxes: which texts are
// evaluated, what the result variable is called, that the project's data are
// never changed, and that texts with effects are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "services/UiEvaluation.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

class UiEvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    SetCurrentEnvironment(nullptr);
    CVariable* a = project_.CreateVariable("A", tok::SCALAR_NAME);
    a->SetScalar(2.0);
    CVariable* b = project_.CreateVariable("B", tok::SCALAR_NAME);
    b->SetScalar(5.0);
    auto y = std::make_unique<Matrix>(3, 1);
    for (int r = 0; r < 3; ++r) y->data()[r] = 10.0 + r;
    y->set_name("Y");
    CVariable* yv = project_.CreateVariable("Y", tok::MATRIX_NAME);
    CSymbolHouse::KeepVariableMatrix(std::move(y), yv);
  }
  void TearDown() override { SetCurrentEnvironment(nullptr); }

  UiDataSources Sources() {
    UiDataSources s;
    s.projectHouse = [this] { return &project_; };
    s.exchangeTimeOption = [this](int value) {
      const int old = timeOption_;
      timeOption_ = value;
      ++timeExchanges_;
      return old;
    };
    return s;
  }

  RecordingHost host_;
  ScopedHost scoped_{host_};
  CSymbolHouse project_;
  int timeOption_ = 1;
  int timeExchanges_ = 0;
};

TEST_F(UiEvaluationTest, NumbersAndOverlongTextsAreNotEvaluated) {
  CUiEvaluation eval(Sources());
  for (const char* text : {"3.5", "-2", "+.5", "", "   ", "12."})
    EXPECT_EQ(eval.EvaluateTextToVariable(text), nullptr) << text;
  EXPECT_EQ(eval.EvaluateTextToVariable(std::string(1301, 'a')), nullptr);
  std::string manyLines = "A";
  for (int i = 0; i < 11; ++i) manyLines += "\r+1";
  EXPECT_EQ(eval.EvaluateTextToVariable(manyLines), nullptr);
  // Ten carriage returns are still evaluated.
  std::string tenLines = "A";
  for (int i = 0; i < 10; ++i) tenLines += "\r+1";
  CVariable* v = eval.EvaluateTextToVariable(tenLines);
  ASSERT_NE(v, nullptr);
  EXPECT_DOUBLE_EQ(v->GetScalar(), 12.0);
}

TEST_F(UiEvaluationTest, ExpressionsBecomeVariablesNamedByTheirText) {
  CUiEvaluation eval(Sources());
  struct Case {
    const char* text;
    const char* name;
    double value;
  } cases[] = {
      {"A+B", "A+B", 7.0},   {"A+B=", "A+B", 7.0}, {"A+B;", "A+B", 7.0},
      {"=A+B", "=A+B", 7.0}, {"2*a", "2*a", 4.0},  {" A * B ", "A * B", 10.0},
  };
  for (const Case& c : cases) {
    CVariable* v = eval.EvaluateTextToVariable(c.text);
    ASSERT_NE(v, nullptr) << c.text;
    EXPECT_EQ(v->GetName(), c.name) << c.text;
    EXPECT_DOUBLE_EQ(v->GetScalar(), c.value) << c.text;
  }
  // The time option was set to 0 for each compile and put back after.
  EXPECT_EQ(timeOption_, 1);
  EXPECT_GT(timeExchanges_, 0);
}

TEST_F(UiEvaluationTest, TrendIsReadAsTime) {
  CUiEvaluation eval(Sources());
  CVariable* trend = eval.EvaluateTextToVariable("trend + 1");
  ASSERT_NE(trend, nullptr);
  CVariable* time = eval.EvaluateTextToVariable("Time + 1");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->GetName(), "Time + 1");
}

TEST_F(UiEvaluationTest, AssignmentShowsOldAndNewValuesWithoutChangingTheProject) {
  CUiEvaluation eval(Sources());
  CVariable* v = eval.EvaluateTextToVariable("Y = Y * 2");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->GetMatrix(), nullptr);
  EXPECT_NE(v, project_.GetVariable("Y"));
  EXPECT_EQ(v->GetMatrix()->cols(), 2);  // the project's Y beside the new one
  EXPECT_DOUBLE_EQ(v->GetMatrix()->data()[0], 10.0);
  EXPECT_DOUBLE_EQ(v->GetMatrix()->data()[3], 20.0);
  // The project's series is as it was.
  const Matrix* projectY = project_.GetVariable("Y")->GetMatrix();
  ASSERT_EQ(projectY->cols(), 1);
  EXPECT_DOUBLE_EQ(projectY->data()[2], 12.0);
}

TEST_F(UiEvaluationTest, TextsWithEffectsAreRefusedAndNothingIsWritten) {
  CUiEvaluation eval(Sources());
  const std::string path = (std::filesystem::temp_directory_path() / "cb_ui_eval_refused.txt").string();
  std::filesystem::remove(path);
  // Each text compiles; what it would do beyond computing is refused
  // before anything runs.
  const std::string texts[] = {
      "x = 1; PRINT A;",
      "LOADMODEL \"" + path + "\";",
      "OPTION TIME = OFF;",
      "x = 1; FOR B = 1 TO 3; NEXT B;",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(eval.EvaluateTextToVariable(text), nullptr) << text;
    EXPECT_FALSE(eval.LastRefusal().empty()) << text;
  }
  for (const std::string& text : {"x = 1; SAVEDATA A, \"" + path + "\";",
                                  "SAVEDATA A, \"" + path + "\";"})
    EXPECT_EQ(eval.EvaluateTextToVariable(text), nullptr) << text;
  EXPECT_DOUBLE_EQ(project_.GetVariable("A")->GetScalar(), 2.0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(host_.CallsTo("AppendOutputText").empty());
  // A plain expression afterwards is evaluated again.
  EXPECT_NE(eval.EvaluateTextToVariable("A+1"), nullptr);
  EXPECT_TRUE(eval.LastRefusal().empty());
}

TEST_F(UiEvaluationTest, CompileErrorsGiveNullAndDropTheEnvironment) {
  CUiEvaluation eval(Sources());
  EXPECT_EQ(eval.EvaluateTextToVariable("A + + * ("), nullptr);
  EXPECT_EQ(eval.Environment(), nullptr);
  EXPECT_EQ(CurrentEnvironment(), nullptr);
  EXPECT_EQ(eval.EvaluateProgramText("x = ;", 0), 0);
  EXPECT_EQ(eval.EvaluateProgramText("x = 1;", 0), 1);
  EXPECT_EQ(CurrentEnvironment(), eval.Environment());
  EXPECT_EQ(eval.RunEvaluationEnvironment(), 1);
  EXPECT_EQ(Process().runFlag, 0);
}

TEST_F(UiEvaluationTest, DataHousesAndLookups) {
  CUiEvaluation eval(Sources());
  EXPECT_EQ(eval.GetDataSymbolHouse(0, 0), &project_);
  // No result window: the result and model data fall back to the project.
  EXPECT_EQ(eval.GetDataSymbolHouse(1, 1), &project_);
  EXPECT_EQ(eval.GetDataSymbolHouse(1, 0), nullptr);
  EXPECT_EQ(eval.GetDataSymbolHouse(2, 0), nullptr);
  EXPECT_EQ(eval.GetDataSymbolHouse(7, 0), nullptr);

  CEnvironment result(&project_, 0, 0, 0, "", 0);
  CVariable* r = result.m_pHouse->CreateVariable("R", tok::SCALAR_NAME);
  r->SetScalar(3.0);
  host_.resultWindowEnvironment = &result;
  EXPECT_EQ(eval.GetDataSymbolHouse(1, 0), result.m_pHouse.get());
  EXPECT_EQ(eval.FindVariableInData("R", 1, 0, 0), r);
  EXPECT_EQ(eval.FindVariableInData("A", 1, 1, 0), project_.GetVariable("A"));
  EXPECT_EQ(eval.FindVariableInData("A", 1, 0, 0), nullptr);
  // Key words and built-in names are found when asked for.
  EXPECT_EQ(eval.FindVariableInData("SQRT", 0, 0, 0), nullptr);
  EXPECT_NE(eval.FindVariableInData("SQRT", 0, 0, 1), nullptr);
  // A name is found without evaluating; an expression is evaluated.
  EXPECT_EQ(eval.GetVariableForText("B", 0, 1), project_.GetVariable("B"));
  CVariable* sum = eval.GetVariableForText("B+A", 1, 1);
  ASSERT_NE(sum, nullptr);
  EXPECT_DOUBLE_EQ(sum->GetScalar(), 7.0);
  host_.resultWindowEnvironment = nullptr;
}

}  // namespace

TEST(NameNotFoundInDataText, NamesTheNameTheDataSearchedAndWhereThePriorityIsPicked) {
  EXPECT_EQ(NameNotFoundInDataText("m", 0), "m not found at 工程数据; 优先查看的数据: 格式栏的“数据”按钮");
  EXPECT_EQ(NameNotFoundInDataText("GDP", 1).rfind("GDP not found at 结果数据;", 0), 0u);
  EXPECT_EQ(NameNotFoundInDataText("x", 2).rfind("x not found at 模型数据;", 0), 0u);
}

namespace {

// Strict calculation (on by default) makes zero divisors and the Log of a
// non-positive element errors of program runs only: a tip or a typed text
// evaluates them quietly, as the arithmetic gives them.
TEST_F(UiEvaluationTest, StrictCalculationLeavesTheEvaluationEnvironmentQuiet) {
  ASSERT_EQ(Process().options.calcErrorStrict, 1);
  auto z = std::make_unique<Matrix>(3, 1);
  z->data()[0] = 2;
  z->data()[1] = 0;
  z->data()[2] = 4;
  z->set_name("Z");
  CSymbolHouse::KeepVariableMatrix(std::move(z), project_.CreateVariable("Z", tok::MATRIX_NAME));
  CUiEvaluation eval(Sources());
  struct Case {
    const char* text;
    double second;  // the value at the zero element
  } cases[] = {{"8 / Z", 0}, {"Z / 0", 0}, {"Y / Z", 0}, {"Log(Z)", -HUGE_VAL}};
  for (const Case& c : cases) {
    CVariable* v = eval.EvaluateTextToVariable(c.text);
    ASSERT_NE(v, nullptr) << c.text;
    ASSERT_NE(v->GetMatrix(), nullptr) << c.text;
    EXPECT_EQ(v->GetMatrix()->data()[1], c.second) << c.text;
  }
  // Also when the evaluation reports its errors (a typed program text).
  ASSERT_EQ(eval.EvaluateProgramText("q = Log(Z) + 8 / Z;", 1), 1);
  EXPECT_EQ(eval.RunEvaluationEnvironment(), 1);
  EXPECT_TRUE(host_.CallsTo("MessageBox").empty());
}

}  // namespace
