// Node bookkeeping while parsing: the chain, the newest statement, term
// counts, parameter lists and the options that act at once.
#include "tests/lang/parse_fixture.h"

#include <climits>

#include "lang/ArrayNumberRun.h"
#include "lang/ParseTimeEvaluation.h"

TEST_F(ParseTest, ChainHoldsEveryNodeNewestFirst) {
  ProgramNode* root = Parse("x = 1; y = 2;");
  ASSERT_TRUE(root && root->Is(Statement_Type, Statement_List_Node));
  EXPECT_EQ(root->child2.node()->child1.variable(), Var("y"));
  // Nodes: 1, x = 1, list, 2, y = 2, list.
  std::vector<ProgramNode*> chain;
  // The walk starts at the newest node, so operands come after the nodes built from them: the
  // constant 1 is last and the outer list is first.
  ForEachNodeInChain(env_->NodeChainHead(), [&](ProgramNode* n) { chain.push_back(n); });
  // An assertion, because front() and back() below are undefined on an empty vector.
  ASSERT_EQ(chain.size(), 6u);
  EXPECT_EQ(chain.front(), root);
  EXPECT_TRUE(chain.back()->Is(ScalarExpr_Type, Integer_Node));
  EXPECT_EQ(Number(chain.back()), 1);
}

// The names after the bar are ordinary scalars and a matrix until the GRADIENT is parsed. Parsing
// it changes their kinds in the house itself, so later statements see them as parameters too.
TEST_F(ParseTest, DerivativeListsTurnVariablesIntoParameters) {
  Declare("f", tok::SCALAR_NAME);
  Declare("a", tok::SCALAR_NAME);
  Declare("b", tok::SCALAR_NAME);
  Declare("M", tok::MATRIX_NAME);
  ProgramNode* node = Only("g = GRADIENT(f | a, b, M);");
  EXPECT_EQ(Errors(), 0);
  ASSERT_TRUE(node && node->Is(ElementAssign_Type, Matrix_Derivative_Assign_Node));
  EXPECT_EQ(Var("g")->m_nKind, tok::MATRIX_DERIVATIVE_NAME);
  EXPECT_EQ(Var("a")->m_nKind, tok::PARAM_SCALAR_NAME);
  EXPECT_EQ(Var("b")->m_nKind, tok::PARAM_SCALAR_NAME);
  EXPECT_EQ(Var("M")->m_nKind, tok::PARAM_MATRIX_NAME);
  EXPECT_EQ(env_->m_bParametersDeclared, 1);

  // The parameter list is linked from the last name to the first: child2 of a link holds the name
  // node and child1 leads to the name before it. For "a, b, M" the walk gives M, b, a and then
  // null, and a reader that needs source order has to reverse it.
  const ProgramNode* gradient = node->child2.node();
  ASSERT_TRUE(gradient && gradient->Is(Derivative_Type, Scalar_Gradient_Node));
  const struct {
    int subtype;
    const char* name;
  } expected[] = {{Derivative_Variable_Matrix_Node, "M"},
                  {Derivative_Scalar_Variable_Node, "b"},
                  {Derivative_Scalar_Variable_Node, "a"}};
  const ProgramNode* link = gradient->child2.node();
  for (const auto& e : expected) {
    ASSERT_TRUE(link && link->Is(Derivative_Type, e.subtype)) << e.name;
    EXPECT_EQ(link->child2.node()->child1.variable(), Var(e.name));
    link = link->child1.node();
  }
  EXPECT_EQ(link, nullptr);
}

// All three parses share one environment, so the term counts left by one statement are what the
// next one starts from.
TEST_F(ParseTest, RegressionTermsAreCountedUntilTheRegression) {
  Declare("x", tok::MATRIX_NAME);
  Declare("y", tok::MATRIX_NAME);
  ProgramNode* assignment = Only("z = x + AR(1);");
  ASSERT_NE(assignment, nullptr);
  // The right side is the sum x + AR(1); its second operand is the AR term.
  const ProgramNode* term = assignment->child2.node()->child2.node();
  ASSERT_TRUE(term && term->Is(MatrixExpr_Type, AR_Term_Node));
  EXPECT_EQ(term->arTermCount, 1);
  EXPECT_EQ(env_->ARTermCount(), 1);

  // The count of 1 left by the assignment above is cleared along with the regression's own MA
  // term, so both counts are back at 0 for whatever follows.
  Parse("OLS y = x + MA(1);");
  EXPECT_EQ(env_->ARTermCount(), 0);
  EXPECT_EQ(env_->MATermCount(), 0);

  // SMA is counted among the MA terms, and with no regression to clear it the count stays at 1
  // even though the statement reports an error.
  Parse("q = SMA(2);");
  EXPECT_EQ(env_->MATermCount(), 1);
  EXPECT_EQ(Errors(), 1);
}

