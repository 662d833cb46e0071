// In-line LOADDATA blocks: the period their rows get from the time marks or
// the common period, their column texts, and the order in which trailing
// blocks are finished at run time. Also the other general nodes: cells,
// ranges, in-line arrays and data scopes.
#include "tests/lang/model_program_fixture.h"

namespace {

// Writes a block with the values 1 to rows. The last mark goes directly before the last value, so
// it dates that row: 2 rows with "[1990]" and "[1999]" give "LOADDATA a [1990] 1 [1999] 2 END
// LOADDATA;".
std::string BlockOf(int rows, const std::string& marksFirst, const std::string& marksLast) {
  std::string text = "LOADDATA a " + marksFirst + " ";
  for (int r = 1; r <= rows; ++r) {
    if (r == rows && !marksLast.empty()) text += marksLast + " ";
    text += std::to_string(r) + " ";
  }
  return text + "END LOADDATA;";
}

// A missing variable or matrix gives a period of -9s, which no case expects, so the comparison
// fails instead of a null pointer being read.
TimePeriod LabelPeriod(CVariable* v) {
  return v && v->GetMatrix() ? v->GetMatrix()->labels()->m_TimePeriod : TimePeriod(-9, -9, -9, -9, -9);
}

std::string ColumnText(CVariable* v) {
  return v && v->GetMatrix() && !v->GetMatrix()->labels()->m_ColumnTexts.empty()
             ? v->GetMatrix()->labels()->m_ColumnTexts[0]
             : "<none>";
}

ProgramNode* Literal(CEnvironment& env, double x) {
  ProgramNode* node = env.NewNode({}, {}, ScalarExpr_Type, Double_Node);
  node->child1 = NodeSlot::NumberCell(env.NewNumberCell(x));
  return node;
}

}  // namespace

TEST_F(ProgramRunTest, DataBlocksAreDatedByTheirMarksOrTheCommonPeriod) {
  const struct {
    int rows;
    const char* first;
    const char* last;
    TimePeriod common;
    // The fields are first year and sub-period, last year and sub-period, and periods per year. In
    // the first case 1990.1 to 1994.4 at 4 a year is 5 * 4 = 20 rows, just the number given.
    TimePeriod period;
    int rowsAfter;
  } cases[] = {
      {20, "[1990.1]", "[1994.4]", {1, 1, 1, 1, 1}, {1990, 1, 1994, 4, 4}, 20},
      {10, "[1990]", "[1999]", {1, 1, 1, 1, 1}, {1990, 1, 1999, 1, 1}, 10},
      {10, "", "", {1990, 1, 1999, 1, 1}, {1990, 1, 1999, 1, 1}, 10},
      // A common period longer than the data pads the rows with zeros.
      {5, "", "", {1990, 1, 1999, 1, 1}, {1990, 1, 1999, 1, 1}, 10},
      // An undated program dates the rows as years 1 to n.
      {3, "", "", {1, 1, 1, 1, 1}, {1, 1, 3, 1, 1}, 3},
      // A single mark dates the rows yearly from that point on.
      {3, "[1990]", "", {1, 1, 1, 1, 1}, {1990, 1, 1992, 1, 1}, 3},
      {4, "[1990.2]", "", {1, 1, 1, 1, 1}, {1990, 2, 1993, 2, 1}, 4},
      // A mark [0] switches the dating off.
      {3, "[0]", "", {1990, 1, 1999, 1, 1}, {-1, 1, -1, 1, 0}, 3},
  };
  for (const auto& c : cases) {
    SetUp();
    // The common period must be set after SetUp and before Compile, because the rows are dated
    // while compiling; this test never runs the tree.
    env_->m_pHouse->m_tpCommon = c.common;
    const std::string program = BlockOf(c.rows, c.first, c.last);
    Compile(program);
    ASSERT_EQ(Errors(), 0) << program;
    EXPECT_EQ(LabelPeriod(Var("a")), c.period) << program;
    EXPECT_EQ(static_cast<int>(ValuesOf("a").size()), c.rowsAfter) << program;
    // Both marks must be back at 0 once the block is done, or they could date a later block that
    // has none.
    EXPECT_EQ(env_->m_dFirstTimeMark, 0) << program;
    EXPECT_EQ(env_->m_dLastTimeMark, 0) << program;
  }
}

TEST_F(ProgramRunTest, DataBlockLabelsNameTheColumns) {
  ProgramNode* root = Compile("LOADDATA a b c {\"Gross\tbn\", \"Cons\r\"} 1 2 3 END LOADDATA;");
  ASSERT_EQ(Errors(), 0);
  EXPECT_EQ(ColumnText(Var("a")), "a\nGross\nbn\n");
  EXPECT_EQ(ColumnText(Var("b")), "b\nCons\n");
  EXPECT_EQ(ColumnText(Var("c")), "c\nc\n");
  EXPECT_EQ(env_->m_pLabelList, nullptr);
  // At run time the label list is gone: line 1 becomes the name.
  ASSERT_EQ(RunTree(root), "");
  // Only "Gross" is replaced by the name; the further label line "bn" stays.
  EXPECT_EQ(ColumnText(Var("a")), "a\na\nbn\n");
  EXPECT_EQ(ColumnText(Var("b")), "b\nb\n");
}

