// Statements the parser builds: kinds given while parsing, block chains,
// solved assignments, growth-function expansion.
#include "tests/lang/parse_fixture.h"

// None of the names is declared beforehand: the form of the statement alone fixes the kind. [1990
// TO 2000] makes a period and [1990] a time, and the name before "x = 1" becomes a scalar
// equation.
TEST_F(ParseTest, FirstUseGivesAKindThatTheNextStatementSees) {
  const struct {
    const char* program;
    const char* name;
    int kind;
  } cases[] = {
      {"x = 1;", "x", tok::SCALAR_NAME},
      {"s = \"a\";", "s", tok::STRING_NAME},
      {"p = [1990 TO 2000];", "p", tok::TIME_PERIOD_NAME},
      {"t = [1990];", "t", tok::TIME_NAME},
      {"SET e = q1;", "e", tok::SET_NAME},
      {"FOR k = 1 TO 3 STEP 2; NEXT k;", "k", tok::SCALAR_NAME},
      {"MODEL md; END MODEL;", "md", tok::MODEL_NAME},
      {"SUB sb; END SUB;", "sb", tok::SUB_NAME},
      {"GROUP g 1 = 2; END GROUP;", "g", tok::GROUP_NAME},
      {"e1 x = 1;", "e1", tok::SCALAR_EQ_NAME},
      {"FORMAT f = \"%5.2f\";", "f", tok::FORMAT_NAME},
  };
  for (const auto& c : cases) {
    // Each case needs an empty house, since names recur: x is given a kind by the first program
    // and is used again in the equation case.
    SetUp();
    Parse(c.program);
    EXPECT_EQ(Errors(), 0) << c.program;
    // A name the house doesn't know would be a null pointer, which the next check dereferences.
    ASSERT_NE(Var(c.name), nullptr) << c.program;
    EXPECT_EQ(Var(c.name)->m_nKind, c.kind) << c.program;
  }
}

TEST_F(ParseTest, ScalarFirstUseIsBlankThenScalar) {
  auto statements = Statements(Parse("x = 1; x = x + 1;"));
  // The assertion guards the indexing below; Statements gives source order, so index 0 is x = 1.
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_TRUE(statements[0]->Is(ElementAssign_Type, Scalar_Assign_Node));
  // The second right side reads x as a scalar name.
  const ProgramNode* sum = statements[1]->child2.node();
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(sum->Is(ScalarExpr_Type, Scalar_Plus_Node));
  // The sum holds a scalar name node only because the first statement had already given x its kind
  // when the second was parsed.
  EXPECT_TRUE(sum->child1.node()->Is(ScalarExpr_Type, Scalar_Name_Node));
}

TEST_F(ParseTest, DeclarationListsAndRedefinition) {
  // One declaration of three names hands back the node of the last name, c, yet all three
  // variables get their kind.
  ProgramNode* last = Only("SCALAR a, b, c;");
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->Is(MatrixExpr_Type, Declare_Node));
  EXPECT_EQ(last->child1.variable(), Var("c"));
  EXPECT_TRUE(last->value.empty());
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Var(name)->m_nKind, tok::SCALAR_NAME) << name;

  // The house still holds a as a scalar from the list above, so declaring it as a matrix is one
  // error.
  Parse("MATRIX a;");
  EXPECT_EQ(Errors(), 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().find("try to redefine a "), std::string::npos) << Messages().back();
}

TEST_F(ParseTest, PeriodDeclarationKeepsThePeriod) {
  ProgramNode* node = Only("MATRIX m [1990 TO 2000];");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->Is(MatrixExpr_Type, Declare_With_Period_Node));
  // The declared type is kept in valueKind as the token MATRIX, and the period hangs on child2.
  EXPECT_EQ(node->valueKind, tok::MATRIX);
  EXPECT_TRUE(node->child2.node()->Is(Time_Type, Time_Period_Node));
}

// The first condition sits on the If_Node itself. Its child2 holds the ELSE link, and child3 leads
// from there through c back to b. To test the conditions in source order, a reader has to go to
// the end of the chain and come back.
TEST_F(ParseTest, ElseIfChainRunsLastFirst) {
  ProgramNode* node = Only(
      "a = 1; b = 2; c = 3;"
      "IF a THEN x = 1; ELSEIF b THEN x = 2; ELSEIF c THEN x = 3; ELSE x = 4; END IF;");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->Is(Statement_Type, If_Node));
  EXPECT_EQ(node->value.node()->child1.variable(), Var("a"));
  const ProgramNode* elseNode = node->child2.node();
  ASSERT_NE(elseNode, nullptr);
  // The ELSE link has no condition, and its empty value slot tells it from an ELSEIF link.
  EXPECT_TRUE(elseNode->value.empty());
  const ProgramNode* third = elseNode->child3.node();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->value.node()->child1.variable(), Var("c"));
  const ProgramNode* second = third->child3.node();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->value.node()->child1.variable(), Var("b"));
  // The chain ends at the first ELSEIF; the condition a is not repeated in it.
  EXPECT_EQ(second->child3.node(), nullptr);
}