// HEAD only sets the environment's flag and leaves no statement, hence the null root. The TIME
// options set their state while parsing and also leave a node in the program.
TEST_F(ParseTest, OptionsThatActWhileParsing) {
  EXPECT_EQ(Parse("OPTION HEAD = ON;"), nullptr);
  EXPECT_EQ(env_->m_bHeadOption, 1);
  Parse("OPTION HEAD = OFF;");
  EXPECT_EQ(env_->m_bHeadOption, 0);

  ProgramNode* off = Only("OPTION TIME = OFF;");
  ASSERT_TRUE(off && off->Is(Option_Type, Option_Time_Off_Node));
  EXPECT_EQ(env_->m_bTimeChecked, 0);

  ProgramNode* period = Only("OPTION TIME = [1990.1 TO 1999.4 # 4];");
  ASSERT_TRUE(period && period->Is(Option_Type, Option_Time_Period_Node));
  EXPECT_EQ(env_->m_bTimeChecked, 1);
  // Both ends of the period count: 1990 to 1999 is ten years, and ten years of 4 points make 40.
  EXPECT_EQ(env_->m_nCommonPeriodPoints, 40);
  // The parsed bounds are kept in the environment's house, not only in the option's node.
  const TimePeriod& common = env_->m_pHouse->m_tpCommon;
  EXPECT_EQ(common.startYear, 1990);
  EXPECT_EQ(common.startSub, 1);
  EXPECT_EQ(common.endYear, 1999);
  EXPECT_EQ(common.endSub, 4);
  EXPECT_EQ(common.frequency, 4);
}

TEST_F(ParseTest, SetDeclarationsRunWhileParsing) {
  std::vector<int> ran;
  // The lambda needs no capture to use a static pointer. The pointer is set anew in each run
  // because ran is a local that it outlives.
  static std::vector<int>* record = nullptr;
  record = &ran;
  // This has to come after SetUp, which puts the fallback hooks in place; the fixture's destructor
  // restores the saved ones.
  ParseTimeServicesHooks().runNode = [](CEnvironment&, ProgramNode* n) { record->push_back(n->subtype); };
  ProgramNode* set = Only("SET s = e1, e2 TO e5;");
  ASSERT_TRUE(set && set->Is(SetDeclare_Type, Set_Member_Range_Node));
  // The hook is called once for the whole statement, with the node of its last part, although e1
  // comes before the range.
  EXPECT_EQ(ran, (std::vector<int>{Set_Member_Range_Node}));
  EXPECT_EQ(Var("s")->m_nKind, tok::SET_NAME);
  // The replaced hook only records subtypes, so this value must come from the parser and not from
  // running the node.
  ASSERT_NE(Var("s")->GetValueAs<SetValue>(), nullptr);
}

// The action and its target are packed into one integer in child3: 10 for INSERT GROUPROW and 32
// for REMOVE GROUPBOOK. The STEP expression goes into the value slot, which stays empty when no
// STEP is written.
TEST_F(ParseTest, TableRestructureCodes) {
  Declare("t", tok::C2DTABLE_NAME);
  ProgramNode* insert = Only("LET t INSERT GROUPROW 3 STEP 2;");
  ASSERT_TRUE(insert && insert->Is(TableStatement_Type, Table_Restructure_Node));
  EXPECT_EQ(insert->child3.integer(), 10);
  EXPECT_EQ(Number(insert->value.node()), 2);
  ProgramNode* remove = Only("LET t REMOVE GROUPBOOK 1;");
  ASSERT_TRUE(remove && remove->Is(TableStatement_Type, Table_Restructure_Node));
  EXPECT_EQ(remove->child3.integer(), 32);
  EXPECT_TRUE(remove->value.empty());
}

