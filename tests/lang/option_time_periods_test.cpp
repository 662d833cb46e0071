// Time points and periods as OPTION TIME and time assignments evaluate
// them: the digits after the point are the sub-period, the frequency is the
// common period's unless written.
#include "tests/lang/model_program_fixture.h"

namespace {

// Checks how time expressions become periods, written as start year and sub-period, end year and
// sub-period, and frequency. Literals are assigned to a variable and its stored period is read
// back; the matrix period and series list tests run a node directly and look at last_. When the
// variable is missing or holds no period, the helper returns a period of -9 values, so a
// comparison fails instead of following a null pointer.
TimePeriod PeriodOf(CVariable* variable) {
  const TimePeriod* period = variable ? variable->GetValueAs<TimePeriod>() : nullptr;
  return period ? *period : TimePeriod(-9, -9, -9, -9, -9);
}

}  // namespace

// The text is treated as a number, so 1990.10 equals 1990.1 and means sub-period 1, and 1989.5 +
// 0.5 is added up to 1990 before it is split. A missing sub-period counts as 1. The sub-period is
// not checked against the frequency: 1990.123 keeps 123 at frequency 4.
TEST_F(ProgramRunTest, TimeLiteralsGiveTheirPoints) {
  const struct {
    const char* literal;
    TimePeriod period;
  } cases[] = {
      {"[1990]", {1990, 1, 1990, 1, 4}},
      {"[1990 # 12]", {1990, 1, 1990, 1, 12}},
      {"[1990.1]", {1990, 1, 1990, 1, 4}},
      {"[1990.10]", {1990, 1, 1990, 1, 4}},
      {"[1990.3]", {1990, 3, 1990, 3, 4}},
      {"[1990.12 # 12]", {1990, 12, 1990, 12, 12}},
      {"[1990.123]", {1990, 123, 1990, 123, 4}},
      {"[1989.5 + 0.5]", {1990, 1, 1990, 1, 4}},
      {"[1990.1 To 1995.2 # 4]", {1990, 1, 1995, 2, 4}},
      {"[1990 To 1995]", {1990, 1, 1995, 1, 4}},
      {"[1990.2] To [1991.3]", {1990, 2, 1991, 3, 4}},
  };
  for (const auto& c : cases) {
    SetUp();
    // Gives the rows without a written frequency their 4.
    env_->m_pHouse->m_tpCommon = TimePeriod(1980, 1, 2000, 4, 4);
    ASSERT_EQ(CompileAndRun(std::string("t = ") + c.literal + ";"), "") << c.literal;
    EXPECT_EQ(PeriodOf(Var("t")), c.period) << c.literal;
  }
}

// Three digits after the point are accepted, but a fourth is refused. A frequency must be a whole
// number above 0, and the two ends of a period must agree on it.
TEST_F(ProgramRunTest, BadTimeLiteralsEndTheRun) {
  const struct {
    const char* literal;
    const char* error;
  } cases[] = {
      {"[1990.1234]", "Found too large frequency 19901234"},
      {"[0]", "Time express must be > 0 (curr=0)"},
      {"[0 - 5]", "Time express must be > 0 (curr=-5)"},
      {"[1990 # 4.5]", "Frequency should be integer number (curr=4.500000)."},
      {"[1990 # 0]", "Time express must be > 0 (curr=0)"},
      {"[1990.1 # 4] To [1990.1 # 12]", "Frequncy should be the same (curr: 4 != 12)"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(CompileAndRun(std::string("t = ") + c.literal + ";"), c.error) << c.literal;
  }
}

TEST_F(ProgramRunTest, TimeVariablesGiveCopiesOfTheirPeriods) {
  ASSERT_EQ(CompileAndRun("a = [1990.2 # 4]; p = [a] To [1992.1 # 4]; q = p; OPTION TIME = q;"), "");
  EXPECT_EQ(PeriodOf(Var("p")), TimePeriod(1990, 2, 1992, 1, 4));
  EXPECT_EQ(PeriodOf(Var("q")), TimePeriod(1990, 2, 1992, 1, 4));
  EXPECT_EQ(env_->m_pHouse->m_tpCommon, TimePeriod(1990, 2, 1992, 1, 4));
  // Three quarters of 1990, four of 1991 and one of 1992 make 8 points.
  EXPECT_EQ(env_->m_nCommonPeriodPoints, 8);
}

// The start moves on by one point and the end stays. At frequency 4, 1990.4 rolls over to 1991.1;
// at frequency 1 each step is a year. A matrix with a single point has nothing left after it,
// which is an error.
TEST_F(ProgramRunTest, PeriodAfterTheFirstPointOfAMatrix) {
  const struct {
    TimePeriod period;  // of the matrix
    TimePeriod after;
    const char* error;
  } cases[] = {
      {{1990, 4, 1995, 4, 4}, {1991, 1, 1995, 4, 4}, ""},
      {{1990, 2, 1995, 4, 4}, {1990, 3, 1995, 4, 4}, ""},
      {{1990, 1, 2000, 1, 1}, {1991, 1, 2000, 1, 1}, ""},
      {{1990, 1, 1990, 1, 1}, {}, "lack of enough tiem period for matrix m (&s)."},
  };
  for (const auto& c : cases) {
    SetUp();
    CVariable* m = env_->m_pHouse->CreateVariable("m", tok::MATRIX_NAME);
    auto matrix = std::make_unique<Matrix>(3, 1);
    matrix->labels()->m_TimePeriod = c.period;
    // release() gives up the test's ownership, so the matrix is not deleted at the end of the pass
    // while the variable still refers to it.
    m->StoreValue(VariableValue(static_cast<const void*>(matrix.release())));
    ProgramNode node;
    node.type = Time_Type;
    node.subtype = Period_After_First_Point_Node;
    node.child1 = NodeSlot(m);
    EXPECT_EQ(RunTree(&node), c.error);
    if (!*c.error) {
      EXPECT_EQ(last_.timePeriod, c.after);
    }
  }
  SetUp();
  ProgramNode node;
  node.type = Time_Type;
  node.subtype = Period_After_First_Point_Node;
  node.child1 = NodeSlot(env_->m_pHouse->CreateVariable("s", tok::SCALAR_NAME));
  EXPECT_EQ(RunTree(&node), "s is not a matrix.");
  node.child1 = NodeSlot(env_->m_pHouse->CreateVariable("e", tok::MATRIX_NAME));
  EXPECT_EQ(RunTree(&node), "matrix e has not been created.");
}

TEST_F(ProgramRunTest, SeriesListsKeepTheirExpressionsUnevaluated) {
  ProgramNode* root = Compile("x = 1; d = {1 / 0, 2, x};");
  ASSERT_EQ(Errors(), 0);
  ProgramNode* assignment = Statements(root).back();
  // Runs only the right side of the last assignment. The result holds the item nodes, not their
  // values, so 1 / 0 raises no error and x is still a name node.
  ASSERT_EQ(RunTree(assignment->child2.node()), "");
  ASSERT_NE(last_.itemList, nullptr);
  ASSERT_EQ(last_.itemList->size(), 3u);
  EXPECT_EQ(Number((*last_.itemList)[1].node()), 2);
  EXPECT_EQ((*last_.itemList)[2].node()->subtype, Scalar_Name_Node);
  ASSERT_NE(last_.sourceNode, nullptr);
  EXPECT_EQ(last_.sourceNode->subtype, Scalar_List_More_Node);
}