// child1 of the SELECT node points at the last CASE, here 2, and child2 of each CASE at the one
// before it, here 1 and then null. The CASE ELSE list is not part of this chain and hangs on
// child2 of the SELECT node.
TEST_F(ParseTest, CaseChainHoldsTheLastCaseAtTheHead) {
  ProgramNode* node = Only("v = 2; SELECT CASE v CASE 1 x = 1; CASE 2 x = 2; CASE ELSE x = 3; END SELECT;");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->Is(Statement_Type, Select_Case_Node));
  const ProgramNode* last = node->child1.node();
  ASSERT_TRUE(last && last->Is(Statement_Type, Case_Node));
  EXPECT_EQ(Number(last->value.node()), 2);
  const ProgramNode* first = last->child2.node();
  ASSERT_TRUE(first && first->Is(Statement_Type, Case_Node));
  EXPECT_EQ(Number(first->value.node()), 1);
  EXPECT_EQ(first->child2.node(), nullptr);
  ASSERT_NE(node->child2.node(), nullptr);  // the CASE ELSE list
}

TEST_F(ParseTest, NextWithAnotherNameCountsAndKeepsTheHeadAlone) {
  ProgramNode* node = Only("i = 0; j = 0;\nFOR i = 1 TO 10; x = i; NEXT j;");
  EXPECT_EQ(Errors(), 1);
  ASSERT_NE(node, nullptr);
  // With the wrong name after NEXT no complete loop is built, and the head alone stands as the
  // statement.
  EXPECT_TRUE(node->Is(Statement_Type, For_Head_Node));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Expecting same symbol i at line 2");
}

// The variable to assign is buried in the left side, and the parser moves the rest across by
// inverse operations: x + 2 = y becomes x = y - 2, m * a = b becomes m = b / a, m / 2 = b becomes
// m = b * 2, and m - a = 2 becomes m = 2 + a. The solved fields describe the root of the resulting
// right side.
TEST_F(ParseTest, SolvedAssignments) {
  Declare("x", tok::SCALAR_NAME);
  Declare("y", tok::SCALAR_NAME);
  Declare("m", tok::MATRIX_NAME);
  Declare("a", tok::MATRIX_NAME);
  Declare("b", tok::MATRIX_NAME);
  const struct {
    const char* program;
    int type, subtype, solvedType, solvedSubtype;
  } cases[] = {
      {"x + 2 = y;", ElementAssign_Type, Scalar_Assign_Node, ScalarExpr_Type, Scalar_Minus_Node},
      {"m * a = b;", MatrixAssign_Type, Matrix_Assign_Node, MatrixExpr_Type, Matrix_Divide_Matrix_Node},
      {"m / 2 = b;", MatrixAssign_Type, Matrix_Assign_Node, MatrixExpr_Type, Matrix_Times_Scalar_Node},
      {"m - a = 2;", MatrixAssign_Type, Matrix_Assign_Node, MatrixExpr_Type, Scalar_Plus_Matrix_Node},
      {"LOG(x) = y;", ElementAssign_Type, Scalar_Assign_Node, ScalarExpr_Type, Function_Node},
      {"LOG(x - 1) = y;", ElementAssign_Type, Scalar_Assign_Node, ScalarExpr_Type, Scalar_Plus_Node},
  };
  for (const auto& c : cases) {
    // The cases share one environment, because they all need the declarations above. Clearing the
    // lines makes a printed message belong to the current program.
    RecordedErrorLines().clear();
    ProgramNode* node = Only(c.program);
    ASSERT_NE(node, nullptr) << c.program;
    EXPECT_EQ(Errors(), 0) << c.program << (Messages().empty() ? "" : Messages().back());
    EXPECT_TRUE(node->Is(c.type, c.subtype)) << c.program << " " << node->type << "/" << node->subtype;
    const ProgramNode* solved = node->child2.node();
    ASSERT_NE(solved, nullptr) << c.program;
    EXPECT_TRUE(solved->Is(c.solvedType, c.solvedSubtype)) << c.program << " " << solved->subtype;
  }
}

