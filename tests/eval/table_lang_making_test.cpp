// MAKE statements and the matrix forms built from tables and joins.
#include <string>
#include <vector>

#include "eval/TableConversion.h"
#include "matrix/TableBuild.h"
#include "table_lang_fixture.h"

namespace {

// Runs short table programs and checks what MAKE leaves in the environment's house: books with one
// sheet per part, groups that take whole books, and matrices built from sheets or by table-making.
// A test runs its program, then looks the result up by name through the helpers and compares
// names, values or labels. The table-driven loops call SetUp() again before each program, because
// the programs declare the same names over and over. The project data stays across those calls, so
// whatever a test writes there is still present for the next program.
class TableMakingTest : public TableProgramTest {
 protected:
  std::vector<double> MatrixValues(const std::string& name) {
    CVariable* variable = env_->m_pHouse->GetVariable(name);
    const Matrix* m = variable ? variable->GetMatrix() : nullptr;
    if (!m) return {};
    return std::vector<double>(m->data(), m->data() + m->element_count());
  }
  std::vector<std::string> SheetNames(const std::string& book) {
    const C3DTable* b = OwnTable<C3DTable>(book);
    return b ? Names(b->m_aItems[2]) : std::vector<std::string>{};
  }
};

// The sheet names are compared in order, so a case also fixes where a new part lands in the book.
struct BookCase {
  const char* program;
  std::vector<std::string> sheets;
};

// A part without ITEMNAME is named after its variable in capitals, so m1 gives M1. ITEMNAME takes
// an expression ("S" + "1" gives S1), += appends behind the existing sheets, and a second plain
// MAKE replaces them all.
TEST_F(TableMakingTest, MakeAddsOneSheetPerPart) {
  const std::string three = "TABLE3D b; MAKE b = m1 AND m2 (ITEMNAME = \"X\") AND m3; ";
  const std::vector<BookCase> cases = {
      {"TABLE3D b; MAKE b = m1 AND m2 (ITEMNAME = \"X\") AND m3;", {"M1", "X", "M3"}},
      {"TABLE3D b; MAKE b = m1 (ITEMNAME = \"S\" + \"1\");", {"S1"}},
      {"TABLE3D b; MAKE b = m1 AND m2 (ITEMNAME = \"X\") AND m3; MAKE b += m4;", {"M1", "X", "M3", "M4"}},
      {"TABLE3D b; MAKE b = m1 AND m2 (ITEMNAME = \"X\") AND m3; MAKE b = m4;", {"M4"}},
  };
  for (const BookCase& c : cases) {
    SetUp();
    ASSERT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    EXPECT_EQ(SheetNames("b"), c.sheets) << c.program;
  }
  SetUp();
  ASSERT_TRUE(RunProgram(three)) << error_;
  // The sheet is reached by its given name X and must hold the values of m2, not those of a
  // neighbouring part.
  EXPECT_EQ(SheetValues("b.X"), (std::vector<double>{3, 4}));
}

TEST_F(TableMakingTest, SheetsKeepTheirDataWhenTheMatrixChanges) {
  ASSERT_TRUE(RunProgram("TABLE3D b; MAKE b = m1; MAKE b += m1 * 10 (ITEMNAME = \"big\");")) << error_;
  // Writes straight into the project's matrix; a sheet that shared its storage would now read 99
  // instead of 1.
  project_.GetVariable("m1")->GetMatrix()->data()[0] = 99;
  EXPECT_EQ(SheetValues("b.m1"), (std::vector<double>{1, 2}));
  EXPECT_EQ(SheetValues("b.big"), (std::vector<double>{10, 20}));
  // The fixture's SetUp skips a matrix that already exists, so a changed m1 would not be rebuilt
  // by it.
  project_.GetVariable("m1")->GetMatrix()->data()[0] = 1;
}

// A group takes the book itself, not a copy: b1 can still be found under its own name, but its
// parent is now g. That link is what makes a second group refuse the same book.
TEST_F(TableMakingTest, MakeGroupAddsTheBooksThemselves) {
  ASSERT_TRUE(RunProgram("TABLE3D b1, b2; TABLE4D g; MAKE b1 = m1; MAKE b2 = m2; MAKE g = b1 AND b2 (ITEMNAME = \"two\");"))
      << error_;
  const C4DTable* g = OwnTable<C4DTable>("g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Names(g->m_aItems[3]), (std::vector<std::string>{"b1", "two"}));
  EXPECT_EQ(OwnTable<C3DTable>("b1")->m_pParentVariable, env_->m_pHouse->GetVariable("g"));
}

struct ErrorCase {
  const char* program;
  const char* message;
};

TEST_F(TableMakingTest, MakeGroupRefusesBooksItCannotTake) {
  CVariable* projectBook = project_.DeclareVariable("pb", tok::C3DTABLE_NAME);
  // The project book gets a sheet so that it is refused for its owner and not for being empty,
  // which is the third case.
  AddMatrixSheetToC3DTable(&project_, projectBook, project_.GetVariable("m1")->GetMatrix(), "S1");
  const std::vector<ErrorCase> cases = {
      {"TABLE3D b1; TABLE4D g, h; MAKE b1 = m1; MAKE g = b1; MAKE h = b1;",
       "Can not add c3dtable b1 since it belongs to another c4dtable g"},
      {"TABLE4D g; MAKE g = pb;", "Can not add c3dtable pb since it belongs to project data"},
      {"TABLE3D e; TABLE4D g; MAKE g = e;", "c3dtable e has no data"},
  };
  for (const ErrorCase& c : cases) {
    // pb was declared before this call and has to survive it for the second case.
    SetUp();
    EXPECT_EQ(RunError(c.program), c.message) << c.program;
  }
}

struct MatrixCase {
  const char* program;
  std::vector<double> values;
  // The values are a flat list, so eight numbers alone would not tell 4 x 2 from 2 x 4.
  int rows;
};

// Angle brackets turn a sheet expression into a matrix. In the last case b[2] - b[1] is 3 - 1 and
// 4 - 2, which gives 2 and 2.
TEST_F(TableMakingTest, MatricesFromTables) {
  const std::vector<MatrixCase> cases = {
      {"TABLE3D b; MAKE b = m; x = <b[1]>;", {1, 2, 3, 4, 5, 6, 7, 8}, 4},
      {"TABLE3D b; MAKE b = m; x = <b[1] * 2>;", {2, 4, 6, 8, 10, 12, 14, 16}, 4},
      {"TABLE3D b; MAKE b = m1 AND m2; x = <b[2] - b[1]>;", {2, 2}, 2},
  };
  for (const MatrixCase& c : cases) {
    SetUp();
    ASSERT_TRUE(RunProgram(c.program)) << c.program << ": " << error_;
    EXPECT_EQ(MatrixValues("x"), c.values) << c.program;
    CVariable* x = env_->m_pHouse->GetVariable("x");
    ASSERT_TRUE(x && x->GetMatrix()) << c.program;
    EXPECT_EQ(x->GetMatrix()->rows(), c.rows) << c.program;
  }
}

// The cleaned text loses its braces, spaces and $, and a bracketed period is written as 1990/2000
// with the comma before it gone.
TEST_F(TableMakingTest, RowNamesOfTableMaking) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{Sum($), 2}", "Sum(),2"},
      {"{ GRate(X, [1990 To 2000]) }", "GRate(X1990/2000)"},
      {"{Tax, a}", "/ax,a"},
  };
  for (const auto& [text, cleaned] : cases) EXPECT_EQ(CleanTableMakingText(text), cleaned) << text;
}

}  // namespace

