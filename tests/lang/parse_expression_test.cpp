// Expression trees the parser builds: precedence and the shapes of scalar,
// matrix and table expressions.
#include "tests/lang/parse_fixture.h"

namespace {

// The printed scalar expression of a PRINT statement.
ProgramNode* Printed(ProgramNode* print) { return print ? print->child2.node() : nullptr; }

// A compact text of a scalar tree: numbers, names and operator subtypes.
std::string Shape(const ProgramNode* n) {
  if (!n) return "null";
  // Integer and double constants both print as the bare value, so the text can't tell them apart.
  if (n->type == ScalarExpr_Type && (n->subtype == Integer_Node || n->subtype == Double_Node)) {
    std::ostringstream s;
    s << Number(n);
    return s.str();
  }
  // A node holding a variable and no second operand prints only the name, without its type and
  // subtype.
  if (const CVariable* v = n->child1.variable(); v && !n->child2) return v->GetName();
  std::string out = std::to_string(n->type) + "/" + std::to_string(n->subtype) + "(";
  out += n->child1.node() ? Shape(n->child1.node()) : n->child1.variable() ? n->child1.variable()->GetName() : "-";
  // A second operand that isn't a node prints as "v", whatever the slot holds.
  if (n->child2) out += "," + (n->child2.node() ? Shape(n->child2.node()) : std::string("v"));
  return out + ")";
}

}  // namespace

// Each expected text gives type/subtype with the operands in brackets. Negation ends up outside
// the power, so -2^2 is -(2^2), while "!" is applied before it, so !1^2 is (!1)^2. Powers group
// from the left: 2^3^2 is (2^3)^2.
TEST_F(ParseTest, OperatorPrecedence) {
  const struct {
    const char* program;
    const char* tree;
  } cases[] = {
      {"PRINT 1+2*3;", "82/111(1,82/113(2,3))"},
      {"PRINT -2^2;", "82/103(82/105(2,2))"},
      {"PRINT 2^3^2;", "82/105(82/105(2,3),2)"},
      {"PRINT -2*3;", "82/103(82/113(2,3))"},
      {"PRINT -2+3;", "82/111(82/103(2),3)"},
      {"PRINT 1 < 2 AND 3 > 2;", "82/129(82/116(1,2),82/117(3,2))"},
      {"PRINT 7 % 4 * 2;", "82/113(82/115(7,4),2)"},
      {"PRINT !1^2;", "82/105(82/128(1),2)"},
  };
  for (const auto& c : cases) {
    // A repeated SetUp gives each case a new environment, so an error in one program can't show up
    // in the count of the next.
    SetUp();
    ProgramNode* print = Only(c.program);
    EXPECT_EQ(Errors(), 0) << c.program;
    EXPECT_EQ(Shape(Printed(print)), c.tree) << c.program;
  }
}

TEST_F(ParseTest, NotBindsLooserThanACellSuffix) {
  Declare("m", tok::MATRIX_NAME);
  ProgramNode* print = Only("PRINT !m[1,1];");
  ASSERT_EQ(Errors(), 0);
  // The outermost node has to be the negation with the cell below it; the other grouping would
  // make the cell the root.
  const ProgramNode* notNode = Printed(print);
  ASSERT_NE(notNode, nullptr);
  EXPECT_TRUE(notNode->Is(ScalarExpr_Type, Scalar_Not_Node));
  const ProgramNode* cell = notNode->child1.node();
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->Is(ScalarExpr_Type, Matrix_Cell_Node));
  EXPECT_TRUE(cell->child1.node()->Is(MatrixExpr_Type, Matrix_Name_Node));
  EXPECT_TRUE(cell->child2.node()->Is(General_Type, Cell_Node));
}
