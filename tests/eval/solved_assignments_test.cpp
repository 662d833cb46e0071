// F(X) = e assignments and elasticities are built into ordinary node trees:
// growth functions into a recursive series of X's lag, other functions into
// X = G(e) with the inverse G; ELAST into derivative value times v / e.
#include <string>
#include <vector>

#include "../lang/scalar_run_fixture.h"
#include "util/TextCase.h"

namespace {

// The tests parse one statement and walk the node tree that the parser built for it, mostly
// without running it. X and E are declared as matrices beforehand, because the node kinds chosen
// depend on whether an operand is a matrix or a scalar. The parse-time services are put back from
// savedServices_ after the base SetUp, so that order has to stay.
class SolvedAssignmentTest : public ExpressionRunTest {
 protected:
  void SetUp() override {
    ExpressionRunTest::SetUp();
    ParseTimeServicesHooks() = savedServices_;
    Declare("X", tok::MATRIX_NAME);
    Declare("E", tok::MATRIX_NAME);
  }

  // The environment gets the same text that is parsed, since Text later asks it for the source
  // text of single nodes. A parse error is recorded without stopping the test, so callers check
  // the returned node before they use it.
  ProgramNode* Statement(const std::string& text) {
    env_->m_strProgramText = text;
    ProgramNode* node = Only(text);
    EXPECT_EQ(Errors(), 0) << text;
    return node;
  }

