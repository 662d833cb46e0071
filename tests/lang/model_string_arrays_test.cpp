// String arrays: brace lists of texts, string-array variables and the item
// names of matrices and tables, as they name the series of a data block.
#include "matrix/Table2D.h"
#include "tests/lang/model_program_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Runs string-array expressions and checks the texts they give. Brace lists go through the parser,
// while the item-name nodes are built by hand here and passed to RunTree, which leaves its result
// in last_. The axis slot holds a plain integer for the matrix node but an expression node for the
// axis and table nodes. Texts carry a closing line break, so the expected values do too.
ProgramNode* ItemNamesNode(CEnvironment& env, std::int32_t subtype, CVariable* of, NodeSlot axis) {
  return env.NewNode({}, {}, StringArray_Type, subtype, {}, of, axis);
}

// The number sits in a cell obtained from the environment, and the node's first child refers to
// that cell. This lets an axis index be evaluated like a written number.
ProgramNode* Literal(CEnvironment& env, double x) {
  ProgramNode* node = env.NewNode({}, {}, ScalarExpr_Type, Double_Node);
  node->child1 = NodeSlot::NumberCell(env.NewNumberCell(x));
  return node;
}

}  // namespace

TEST_F(ProgramRunTest, BraceListsGiveOneLineItems) {
  ASSERT_EQ(CompileAndRun("s = {\"Year1\", \"Year2\"}; t = s;"), "");
  const auto* s = Var("s")->GetValueAs<Texts>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(*s, (Texts{"Year1\n", "Year2\n"}));
  EXPECT_EQ(*Var("t")->GetValueAs<Texts>(), (Texts{"Year1\n", "Year2\n"}));
}

TEST_F(ProgramRunTest, ItemNamesOfAMatrixShareItsLabels) {
  // The matrix is known only to the project: it is copied in first.
  CVariable* outer = project_.CreateVariable("m", tok::MATRIX_NAME);
  auto matrix = std::make_unique<Matrix>(2, 2);
  matrix->labels()->m_ColumnTexts = {"c1\n", "c2\n"};
  matrix->labels()->m_RowNames = {"r1\n", "r2\n"};
  project_.SetVariableMatrix(matrix.get(), outer);
  const struct {
    std::int32_t subtype;
    NodeSlot axis;
    Texts texts;
    const char* error;
  } cases[] = {
      {Item_Names_Of_Matrix_Node, NodeSlot::Integer(0), {"c1\n", "c2\n"}, ""},
      {Item_Names_Of_Matrix_Node, NodeSlot::Integer(1), {"r1\n", "r2\n"}, ""},
      {Item_Names_Of_Axis_Node, Literal(*env_, 1), {"r1\n", "r2\n"}, ""},
      {Item_Names_Of_Axis_Node, Literal(*env_, 2), {}, "Axis index of a matrix should be 0 (column) or 1 (row), curr=2"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RunTree(ItemNamesNode(*env_, c.subtype, outer, c.axis)), c.error);
    // RunTree assigns last_ only when the run succeeds, so after an error it still holds the
    // result of an earlier row and must not be read.
    if (*c.error) continue;
    ASSERT_NE(last_.stringList, nullptr);
    EXPECT_EQ(*last_.stringList, c.texts);
    CVariable* own = env_->m_pHouse->GetVariable("m");
    ASSERT_NE(own, nullptr);
    // Compares addresses, not texts: the result must point into the labels of the environment's
    // own matrix. The integer is read only for the matrix node, because the axis node's slot holds
    // an expression. With Literal 1 the second branch applies and the row names are expected.
    EXPECT_EQ(last_.stringList, c.subtype == Item_Names_Of_Matrix_Node && c.axis.integer() == 0
                                    ? &own->GetMatrix()->labels()->m_ColumnTexts
                                    : &own->GetMatrix()->labels()->m_RowNames);
  }
  // A matrix variable that exists but holds no matrix must end the run with a message.
  CVariable* empty = env_->m_pHouse->CreateVariable("e", tok::MATRIX_NAME);
  EXPECT_EQ(RunTree(ItemNamesNode(*env_, Item_Names_Of_Matrix_Node, empty, NodeSlot::Integer(0))),
            "e has not been initiated");
}

// The axis number picks the entry of m_aItems, so 0 gives "a" and "b" and 1 gives "x". For this
// two-axis table 2 is too large, and -1 is refused with the same message.
TEST_F(ProgramRunTest, ItemNamesOfATableAxis) {
  CVariable* t = env_->m_pHouse->CreateVariable("t", tok::C2DTABLE_NAME);
  auto* table = new C2DTable();
  table->m_aItems[0] = {"a\n", "b\n"};
  table->m_aItems[1] = {"x\n"};
  t->StoreValue(VariableValue(static_cast<const void*>(table)));
  const struct {
    double axis;
    Texts texts;
    const char* error;
  } cases[] = {
      {0, {"a\n", "b\n"}, ""},
      {1, {"x\n"}, ""},
      {2, {}, "Axis index number of a table is over total Axis-s, curr=2"},
      {-1, {}, "Axis index number of a table is over total Axis-s, curr=-1"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RunTree(ItemNamesNode(*env_, Item_Names_Of_Table_Node, t, Literal(*env_, c.axis))), c.error);
    if (!*c.error) {
      EXPECT_EQ(*last_.stringList, c.texts);
    }
  }
  CVariable* none = env_->m_pHouse->CreateVariable("u", tok::C3DTABLE_NAME);
  EXPECT_EQ(RunTree(ItemNamesNode(*env_, Item_Names_Of_Table_Node, none, Literal(*env_, 0))),
            "Table u has not been made");
}

// The name in brackets is replaced by the current member of the set: with S = A, T.[S] leads to
// T.A. Two members leave no single choice outside a loop, and S = C leads to T.C, which does not
// exist.
TEST_F(ProgramRunTest, ItemNamesOfAnArrayTableUseTheCurrentMember) {
  CVariable* member = env_->m_pHouse->CreateVariable("T.A", tok::C2DTABLE_NAME);
  auto* table = new C2DTable();
  table->m_aItems[1] = {"row\n"};
  member->StoreValue(VariableValue(static_cast<const void*>(table)));
  const struct {
    const char* set;
    const char* error;
  } cases[] = {
      {"SET S = A;", ""},
      {"SET S = A, B;", "T.[S] must be looping..."},
      {"SET S = C;", "T.C has not been declared"},
  };
  // The rows share one environment, so T.A stays declared while each SET statement gives S new
  // members.
  for (const auto& c : cases) {
    ASSERT_EQ(CompileAndRun(c.set), "") << c.set;
    CVariable* array = env_->m_pHouse->FindOrCreateVariable("T.[S]", tok::ARRAY_C2DTABLE_NAME);
    EXPECT_EQ(RunTree(ItemNamesNode(*env_, Item_Names_Of_Table_Node, array, Literal(*env_, 1))), c.error) << c.set;
    if (!*c.error) {
      EXPECT_EQ(*last_.stringList, Texts{"row\n"});
    }
  }
}
