// Element statements, table expressions, names and restructuring run as
// programs on a sheet t copied from the first sheet of a book bk.
#include <string>
#include <vector>

#include "table_lang_fixture.h"

namespace {

// Runs LET statements on the sheet t and checks its values, shape, names or error message
// afterwards. Each program begins with kSheetFromM, which makes the book bk from the matrix m and
// copies its first sheet to t, so a case starts from the values 1 to 8 in four rows and two
// columns. Several tests also read bk.m afterwards, to prove that work on the copy never reaches
// the book. SetUp() has to run before each further program, since the prefix declares bk and t
// anew.
struct ValuesCase {
  const char* statements;
  std::vector<double> values;  // t column by column afterwards
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TableStatementsTest : public TableProgramTest {};

// Elements are addressed as row, column from 1, so t[2, 1] is the second value in the list. Four
// numbers mark a block: t[1, 1, 2, 2] covers rows 1 to 2 of columns 1 to 2 and turns 1, 2, 5, 6
// into 0, 1, 4, 5. A compound statement reads the old value first: t[1, 2] += 3 * t[4, 1] is 5 + 3
// * 4 = 17.
TEST_F(TableStatementsTest, ElementStatementsChangeTheCopyOnly) {
  // m: rows (1 5), (2 6), (3 7), (4 8)
  const std::vector<ValuesCase> cases = {
      {"LET t = 5;", {5, 5, 5, 5, 5, 5, 5, 5}},
      {"LET t *= 2;", {2, 4, 6, 8, 10, 12, 14, 16}},
      {"LET t /= 2;", {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4}},
      {"LET t[2, 1] = 9;", {1, 9, 3, 4, 5, 6, 7, 8}},
      {"LET t[1, 1, 2, 2] -= 1;", {0, 1, 3, 4, 4, 5, 7, 8}},
      {"LET t GROUPROW 1 += 10;", {11, 2, 3, 4, 15, 6, 7, 8}},
      {"LET t GROUPCOL 2 = 0;", {1, 2, 3, 4, 0, 0, 0, 0}},
      {"LET t[1, 2] = t[4, 1];", {1, 2, 3, 4, 4, 6, 7, 8}},
      {"LET t[1, 2] += 3 * t[4, 1];", {1, 2, 3, 4, 17, 6, 7, 8}},
      {"LET t GROUPROW 1 += GROUPROW 2;", {3, 2, 3, 4, 11, 6, 7, 8}},
      {"LET t GROUPCOL 1 = 2 * GROUPCOL 2;", {10, 12, 14, 16, 5, 6, 7, 8}},
      {"LET t = bk[1] + bk[1];", {2, 4, 6, 8, 10, 12, 14, 16}},
      {"LET t = bk[1] * 3;", {3, 6, 9, 12, 15, 18, 21, 24}},
      {"LET t = 10 - bk[1];", {9, 8, 7, 6, 5, 4, 3, 2}},
      {"LET t = -bk[1];", {-1, -2, -3, -4, -5, -6, -7, -8}},
      {"LET t = bk<210>;", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"LET t = bk[\"m\"];", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"LET t += t;", {2, 4, 6, 8, 10, 12, 14, 16}},
      {"TABLE2D u; LET u = t; LET u *= 0; LET t -= u;", {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const ValuesCase& c : cases) {
    SetUp();
    const std::string program = std::string(kSheetFromM) + c.statements;
    ASSERT_TRUE(RunProgram(program)) << c.statements << ": " << error_;
    EXPECT_EQ(SheetValues("t"), c.values) << c.statements;
    // The book's own sheet keeps its data whatever was done to the copy.
    EXPECT_EQ(SheetValues("bk.m"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8})) << c.statements;
  }
}

// AXISNAME counts axes from 0, and ITEMNAME takes an axis from 0 but an item from 1, so
// ITEMNAME[1][2] renames the second row. A sheet has two axes, and a third name in the list goes
// to the spare name.
TEST_F(TableStatementsTest, AxisAndItemNames) {
  ASSERT_TRUE(RunProgram(std::string(kSheetFromM) +
                         "LET AXISNAME OF t = {\"Cols \", \"\", \"Spare\"};"
                         "LET AXISNAME[1] OF t = \"Lines\";"
                         "LET ITEMNAME[0] OF t = {\"a\", \"b\"};"
                         "LET ITEMNAME[1][2] OF t = \"second\tline\";"))
      << error_;
  const C2DTable* t = OwnTable<C2DTable>("t");
  ASSERT_NE(t, nullptr);
  // The blank at the end of "Cols " is trimmed off.
  EXPECT_EQ(t->m_strAxisNames[0], "Cols");
  EXPECT_EQ(t->m_strAxisNames[1], "Lines");
  EXPECT_EQ(t->m_strSpareName, "Spare");
  EXPECT_EQ(Names(t->m_aItems[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(t->m_aItems[1]), (std::vector<std::string>{"r1", "second", "r3", "r4"}));
  // The tab is stored as a line break. That is why Names(), which reads first lines, sees just
  // "second" above.
  EXPECT_NE(t->m_aItems[1][1].find("second\nline"), std::string::npos);

  SetUp();
  ASSERT_TRUE(RunProgram(std::string(kSheetFromM) + "LET AXISNAME[7] OF t = \"outside\";")) << error_;
  // An axis number beyond the sheet's own axes is no error; its text ends up as the spare name.
  EXPECT_EQ(OwnTable<C2DTable>("t")->m_strSpareName, "outside");
}

struct ShapeCase {
  const char* statement;
  int rows;
  int cols;
  std::vector<double> firstColumn;
};

// The sign of Step gives the direction. Remove GroupRow 3 Step 2 drops rows 3 and 4, while Step -2
// drops rows 3 and 2 and leaves 1 and 4. Insert adds as many zero rows as Step says, here three
// behind row 2, and Copy repeats row 2 twice. Move shifts the item by Step places, so row 3 with
// Step -2 becomes row 1, and Step 0 changes nothing.
TEST_F(TableStatementsTest, InsertCopyRemoveAndMoveItems) {
  const std::vector<ShapeCase> cases = {
      {"LET t Remove GroupRow 3 Step 2;", 2, 2, {1, 2}},
      {"LET t Remove GroupRow 3 Step -2;", 2, 2, {1, 4}},
      {"LET t Insert GroupRow 2 Step 3;", 7, 2, {1, 2, 0, 0, 0, 3, 4}},
      {"LET t Copy GroupRow 2 Step -2;", 6, 2, {1, 2, 2, 2, 3, 4}},
      {"LET t Move GroupRow 3 Step -2;", 4, 2, {3, 1, 2, 4}},
      {"LET t Move GroupCol 2 Step -1;", 4, 2, {5, 6, 7, 8}},
      {"LET t Move GroupCol 2 Step 0;", 4, 2, {1, 2, 3, 4}},
  };
  for (const ShapeCase& c : cases) {
    SetUp();
    ASSERT_TRUE(RunProgram(std::string(kSheetFromM) + c.statement)) << c.statement << ": " << error_;
    const C2DTable* t = OwnTable<C2DTable>("t");
    ASSERT_TRUE(t && t->m_pMatrix) << c.statement;
    EXPECT_EQ(t->m_pMatrix->rows(), c.rows) << c.statement;
    EXPECT_EQ(t->m_pMatrix->cols(), c.cols) << c.statement;
    const std::vector<double> values = SheetValues("t");
    // Values lie column by column, so the first c.rows of them are column 1.
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + c.rows), c.firstColumn) << c.statement;
  }
}

struct ErrorCase {
  const char* statements;
  const char* message;
};

// The limits are checked on the last item touched: Remove from row 1 with Step 4 would empty the
// axis, and Step 5 ends at item 1 + 5 - 1 = 5, past the four rows. Move from row 1 with Step -1
// aims at item 0. The message carries the name used in the program, so the whole text is compared.
TEST_F(TableStatementsTest, ErrorsNameTheirTable) {
  const std::vector<ErrorCase> cases = {
      {"LET t Remove GroupRow 1 Step 4;",
       "The 1(th) Axis (Row) of Table t has only 4 Items. You can not remove all these items"},
      {"LET t Remove GroupRow 1 Step 5;",
       "The 1(th) Axis (Row) of Table t has only 4 Items, but you specified a removal from item 1 to the 5(th) Item"},
      {"LET t Insert GroupSheet 1;", "Table t has only 2 Axis-s, but you specified the 3(th) Axis"},
      {"LET t Insert GroupRow 0;",
       "The processing target item must be equal or greater than 1, but you specified 0(th) Item"},
      {"LET t Insert GroupRow 5;",
       "The 1(th) Axis (Row) of Table t has only 4 Items, but you specified the 5(th) Item"},
      {"LET t Move GroupRow 1 Step -1;",
       "The 1(th) Axis (Row) of Table t has only 4 Items, but you specified a movement to the 0(th) Item"},
      {"LET ITEMNAME[0][0] OF t = \"a\";", "The item number of a axis is a 1 based index"},
      {"LET t = bk[0];", "Index of child table must be >=1, curr =0"},
      {"LET t = bk[9];", "Index (9) of child table is more than the total tables (1)"},
      {"LET t = bk[\"nope\"];", "nope is not a child 2DTable of bk"},
      {"LET t = bk<999>;", "Table code 999 names no view of the table"},
      {"LET t = t + bk[1];", "t has no been created"},
      {"TABLE2D u; LET u[1, 1] = 2;", "u has no value"},
      {"SET S = a, b; TABLE2D tt.[S]; LET tt.[S] *= 2;", "tt.[S] must be looping..."},
  };
  for (const ErrorCase& c : cases) {
    SetUp();
    EXPECT_EQ(RunError(std::string(kSheetFromM) + c.statements), c.message) << c.statements;
  }
}

}  // namespace

namespace {

// For joins and child lookups the shape is enough to tell which sheets were combined and in which
// direction.
struct ShapeOnly {
  const char* statements;
  int rows;
  int cols;
};

// A comma joins sheets side by side (4 x 4) and a colon stacks them (8 x 2). Inside LOOP, bk[S]
// picks the sheet named by the current item of S: here "a", made from m1 with two rows and one
// column.
TEST_F(TableStatementsTest, JoinsAndChildrenOfBooksAndGroups) {
  const std::vector<ShapeOnly> cases = {
      {"LET t = bk[1], bk[1];", 4, 4},
      {"LET t = bk[1] : bk[1];", 8, 2},
      {"MAKE bk += m1 (ITEMNAME = \"a\"); SET S = a; LOOP S; LET t = bk[S]; END LOOP;", 2, 1},
      {"TABLE4D g; MAKE g = bk; LET t = g[1][1] + g[\"bk\"][\"m\"];", 4, 2},
      {"TABLE3D b2; LET b2 = bk * 2; LET t = b2[1];", 4, 2},
      {"SET S = a, b; TABLE2D tt.[S]; LOOP S; LET tt.[S] = bk[1]; END LOOP; LET t = tt.b, tt.a;", 4, 4},
  };
  for (const ShapeOnly& c : cases) {
    SetUp();
    ASSERT_TRUE(RunProgram(std::string(kSheetFromM) + c.statements)) << c.statements << ": " << error_;
    const C2DTable* t = OwnTable<C2DTable>("t");
    ASSERT_TRUE(t && t->m_pMatrix) << c.statements;
    EXPECT_EQ(t->m_pMatrix->rows(), c.rows) << c.statements;
    EXPECT_EQ(t->m_pMatrix->cols(), c.cols) << c.statements;
    // This holds even in the case where bk has been handed over to the group g.
    EXPECT_EQ(SheetValues("bk.m"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8})) << c.statements;
  }
}

TEST_F(TableStatementsTest, AWholeAssignmentDropsTheOldTableFirst) {
  // The old t is gone before the right side is evaluated, so t * 2 finds no table. The compound
  // LET t += t keeps its target and works.
  EXPECT_EQ(RunError(std::string(kSheetFromM) + "LET t = t * 2;"), "t has no been created");
  SetUp();
  EXPECT_EQ(RunError(std::string(kSheetFromM) + "SET S = a; LET t = bk[S];"), "Set S must be looping.");
}

}  // namespace

namespace {

// An operation that fails halfway (operands already made, the result partly
// built) reports its error and leaves its operands and a compound target as
// they were (a whole assignment has dropped its target first); the tables
// made for it go with the failed statement (the leak checker of the
// sanitizer build sees any that stays).
TEST_F(TableStatementsTest, AnOperationThatFailsHalfwayLeavesTheTablesAsTheyWere) {
  // With t of 4 x 2, (t, t) is 4 x 4 and (t : t) is 8 x 2, so these operands cannot be combined.
  // In the last case the left join is made before bk[9] turns out not to exist.
  const std::vector<ErrorCase> cases = {
      {"LET u -= t, t;", "size of two matrices is not compatible"},
      {"LET u = (t, t) + t;", "size of two matrices is not compatible"},
      {"LET u = -(t, t) * (t : t);", "size of two matrices is not compatible"},
      {"LET u = m1 - t;", "size of two matrices is not compatible"},
      {"LET u = (t, t) : t;", "4 cols in table t is not equal to 2 cols in table t"},
      {"LET u = (t, t) + bk[9];", "Index (9) of child table is more than the total tables (1)"},
  };
  // u starts as 10 to 80, so an untouched target is easy to tell from t.
  const std::string start = std::string(kSheetFromM) + "TABLE2D u; LET u = t * 10;";
  for (const ErrorCase& c : cases) {
    SetUp();
    EXPECT_EQ(RunError(start + c.statements), c.message) << c.statements;
    // Only the compound case can still expect u to have its values.
    if (std::string(c.statements).starts_with("LET u -="))
      EXPECT_EQ(SheetValues("u"), (std::vector<double>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(SheetValues("t"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8})) << c.statements;
    EXPECT_EQ(SheetValues("bk.m"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8})) << c.statements;
  }
}

}  // namespace