  std::string Text(const ProgramNode* node) const { return node ? env_->GetNodeSourceText(node) : "<null>"; }
};

// A null node gives false, so an ASSERT_TRUE on Is also guards the child accesses that follow it.
bool Is(const ProgramNode* node, std::int32_t type, std::int32_t subtype) {
  return node && node->Is(type, subtype);
}

// Dot(X) = 5 becomes X = X(-1) * (1 + 5 / 100), so a lagged value of 200 leads to 210. Delt(X) = 2
// becomes X = X(-1) + 2. The loop walks down from the assignment to the lagged name and then to
// the other operand, and expects matrix nodes wherever the right side is the matrix E.
TEST_F(SolvedAssignmentTest, GrowthFunctionsBecomeRecursiveSeriesOfTheLaggedName) {
  struct Case {
    const char* text;
    std::int32_t combine;  // X(k) combined with the rest
    bool growth;           // Dot family: X(k) * (1 + e / 100)
    std::int32_t plus;     // 1 + e / 100
    std::int32_t divide;   // e / 100
    const char* factorText;  // of 1 + e / 100, or of e for Delt
  };
  const Case cases[] = {
      {"Dot(X) = 5;", Matrix_Times_Scalar_Node, true, Scalar_Plus_Node, Scalar_Divide_Node, "1+(5)/100"},
      {"Dot(X) = E;", Matrix_Times_Matrix_Node, true, Scalar_Plus_Matrix_Node, Matrix_Divide_Scalar_Node,
       "1+(E)/100"},
      {"DotFreq(X) = 2;", Matrix_Times_Scalar_Node, true, Scalar_Plus_Node, Scalar_Divide_Node, "1+(2)/100"},
      {"Delt(X) = 2;", Matrix_Plus_Scalar_Node, false, 0, 0, "2"},
      {"Delt(X) = E;", Matrix_Plus_Matrix_Node, false, 0, 0, "E"},
      {"DeltFreq(X) = E;", Matrix_Plus_Matrix_Node, false, 0, 0, "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramNode* statement = Statement(c.text);
    ASSERT_TRUE(Is(statement, MatrixAssign_Type, Matrix_Assign_With_Lag_Node));
    // The function on the left is gone from the tree: the target is the plain variable X.
    EXPECT_EQ(statement->child1.variable(), Var("X"));
    ProgramNode* combined = statement->child2.node();
    ASSERT_TRUE(Is(combined, MatrixExpr_Type, c.combine));
    ProgramNode* lagged = combined->child1.node();
    ASSERT_TRUE(Is(lagged, MatrixExpr_Type, Matrix_Lag_Node));
    EXPECT_EQ(lagged->location.displayKind, 2);
    EXPECT_EQ(Text(lagged), "X(-1)");
    ASSERT_TRUE(Is(lagged->child1.node(), MatrixExpr_Type, Matrix_Name_Node));
    EXPECT_EQ(lagged->child1.node()->child1.variable(), Var("X"));
    // The lag is a node to be evaluated, not a stored constant, which is how the Freq functions
    // can get another lag than the others. The text of the lagged name reads "X(-1)" for all of
    // them here.
    ASSERT_TRUE(Is(lagged->child2.node(), ScalarExpr_Type, Function_Lag_Node));
    ProgramNode* rest = combined->child2.node();
    // The Delt family adds the right side as it is, so there is no 1 + e / 100 to look into, and
    // the plus and divide columns of those cases are unused.
    if (!c.growth) {
      EXPECT_EQ(lagged->child2.node()->location.displayKind, 3);
      EXPECT_EQ(Text(rest), c.factorText);  // the right side itself
      continue;
    }
    // Passing the node's own type leaves only the subtype to be compared. The type differs between
    // a scalar and a matrix right side, and the subtype in the table already tells the two apart.
    ASSERT_TRUE(Is(rest, rest->type, c.plus));
    EXPECT_EQ(rest->location.displayKind, 6);
    EXPECT_EQ(Text(rest), c.factorText);
    ASSERT_TRUE(Is(rest->child1.node(), ScalarExpr_Type, One_Constant_Node));
    ProgramNode* rate = rest->child2.node();
    ASSERT_TRUE(Is(rate, rate->type, c.divide));
    EXPECT_EQ(rate->location.displayKind, 5);
    EXPECT_TRUE(Is(rate->child2.node(), ScalarExpr_Type, Hundred_Constant_Node));
  }
}

TEST_F(SolvedAssignmentTest, GrowthLagIsOnePeriodOrOneYearOfTheHousePeriod) {
  // A quarterly period has four parts in a year, so one year back is a lag of -4 for DotFreq and
  // DeltFreq, while Dot and Delt stay at -1.
  env_->m_pHouse->m_tpCommon = TimePeriod(1990, 1, 1995, 4, 4);
  const struct {
    const char* text;
    double lag;
  } cases[] = {{"Dot(X) = 5;", -1}, {"Delt(X) = 5;", -1}, {"DotFreq(X) = 5;", -4}, {"DeltFreq(X) = 5;", -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramNode* statement = Statement(c.text);
    ASSERT_TRUE(statement && statement->child2.node());
    // The path is assignment, combined expression, lagged name, lag. Only this last node is run,
    // so X needs no values.
    ProgramNode* lag = statement->child2.node()->child1.node()->child2.node();
    RunValue value;
    ASSERT_TRUE(RunInRun(lag, value)) << error_;
    EXPECT_EQ(value.value, c.lag);
  }
}

// Log(X) = E is stored as X = Exp(E), and Exp(X) = E * 2 as X = Log(E * 2). A scalar right side
// such as the 3 in Sqrt(X) = 3 gives a scalar function call and the scalar form of the assignment.
// The indexed target X[1] still leads to the variable X as the first child.
TEST_F(SolvedAssignmentTest, OtherFunctionsAssignTheInverseOfTheRightSide) {
  const struct {
    const char* text;
    std::int32_t assign;
    std::int32_t type;
    std::int32_t call;
    const char* inverse;
  } cases[] = {
      {"Log(X) = E;", Matrix_Assign_Node, MatrixExpr_Type, Matrix_Function_Node, "Exp"},
      {"Exp(X) = E * 2;", Matrix_Assign_Node, MatrixExpr_Type, Matrix_Function_Node, "Log"},
      {"Sqrt(X) = 3;", Matrix_Assign_Scalar_Node, ScalarExpr_Type, Function_Node, "Sqr"},
      {"Sin(X) = 0.5;", Matrix_Assign_Scalar_Node, ScalarExpr_Type, Function_Node, "ASin"},
      {"Log10(X[1]) = 2;", Matrix_Assign_Scalar_Node, ScalarExpr_Type, Function_Node, "Exp10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramNode* statement = Statement(c.text);
    ASSERT_TRUE(Is(statement, MatrixAssign_Type, c.assign));
    EXPECT_EQ(statement->child1.variable(), Var("X"));
    ProgramNode* call = statement->child2.node();
    ASSERT_TRUE(Is(call, c.type, c.call));
    ASSERT_TRUE(call->child1.variable());
    // Names are compared without regard to case, so the spelling under which a function is
    // registered does not matter.
    EXPECT_TRUE(EqualIgnoringCase(call->child1.variable()->GetName(), c.inverse))
        << call->child1.variable()->GetName();
    EXPECT_TRUE(call->child2.node());
  }
}

// For e = X * X the result is the derivative 2X times X / (X * X), which is 2. In the tree, root
// multiplies w, the derivative value, by q, the quotient v / e. The variable may follow a comma or
// a bar, and the second case covers the same shape for a scalar.
TEST_F(SolvedAssignmentTest, ElasticityIsDerivativeValueTimesVariableOverExpression) {
  Declare("a", tok::SCALAR_NAME);
  const struct {
    const char* expression;
    const char* variable;
    std::int32_t kind;       // the variable's kind afterwards
    std::int32_t reference;  // type of the references to it
    std::int32_t referenceSubtype;
    std::int32_t derivative;
    std::int32_t rightSide;
    std::int32_t valueSubtype;
  } cases[] = {
      {"ELAST(X * X, X)", "X", tok::PARAM_MATRIX_NAME, MatrixExpr_Type, Param_Matrix_Name_Node,
       Matrix_Derivative_Node, Derivative_Variable_Matrix_Node, Matrix_Derivative_Value_Node},
      {"ELAST(a * a | a)", "a", tok::PARAM_SCALAR_NAME, ScalarExpr_Type, Param_Scalar_Name_Node,
       Scalar_Derivative_Node, Derivative_Scalar_Variable_Node, Scalar_Derivative_Value_Node},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // The switch is cleared first, so that the 1 found after parsing must have been set by the
    // parse.
    env_->m_bTrackLocation = 0;
    ProgramNode* print = Statement(std::string("PRINT ") + c.expression + ";");
    ASSERT_TRUE(print);
    // PRINT may hold its item in either child, so the first one that is filled is taken.
    ProgramNode* root = print->child1.node() ? print->child1.node() : print->child2.node();
    CVariable* v = Var(c.variable);
    // Parsing changes the variable itself: its kind turns from a plain name into a parameter, and
    // it is appended to the parameter list. The two cases therefore use different variables.
    EXPECT_EQ(v->m_nKind, c.kind);
    EXPECT_EQ(env_->m_bTrackLocation, 1);
    EXPECT_EQ(env_->m_ParameterList.back(), v);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->location.displayKind, 8);
    ProgramNode* w = root->child1.node();
    ProgramNode* q = root->child2.node();
    ASSERT_TRUE(Is(w, c.reference, c.valueSubtype));
    ProgramNode* d = w->child1.node();
    ASSERT_TRUE(Is(d, Derivative_Type, c.derivative));
    ProgramNode* e = d->child1.node();
    ASSERT_TRUE(e);
    ProgramNode* rhs = d->child2.node();
    ASSERT_TRUE(Is(rhs, Derivative_Type, c.rightSide));
    ASSERT_TRUE(Is(rhs->child2.node(), c.reference, c.referenceSubtype));
    EXPECT_EQ(rhs->child2.node()->child1.variable(), v);
    ASSERT_TRUE(q && q->child1.node() && q->child2.node());
    EXPECT_TRUE(Is(q->child1.node(), c.reference, c.referenceSubtype));
    EXPECT_NE(q->child1.node(), rhs->child2.node());  // two references, one per use
    // The expression is not duplicated: the derivative and the quotient point to the same node.
    // Code that walks this tree recursively reaches e twice, and a change made to it through one
    // parent shows under the other.
    EXPECT_EQ(q->child2.node(), e);
    for (const ProgramNode* generated : {root, w, d, q}) EXPECT_EQ(generated->location.displayKind, 8);
  }
}

}  // namespace
