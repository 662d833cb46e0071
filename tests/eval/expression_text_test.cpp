// Expression trees written back as program text: parentheses only where
// precedence needs them, constants that read back as the same number, and
// parsed parentheses kept as written.
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "lang/KeyWords.h"

namespace {

class ExpressionTextTest : public ExpressionRunTest {
 protected:
  // N looks its names up as variables, so they must be declared before a test builds a tree.
  void SetUp() override {
    ExpressionRunTest::SetUp();
    for (const char* name : {"a", "b", "c", "d", "x"}) Scalar(name, 1);
  }
  ProgramNode* N(const char* name) { return env_->NewNode({}, {}, ScalarExpr_Type, Scalar_Name_Node, {}, Var(name)); }
  // Without r the node has one operand, as the negation cases need.
  ProgramNode* Op(std::int32_t subtype, ProgramNode* l, ProgramNode* r = nullptr) {
    return env_->NewNode({}, {}, ScalarExpr_Type, subtype, {}, l, r);
  }
  // The value sits in a number cell whatever the subtype, so an Integer_Node can hold 2.05 or
  // 1e20, which the constants test relies on.
  ProgramNode* Constant(std::int32_t subtype, double value) {
    return env_->NewNode({}, {}, ScalarExpr_Type, subtype, {}, NodeSlot::NumberCell(env_->NewNumberCell(value)));
  }
  // The second argument decides the subtype and goes into the slot ahead of the function's keyword
  // entry; the first argument x comes last.
  ProgramNode* Call(const char* function, ProgramNode* x, ProgramNode* a = nullptr) {
    return env_->NewNode({}, {}, ScalarExpr_Type, a ? Function2_Node : Function_Node, a, FindKeyWordEntry(function), x);
  }
  std::string Text(const ProgramNode* node) { return env_->ExpressionToText(node); }
};

TEST_F(ExpressionTextTest, OperatorsTakeParenthesesOnlyWherePrecedenceNeedsThem) {
  // These trees are built by hand and hold no parenthesis nodes, so each pair in the text was
  // added by the writer. Adding a negated term is written as a subtraction, a-b, and subtracting
  // the constant minus one half becomes a+0.5. Subtracting a negated name keeps its parentheses,
  // since a--b would not read the same.
  const std::vector<std::pair<ProgramNode*, std::string>> cases = {
      {Op(Scalar_Plus_Node, N("a"), Op(Scalar_Times_Node, N("b"), N("c"))), "a+b*c"},
      {Op(Scalar_Times_Node, Op(Scalar_Plus_Node, N("a"), N("b")), N("c")), "(a+b)*c"},
      {Op(Scalar_Times_Node, N("a"), Op(Scalar_Plus_Node, N("b"), N("c"))), "a*(b+c)"},
      {Op(Scalar_Minus_Node, N("a"), Op(Scalar_Minus_Node, N("b"), N("c"))), "a-(b-c)"},
      {Op(Scalar_Plus_Node, N("a"), Op(Scalar_Negate_Node, N("b"))), "a-b"},
      {Op(Scalar_Minus_Node, N("a"), Op(Scalar_Negate_Node, N("b"))), "a-(-b)"},
      {Op(Scalar_Minus_Node, N("a"), env_->NewNode({}, {}, ScalarExpr_Type, Minus_Half_Constant_Node)), "a+0.5"},
      {Op(Scalar_Times_Node, Op(Scalar_Times_Node, N("a"), N("b")), Op(Scalar_Times_Node, N("c"), N("d"))),
       "(a*b)*(c*d)"},
      {Op(Scalar_Power_Node, Op(Scalar_Negate_Node, N("x")), Constant(Integer_Node, 2)), "(-x)^2"},
      {Op(Scalar_Negate_Node, Op(Scalar_Plus_Node, N("a"), N("b"))), "-(a+b)"},
      {Op(Scalar_Negate_Node, N("a")), "-a"},
      {Call("Log", N("x")), "Log(x)"},
      {Call("Max", N("a"), N("b")), "Max(a,b)"},
  };
  // EXPECT lets the remaining cases run after a mismatch.
  for (const auto& [node, text] : cases) EXPECT_EQ(Text(node), text);
}

TEST_F(ExpressionTextTest, ConstantsReadBackAsTheSameNumber) {
  // Six decimals are enough for 2.5, but would turn 1e-7 into 0.000000. An Integer_Node is written
  // as a whole number only if that keeps its value: 2.05 would lose its fraction, and 1e20 is
  // beyond even a 64-bit integer.
  const std::vector<std::pair<ProgramNode*, std::string>> cases = {
      {Constant(Double_Node, 2.5), "2.500000"},
      {Constant(Integer_Node, 3), "3"},
      {Constant(Integer_Node, -7), "-7"},
      // Where "%f" or the whole number would read back as another number.
      {Constant(Double_Node, 1e-7), "1e-07"},
      {Constant(Double_Node, 0.4342944819032518), "0.4342944819032518"},
      {Constant(Integer_Node, 2.05), "2.05"},
      {Constant(Integer_Node, 1e20), "1e+20"},
  };
  for (const auto& [node, text] : cases) EXPECT_EQ(Text(node), text);
}

TEST_F(ExpressionTextTest, ParsedParenthesesStayAsWritten) {
  EXPECT_EQ(Text(PrintedItem("(a + b) * c")), "(a+b)*c");
  // The kept pair does not count as the pair that a sum to the right of * needs, so both are
  // written. The same product built by hand, without a parenthesis node, gives a*(b+c).
  EXPECT_EQ(Text(PrintedItem("a * (b + c)")), "a*((b+c))");
}

TEST_F(ExpressionTextTest, UnknownSubtypesAreRefused) {
  ProgramNode* odd = env_->NewNode({}, {}, ScalarExpr_Type, 240);
  Process().runFlag = 1;
  // Emptied first, so the text compared below can only come from this call.
  env_->m_szMessage[0] = '\0';
  EXPECT_THROW(Text(odd), CalcError);
  // Reached even if the expectation fails, because EXPECT_THROW does not leave the test; a raised
  // flag would otherwise remain set.
  Process().runFlag = 0;
  EXPECT_EQ(std::string(env_->m_szMessage.data()), "Could not expand this expression (type2=240)");
}

}  // namespace