TEST_F(ProgramRunTest, TrailingDataBlocksFinishLastFirstAfterTheStatementsBefore) {
  ProgramNode* root =
      Compile("x = 1; x = x * 10 + 2; LOADDATA a 1 END LOADDATA; LOADDATA b 2 END LOADDATA; LOADDATA c 3 END LOADDATA;");
  ASSERT_EQ(Errors(), 0);
  env_->m_bCollectLoaded = 1;
  // Cleared so that the list holds the order of this run alone.
  env_->m_aLoadedVariables.clear();
  ASSERT_EQ(RunTree(root), "");
  // 1 * 10 + 2 = 12 shows that both statements before the blocks ran, once each and in order.
  EXPECT_EQ(ScalarOf("x"), 12);
  const std::vector<CVariable*> order{Var("c"), Var("b"), Var("a")};
  EXPECT_EQ(env_->m_aLoadedVariables, order);

  std::vector<ProgramNode*> blocks;
  // The trailing blocks go into the vector, and the tree of the two statements before them is
  // returned.
  ProgramNode* before = CollectDataBlocks(root, blocks);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(Statements(before).size(), 2u);

  blocks.clear();
  // A program made of blocks alone has nothing before them, so the result is null and a caller
  // must be ready for that.
  EXPECT_EQ(CollectDataBlocks(Compile("LOADDATA d 1 END LOADDATA; LOADDATA e 2 END LOADDATA;"), blocks), nullptr);
  EXPECT_EQ(blocks.size(), 2u);
}

TEST_F(ProgramRunTest, CellsRangesAndInlineArrays) {
  ProgramNode* cell = env_->NewNode({}, {}, General_Type, Cell_Node, {}, Literal(*env_, 3), Literal(*env_, 2.7));
  ASSERT_EQ(RunTree(cell), "");
  // The second child comes first in the period and is cut to a whole number: 3 and 2.7 give 2, 3.
  // The next two fields, -1 and 1, stand where a range has its second corner.
  EXPECT_EQ(last_.timePeriod, TimePeriod(2, 3, -1, 1, 0));
  ProgramNode* second = env_->NewNode({}, {}, General_Type, Cell_Node, {}, Literal(*env_, 10), Literal(*env_, 4));
  ProgramNode* range = env_->NewNode({}, {}, General_Type, Range_Node, {}, cell, second);
  ASSERT_EQ(RunTree(range), "");
  // The corners follow each other, each with its second child first: (3, 2.7) and (10, 4) give 2,
  // 3, 4, 10.
  EXPECT_EQ(last_.timePeriod, TimePeriod(2, 3, 4, 10, 0));

  for (int row : {0, 1}) {
    ProgramNode* array = env_->NewNode({}, {}, General_Type, Scalar_Row_Start_Node, {}, Literal(*env_, 1));
    // Each further value wraps the node built so far, so the array is a chain nested to the left
    // with the 1 innermost, and the values must still come out as 1, 2, 3.
    for (double x : {2.0, 3.0})
      array = env_->NewNode({}, {}, General_Type, Scalar_Row_More_Node, {}, array, Literal(*env_, x));
    ProgramNode* close =
        env_->NewNode({}, {}, General_Type, Scalar_Row_Close_Node, NodeSlot::Integer(row), array);
    ASSERT_EQ(RunTree(close), "");
    ASSERT_NE(last_.GetMatrix(), nullptr);
    EXPECT_EQ(last_.GetMatrix()->rows(), row ? 1 : 3);
    EXPECT_EQ(last_.GetMatrix()->cols(), row ? 3 : 1);
    EXPECT_EQ(std::vector<double>(last_.GetMatrix()->data(), last_.GetMatrix()->data() + 3),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(last_.IsNewMatrix(), 0);
  }
}

TEST_F(ProgramRunTest, DataScopesByIndex) {
  const struct {
    const char* scope;
    // A model scope is stored as its number plus 2, so MODEL[# 1] is 3 and MODEL[# 4] is 6, which
    // keeps 0 to 2 for the plain scopes. An index of 1.5 is refused, not rounded, though the
    // message shows it as 1.
    int index;
    const char* error;
  } cases[] = {
      {"[# 0]", 0, ""},
      {"[# 1]", 1, ""},
      {"[# 2]", 2, ""},
      {"[# 3]", 0,
       "Scope index (curr=3) must be an integer of 0 (project data), 1 (result data), or 2 (all model data)"},
      {"[# 1.5]", 0,
       "Scope index (curr=1) must be an integer of 0 (project data), 1 (result data), or 2 (all model data)"},
      {"MODEL[# 1]", 3, ""},
      {"MODEL[# 4]", 6, ""},
      {"MODEL[# 0]", 0, "Model index must be >=1, (curr=0)"},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(CompileAndRun(std::string("d = ") + c.scope + ";"), c.error) << c.scope;
    // A refused index leaves no scope to look at.
    if (*c.error) continue;
    const DataScope* scope = Var("d") ? Var("d")->GetValueAs<DataScope>() : nullptr;
    ASSERT_NE(scope, nullptr) << c.scope;
    EXPECT_EQ(scope->m_iIndex, c.index) << c.scope;
    EXPECT_EQ(scope->m_ModelName, "") << c.scope;
  }
}