// The outermost operation is undone first: the logarithm gives Exp(y), then the - 1 turns into +
// 1. The result is x = Exp(y) + 1, with the sum at the root and the Exp call as its first operand.
TEST_F(ParseTest, SolvedLogAroundAnOperationAddsBack) {
  Declare("x", tok::SCALAR_NAME);
  Declare("y", tok::SCALAR_NAME);
  ProgramNode* node = Only("LOG(x - 1) = y;");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->child1.variable(), Var("x"));
  const ProgramNode* sum = node->child2.node();
  ASSERT_TRUE(sum && sum->Is(ScalarExpr_Type, Scalar_Plus_Node));
  const ProgramNode* exp = sum->child1.node();
  ASSERT_TRUE(exp && exp->Is(ScalarExpr_Type, Function_Node));
  EXPECT_EQ(exp->child1.variable()->GetName(), "Exp");
  EXPECT_EQ(Number(sum->child2.node()), 1);
}

TEST_F(ParseTest, GrowthFunctionsAreRefusedAroundScalarOperations) {
  Declare("x", tok::SCALAR_NAME);
  Declare("y", tok::SCALAR_NAME);
  // The refused statement builds nothing: the program has no statement.
  EXPECT_EQ(Parse("DELT(x + 1) = y;"), nullptr);
  EXPECT_EQ(Errors(), 1);
  ASSERT_FALSE(Messages().empty());
  // The search text has to match the parser's message letter for letter, including its spelling.
  EXPECT_NE(Messages().back().find("Delt is illeagal, use Log, Exp,.."), std::string::npos) << Messages().back();
}

// DELT(x) becomes x minus its lag, and DOT(x) becomes that difference divided by the lag, times
// 100. No node for the function itself stands at the root.
TEST_F(ParseTest, DeltAndDotExpandWithOneSharedLag) {
  Declare("x", tok::MATRIX_NAME);
  // A printed matrix expression is in child1 of the PRINT node, whereas a scalar one is in child2.
  ProgramNode* delt = Only("PRINT DELT(x);")->child1.node();
  ASSERT_TRUE(delt && delt->Is(MatrixExpr_Type, Matrix_Minus_Matrix_Node));
  EXPECT_TRUE(delt->child1.node()->Is(MatrixExpr_Type, Matrix_Name_Node));
  const ProgramNode* lag = delt->child2.node();
  ASSERT_TRUE(lag && lag->Is(MatrixExpr_Type, Matrix_Lag_Node));
  // The lag and the difference point at the same name node, so the expansion is not a strict tree:
  // a change made through one parent shows through the other.
  EXPECT_EQ(lag->child1.node(), delt->child1.node());
  EXPECT_TRUE(lag->child2.node()->Is(ScalarExpr_Type, Function_Lag_Node));
  // Generated nodes carry a marker in place of a source line.
  EXPECT_EQ(lag->location.line, kGeneratedNodeLine);
  EXPECT_EQ(lag->location.displayKind, 2);
  EXPECT_EQ(delt->location.displayKind, 0);

  ProgramNode* dot = Only("PRINT DOT(x);")->child1.node();
  ASSERT_TRUE(dot && dot->Is(MatrixExpr_Type, Matrix_Times_Scalar_Node));
  const ProgramNode* quotient = dot->child1.node();
  ASSERT_TRUE(quotient && quotient->Is(MatrixExpr_Type, Matrix_Divide_Matrix_Node));
  const ProgramNode* difference = quotient->child1.node();
  ASSERT_TRUE(difference && difference->Is(MatrixExpr_Type, Matrix_Minus_Matrix_Node));
  // The difference inside DOT has the same type and subtype as the one DELT makes; only
  // displayKind, 7 here and 0 there, tells them apart.
  EXPECT_EQ(difference->location.displayKind, 7);
  EXPECT_EQ(difference->child2.node(), quotient->child2.node());  // one lag node
  const ProgramNode* hundred = dot->child2.node();
  ASSERT_TRUE(hundred && hundred->Is(ScalarExpr_Type, Hundred_Constant_Node));
  EXPECT_EQ(hundred->location.displayKind, 4);
}

// Only a lag of the matrix being assigned makes the assignment recursive. In the second program
// the lag is on Y and X appears without one, so it stays a plain assignment.
TEST_F(ParseTest, LagOfTheAssignedMatrixMakesARecursiveSeries) {
  Declare("X", tok::MATRIX_NAME);
  Declare("Y", tok::MATRIX_NAME);
  EXPECT_EQ(Only("X = X(-1) * 2;")->subtype, Matrix_Assign_With_Lag_Node);
  EXPECT_EQ(Only("X = Y(-1) * X;")->subtype, Matrix_Assign_Node);
}