// Plain numbers of an in-line array are kept as runs of doubles; any other
// element keeps a node of its own, in source order between the runs. A
// line of many numbers then holds a handful of nodes, not two a number.
TEST_F(ParseTest, InlineArraysKeepPlainNumbersAsRuns) {
  Declare("x", tok::SCALAR_NAME);
  ProgramNode* assignment = Only("m = |1, 2.5, x, 4, 5e1, -6|;");
  ASSERT_EQ(Errors(), 0);
  ASSERT_NE(assignment, nullptr);
  // The closing node of the row holds the newest part in child1, and each part leads through its
  // own child1 to the one before it.
  const ProgramNode* close = assignment->child2.node()->child1.node();
  ASSERT_TRUE(close && close->Is(General_Type, Scalar_Row_Close_Node));

  // Newest part first: -6 (a negation, so a node), the run 4, 50, x, the
  // run 2.5, and the first element 1.
  const ProgramNode* part = close->child1.node();
  ASSERT_TRUE(part && part->Is(General_Type, Scalar_Row_More_Node));
  EXPECT_FALSE(part->child2.node()->Is(ScalarExpr_Type, Integer_Node));
  part = part->child1.node();
  ASSERT_TRUE(part && part->Is(General_Type, Scalar_Row_Numbers_Node));
  // Inside a run the numbers are in source order, although the parts themselves are linked newest
  // first. 5e1 is stored as 50 and joins the 4 before it; x and -6 end the run on either side.
  EXPECT_EQ(static_cast<const ArrayNumberRun*>(part->value.record())->values, (std::vector<double>{4, 50}));
  part = part->child1.node();
  ASSERT_TRUE(part && part->Is(General_Type, Scalar_Row_More_Node));
  EXPECT_EQ(part->child2.node()->child1.variable(), Var("x"));
  part = part->child1.node();
  ASSERT_TRUE(part && part->Is(General_Type, Scalar_Row_Numbers_Node));
  EXPECT_EQ(static_cast<const ArrayNumberRun*>(part->value.record())->values, (std::vector<double>{2.5}));
  part = part->child1.node();
  ASSERT_TRUE(part && part->Is(General_Type, Scalar_Row_Start_Node));
  // The first element opens the row and keeps a number node of its own, so 2.5 starts the first
  // run rather than joining the 1.
  EXPECT_EQ(Number(part->child1.node()), 1);

  // The row holds 100000 integers, from 0 to 99999.
  std::string line = "r = [0";
  for (int i = 1; i < 100000; ++i) line += ", " + std::to_string(i);
  // The environment already holds the nodes of the first array, so only the growth in size is
  // compared.
  const std::size_t before = env_->m_Nodes.size();
  ASSERT_NE(Only(line + "];"), nullptr);
  EXPECT_LT(env_->m_Nodes.size() - before, 12u);
}

// A slot is one word: the kind and the pointer or integer share it, and
// every reader of another kind reads null.
TEST(NodeSlotWord, KeepsEachKindAndItsValue) {
  ProgramNode node;
  // This pointer is only compared as an address and must not be dereferenced, as no CVariable
  // lives there.
  CVariable* variable = reinterpret_cast<CVariable*>(&node.child2);
  const double cell = 2.5;
  const char* text = "abc";
  int record = 0;
  // Zero, negative values and both 32-bit limits must come back unchanged from the shared word. An
  // integer slot is never empty, not even for 0, and its pointer readers give null.
  for (std::int32_t value : {0, 1, -1, 7, INT32_MIN, INT32_MAX}) {
    const NodeSlot slot = NodeSlot::Integer(value);
    EXPECT_EQ(slot.kind(), NodeSlot::Kind::Integer);
    EXPECT_EQ(slot.integer(), value);
    EXPECT_EQ(slot.pointer(), nullptr);
    EXPECT_EQ(slot.node(), nullptr);
    EXPECT_FALSE(slot.empty());
  }
  const NodeSlot slots[] = {NodeSlot(&node), NodeSlot(variable), NodeSlot::Text(text), NodeSlot::NumberCell(&cell),
                            NodeSlot::Record(&record)};
  EXPECT_EQ(slots[0].node(), &node);
  EXPECT_EQ(slots[1].variable(), variable);
  EXPECT_EQ(slots[2].text(), text);
  EXPECT_EQ(slots[3].numberCell(), &cell);
  EXPECT_EQ(slots[4].record(), &record);
  for (const NodeSlot& slot : slots) {
    // Asked for an integer, a pointer slot answers 0. A reader for which 0 is a valid value
    // therefore has to check kind() first.
    EXPECT_EQ(slot.integer(), 0);
    EXPECT_NE(slot.pointer(), nullptr);
  }
  EXPECT_EQ(slots[0].variable(), nullptr);
  EXPECT_EQ(slots[1].node(), nullptr);
  EXPECT_EQ(slots[3].record(), nullptr);
  // A null pointer gives an empty slot, so storing a null node or text is the same as storing
  // nothing as far as empty() can tell.
  EXPECT_TRUE(NodeSlot(static_cast<ProgramNode*>(nullptr)).empty());
  EXPECT_TRUE(NodeSlot::Text(nullptr).empty());
  EXPECT_EQ(NodeSlot::Integer(3), NodeSlot::Integer(3));
  EXPECT_FALSE(NodeSlot::Integer(3) == NodeSlot::Integer(4));
  // The integer 0 and an empty slot are different values, so a stored 0 can be told from a slot
  // that was never filled.
  EXPECT_FALSE(NodeSlot::Integer(0) == NodeSlot());
}
