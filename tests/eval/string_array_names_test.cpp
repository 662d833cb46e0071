// Array string names: the string variable that the name stands for at the
// current members of its sets.
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"

namespace {

std::vector<std::string> g_elementNames;
// The hook ignores the array it is asked about and returns whatever names the test has put into
// g_elementNames.
void ElementNamesForTest(CVariable*, std::vector<std::string>& names) { names = g_elementNames; }

class ArrayStringNameTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    // The previous hook is kept and put back in TearDown, so that the replacement does not reach
    // other tests.
    saved_ = HouseServices().setElementNames;
    HouseServices().setElementNames = &ElementNamesForTest;
    CVariable* array = env_->m_pHouse->CreateVariable("w", tok::ARRAY_STRING_NAME);
    node_ = env_->NewNode({}, {}, StringExpr_Type, Array_String_Name_Node, {}, array);
  }
  void TearDown() override {
    HouseServices().setElementNames = saved_;
    ExpressionRunTest::TearDown();
  }

  // Both outcomes become one string, a failed run with the prefix "error: ", so that a single
  // table can hold them.
  std::string Outcome(std::vector<std::string> names) {
    g_elementNames = std::move(names);
    RunValue value;
    if (!RunInRun(node_, value)) return "error: " + error_;
    return value.text ? value.text : "<no text>";
  }

  decltype(HouseServices().setElementNames) saved_ = nullptr;
  ProgramNode* node_ = nullptr;
};

// Exactly one name must come back. With none or two the error is about looping, even though w_b is
// not declared: the count is judged before the names are looked up. After that the variable must
// exist, be a string and have a value, in the order of the cases.
TEST_F(ArrayStringNameTest, OneNameGivesACopyOfThatStringsText) {
  Declare("w_a", tok::STRING_NAME);
  Var("w_a")->StoreValue(VariableValue(env_->KeepPlainText("alpha")));
  Declare("w_empty", tok::STRING_NAME);
  Scalar("w_n", 1);
  const struct {
    std::vector<std::string> names;
    std::string outcome;
  } cases[] = {
      {{"w_a"}, "alpha"},
      {{}, "error: w must be looping."},
      {{"w_a", "w_b"}, "error: w must be looping."},
      {{"w_missing"}, "error: w_missing is not found."},
      {{"w_n"}, "error: w_n is not a string variable."},
      {{"w_empty"}, "error: w_empty has no value."},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.names), c.outcome);

  g_elementNames = {"w_a"};
  RunValue value;
  ASSERT_TRUE(RunInRun(node_, value));
  // The text is equal but the pointer is not: the result is a copy and does not share the
  // variable's storage.
  EXPECT_NE(value.text, Var("w_a")->GetValueAs<const char>());
}

}  // namespace
