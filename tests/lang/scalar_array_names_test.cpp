// Array scalar names: the scalar that the name stands for at the current
// members of its sets.
#include <string>
#include <vector>

#include "matrix/Matrix.h"
#include "scalar_run_fixture.h"

namespace {

// Drives an array scalar name node while the lookup of set elements is replaced by a hook, so each
// test dictates which scalar names the array currently stands for. Outcome puts the names in this
// global list, the hook copies them to the code being run, and the result comes back as text: the
// value, or the message of the run error. That lets one table hold successes and failures alike.
std::vector<std::string> g_elementNames;
void ElementNamesForTest(CVariable*, std::vector<std::string>& names) { names = g_elementNames; }

class ArrayScalarNameTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    // HouseServices() is shared beyond this test, so the earlier hook is kept and put back in
    // TearDown.
    saved_ = HouseServices().setElementNames;
    HouseServices().setElementNames = &ElementNamesForTest;
    array_ = env_->m_pHouse->CreateVariable("a", tok::ARRAY_SCALAR_NAME);
    node_ = env_->NewNode({}, {}, ScalarExpr_Type, Array_Scalar_Name_Node, {}, array_);
  }
  void TearDown() override {
    HouseServices().setElementNames = saved_;
    ExpressionRunTest::TearDown();
  }

  // The value, or the message of the run error.
  std::string Outcome(std::vector<std::string> names) {
    g_elementNames = std::move(names);
    RunValue value;
    if (!RunInRun(node_, value)) return error_;
    return std::to_string(value.value);
  }

  decltype(HouseServices().setElementNames) saved_ = nullptr;
  CVariable* array_ = nullptr;
  ProgramNode* node_ = nullptr;
};

TEST_F(ArrayScalarNameTest, OneNameReadsThatScalar) {
  // a_y is declared nowhere, yet the case with two names expects the looping error, not one about
  // a missing variable.
  Scalar("a_x", 3);
  Declare("a_m", tok::MATRIX_NAME);
  const struct {
    std::vector<std::string> names;
    std::string outcome;
  } cases[] = {
      {{"a_x"}, std::to_string(3.0)},
      {{"A_X"}, std::to_string(3.0)},
      {{}, "Variable a not found."},
      {{"a_x", "a_y"}, "SET is not looping. SET must be looping. (a)"},
      {{"a_m"}, "a_m is not a scalar variable"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.names), c.outcome);
}

TEST_F(ArrayScalarNameTest, AMissingScalarIsMadeWithZero) {
  EXPECT_EQ(Outcome({"a_new"}), std::to_string(0.0));
  CVariable* made = Var("a_new");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_nKind, tok::SCALAR_NAME);
  // The project's scalar of that name is found before one is made.
  project_.DeclareVariable("a_p", tok::SCALAR_NAME)->SetScalar(8);
  // The 8 can only come from the project's scalar, since one made on the spot would read 0.
  EXPECT_EQ(Outcome({"a_p"}), std::to_string(8.0));
  EXPECT_EQ(Var("a_p"), nullptr);
}

}  // namespace