namespace {

TEST_F(TableMakingTest, TableMakingComputesItemsPerColumn) {
  ASSERT_TRUE(RunProgram("x = {m, {Sum($), 2}};")) << error_;
  CVariable* x = env_->m_pHouse->GetVariable("x");
  ASSERT_TRUE(x && x->GetMatrix());
  const Matrix& r = *x->GetMatrix();
  EXPECT_EQ(r.rows(), 2);
  EXPECT_EQ(r.cols(), 2);
  // The second item is the same number in every column.
  EXPECT_EQ(MatrixValues("x")[1], 2);
  // Index 3 is row 2 of column 2, since values lie column by column and each column has two rows.
  EXPECT_EQ(MatrixValues("x")[3], 2);
  EXPECT_EQ(r.labels()->m_RowNames, (CStringArray{"Sum()", "2"}));
  EXPECT_EQ(r.labels()->m_TimePeriod.frequency, 0);
  EXPECT_EQ(RunError("PRINT $;"), "$ can only be used in table-making.");

  SetUp();
  // With the item list in front the result is turned round: the items become the columns, and each
  // column of m gives one row. Indexes 2 and 3 are therefore the whole second column.
  ASSERT_TRUE(RunProgram("x = {{Sum($), 2}, m};")) << error_;
  const Matrix& t = *env_->m_pHouse->GetVariable("x")->GetMatrix();
  EXPECT_EQ(t.rows(), 2);
  EXPECT_EQ(MatrixValues("x")[2], 2);
  EXPECT_EQ(MatrixValues("x")[3], 2);
  EXPECT_EQ(t.labels()->m_ColumnTexts, (CStringArray{"Sum()", "2"}));
}

}  // namespace

namespace {

TEST_F(TableMakingTest, ColumnAndRowTextsOfAMatrix) {
  ASSERT_TRUE(RunProgram("x = m1, m2; LET COLITEMNAME OF x = {\"first\", \"second\"};"
                         "LET ROWITEMNAME OF x = {\"r1\", \"r2\"};"))
      << error_;
  const Matrix& x = *env_->m_pHouse->GetVariable("x")->GetMatrix();
  // Texts set through LET are stored with a closing newline, unlike the table-making labels above.
  EXPECT_EQ(x.labels()->m_ColumnTexts, (CStringArray{"first\n", "second\n"}));
  EXPECT_EQ(x.labels()->m_RowNames, (CStringArray{"r1\n", "r2\n"}));
  EXPECT_EQ(x.labels()->m_TimePeriod.frequency, 0);
}

}  // namespace
