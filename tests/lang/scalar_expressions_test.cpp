// Scalar expressions run as a program runs them: precedence, truth values,
// short-circuit logic, increments, names and the text tests.
#include <cmath>
#include <string>
#include <vector>

#include "lang/ScalarExpressions.h"
#include "scalar_run_fixture.h"

namespace {

// Parses short expressions, runs them as a program run would and compares the number, the run
// error and the side effects on variables. Most tests are tables fed through Eval, which gives NaN
// after a run error, so a failure cannot pass for an expected number; ErrorOf is used where the
// message itself is expected. A few tests build nodes directly, to reach subtypes without going
// through program text. Where a table changes a variable, its rows depend on the rows before them
// and must keep their order.
struct Case {
  const char* expression;
  double expected;
};

class ScalarExpressionTest : public ExpressionRunTest {};

TEST_F(ScalarExpressionTest, OperatorsBindAsTheGrammarSays) {
  // Powers group from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64, where grouping from the right would give
  // 512. The sign binds looser than the power, so -2 ^ 2 is -4, while "!" binds tighter than "+",
  // so !0 + 1 is 1 + 1 = 2. The remainder cuts its operands to whole numbers first: 7.9 % 3.9 is 7
  // % 3 = 1.
  const std::vector<Case> cases = {
      {"1 + 2 * 3", 7},        {"(1 + 2) * 3", 9},      {"10 - 4 - 3", 3},
      {"2 ^ 3 ^ 2", 64},       {"-2 ^ 2", -4},          {"2 * 3 ^ 2", 18},
      {"7 / 2", 3.5},          {"7 % 3", 1},            {"-7 % 3", -1},
      {"7.9 % 3.9", 1},        {"+4", 4},               {"-(2 - 5)", 3},
      {"1 + 1 == 2", 1},       {"1 < 2 AND 0", 0},      {"0 OR 3 > 2", 1},
      {"!0 + 1", 2},           {"!(0 + 1)", 0},         {"2 <> 2", 0},
      {"2 != 3", 1},           {"3 >= 3", 1},           {"3 <= 2", 0},
      {"0.1 + 0.2 == 0.3", 0},  // doubles compare exactly
      {"5 AND -1", 1},         {"0 OR 0", 0},           {"0 ^ 0", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(ScalarExpressionTest, LogicRunsTheSecondOperandOnlyWhenNeeded) {
  // With the option on, 1/0 is a run error, so an empty error_ shows that the second operand was
  // skipped.
  Process().stopOnZeroDivision = 1;
  CVariable* x = Scalar("x", 5);
  struct Step {
    const char* expression;
    double expected;
    double xAfter;
  };
  // x carries over from step to step: "1 AND x++" leaves 6, so "0 OR x--" reads 6, which counts as
  // true, and brings x back to 5. A truth value is 1 whatever the operand was.
  const std::vector<Step> steps = {
      {"0 AND (1/0)", 0, 5}, {"1 OR (1/0)", 1, 5}, {"0 AND x++", 0, 5},
      {"1 OR x++", 1, 5},    {"1 AND x++", 1, 6},  {"0 OR x--", 1, 5},
  };
  for (const Step& s : steps) {
    EXPECT_DOUBLE_EQ(Eval(s.expression), s.expected) << s.expression;
    EXPECT_EQ(error_, "") << s.expression;
    EXPECT_DOUBLE_EQ(x->GetScalar(), s.xAfter) << s.expression;
  }
  // The division does run when the first operand leaves the answer open.
  EXPECT_EQ(ErrorOf("1 AND (1/0)"), "Zero division for variable 0");
}

TEST_F(ScalarExpressionTest, IncrementsStoreTheNewValueAndYieldOldOrNew) {
  CVariable* x = Scalar("x", 5);
  // All four work on the same x, which goes 5, 6, 7, 6, 5; the suffix forms yield the value before
  // the step, the prefix forms the one after it.
  const std::vector<Case> cases = {{"x++", 5}, {"++x", 7}, {"x--", 7}, {"--x", 5}};
  const double after[] = {6, 7, 6, 5};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_DOUBLE_EQ(Eval(cases[i].expression), cases[i].expected) << cases[i].expression;
    EXPECT_DOUBLE_EQ(x->GetScalar(), after[i]) << cases[i].expression;
  }
}

TEST_F(ScalarExpressionTest, TextTestsAndConversions) {
  // Texts compare without regard to case, and a text sorts before a longer one that it begins. Val
  // reads the number at the start and ignores the rest, so "12.5kg" gives 12.5 and "kg", with no
  // number, gives 0.
  const std::vector<Case> cases = {
      {"\"abc\" == \"ABC\"", 1},  {"\"abc\" != \"ABD\"", 1}, {"\"a\" < \"B\"", 1},
      {"\"b\" > \"A\"", 1},       {"\"ab\" < \"abc\"", 1},   {"\"x\" >= \"X\"", 1},
      {"\"x\" <= \"w\"", 0},      {"Val(\"12.5kg\")", 12.5}, {"Val(\"kg\")", 0},
      {"Val(\" -3e2\")", -300},   {"Len(\"abc\")", 3},       {"Len(\"\")", 0},
      {"Len(\"ab\" + \"cd\")", 4},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(ScalarExpressionTest, FileTestSeesFilesAndFolders) {
  const std::string folder = CB_TEST_DATA_DIR;
  // A folder counts as existing, an empty name does not.
  EXPECT_DOUBLE_EQ(Eval("IsFileExist(\"" + folder + "\")"), 1);
  EXPECT_DOUBLE_EQ(Eval("IsFileExist(\"" + folder + "/no-such-file.txt\")"), 0);
  EXPECT_DOUBLE_EQ(Eval("IsFileExist(\"\")"), 0);
}

TEST_F(ScalarExpressionTest, SetPositionsCompareWithoutCase) {
  Declare("s", tok::SET_NAME);
  Var("s")->StoreValue(VariableValue(new SetValue{{"a", "B", "c"}, "", 0}));
  // Positions count from 1, which leaves 0 free to mean that the text is no member.
  EXPECT_DOUBLE_EQ(Eval("Val(s[\"b\"])"), 2);
  EXPECT_DOUBLE_EQ(Eval("Val(s[\"C\"])"), 3);
  EXPECT_DOUBLE_EQ(Eval("Val(s[\"d\"])"), 0);
  // Without a text the set must be looping.
  EXPECT_EQ(ErrorOf("Val(s)"), "Set s is not looping");
  SetValue* set = Var("s")->GetValueAs<SetValue>();
  ASSERT_NE(set, nullptr);
  // The looping flag is what lifts the error above; the current member "c" then gives position 3.
  set->m_bLooping = 1;
  set->m_strCurrentMember = "c";
  EXPECT_DOUBLE_EQ(Eval("Val(s)"), 3);
}

TEST_F(ScalarExpressionTest, ParametersByNumberMustBeWhole) {
  env_->m_pHouse->SetParamValue(2, 4.5);
  EXPECT_DOUBLE_EQ(Eval("Param(2)"), 4.5);
  // A small deviation from a whole number is accepted, so 2.05 still reads parameter 2, while 2.5
  // is refused. A number that was never set, such as 7, reads as 0.
  EXPECT_DOUBLE_EQ(Eval("Param(2.05)"), 4.5);
  EXPECT_DOUBLE_EQ(Eval("Param(7)"), 0);
  EXPECT_EQ(ErrorOf("Param(2.5)"), "Param index (curr=2.500000) should be an integer >= 0");
  EXPECT_EQ(ErrorOf("Param(-1)"), "Param index (curr=-1.000000) should be an integer >= 0");
}

TEST_F(ScalarExpressionTest, RegressionResultsOfAnEquationWithoutEstimateAreZero) {
  Declare("e", tok::REGRESS_EQ_NAME);
  EXPECT_DOUBLE_EQ(Eval("SCALAR e[20]"), 0);
  // Out-of-range selectors are refused while parsing.
  Only("PRINT SCALAR e[16];");
  // Only parses and does not run, so the refusal shows in the parser's error count and not in
  // error_.
  EXPECT_EQ(Errors(), 1);
}

TEST_F(ScalarExpressionTest, NodesWithoutCodeNameTheirSubtype) {
  // (343, the chain of derivative equations, has its code in the
  // simulation now: see the recursive derivative tests.)
  ProgramNode* node = env_->NewNode({}, {}, ScalarExpr_Type, 999);
  RunValue value;
  EXPECT_FALSE(RunInRun(node, value));
  EXPECT_EQ(error_, "missing code for run scalar node type 999");
  // A null node is no error: it simply yields 0.
  EXPECT_DOUBLE_EQ(RunScalarExpress(*env_, nullptr).value, 0.0);
}

TEST_F(ScalarExpressionTest, ConstantNodesOfTheExpansions) {
  const std::vector<std::pair<std::int32_t, double>> constants = {
      {Half_Constant_Node, 0.5},      {One_Constant_Node, 1},        {Two_Constant_Node, 2},
      {Hundred_Constant_Node, 100},   {Minus_Half_Constant_Node, -0.5},
      {Minus_One_Constant_Node, -1},  {Minus_Two_Constant_Node, -2},
  };
  for (const auto& [subtype, expected] : constants) {
    RunValue value;
    // These nodes have no children; the subtype alone decides the value.
    ASSERT_TRUE(RunInRun(env_->NewNode({}, {}, ScalarExpr_Type, subtype), value)) << subtype;
    EXPECT_DOUBLE_EQ(value.value, expected) << subtype;
  }
}

}  // namespace
