// Tables in workbooks: references read into sheets, books and groups, and
// the table writer's blocks read back identical.
#include <gtest/gtest.h>

#include "datafile/workbook/WorkbookWriters.h"
#include "matrix/TokenCodes.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/Table4D.h"
#include "matrix/TableSupport.h"
#include "tests/datafile/workbook_fixture.h"

namespace {

using V = std::vector<double>;

// Tests put cells into books of store_, read them with Load into house_, and check the variables
// that come out. The writer tests save those variables to a second book and compare it with the
// first cell by cell, or read it into another house.
class WorkbookTablesTest : public WorkbookFixture {
 protected:
  // Gives null for an unknown name and also for a variable of another kind, so one ASSERT_NE on
  // the result covers both. The kind has to be tested before the value is taken as a C2DTable.
  C2DTable* Sheet(const std::string& name) {
    CVariable* v = house_.GetVariable(name);
    return v && v->m_nKind == tok::C2DTABLE_NAME ? v->GetValueAs<C2DTable>() : nullptr;
  }
  // Every cell of a sheet of two books is equal.
  static void ExpectSameCells(const WorkbookSheet& a, const WorkbookSheet& b) {
    // The loop below walks only the cells of a, so a cell that b has in excess shows up in this
    // count alone.
    EXPECT_EQ(a.Cells().size(), b.Cells().size());
    for (const auto& [key, cell] : a.Cells()) {
      const WorkbookCell& other = b.Cell(WorkbookSheet::RowOf(key), WorkbookSheet::ColumnOf(key));
      // POS takes the column first and the row second, the other way round from Cell.
      EXPECT_EQ(other.kind, cell.kind) << POS(WorkbookSheet::ColumnOf(key), WorkbookSheet::RowOf(key));
      EXPECT_EQ(other.text, cell.text);
      EXPECT_EQ(other.number, cell.number);
    }
  }
  // A name the house does not know goes into the list as a null pointer; nothing is dropped, so
  // the positions stay those of the names.
  std::vector<CVariable*> Variables(std::initializer_list<const char*> names) {
    std::vector<CVariable*> list;
    for (const char* name : names) list.push_back(house_.GetVariable(name));
    return list;
  }
};

// The range counts from 1 and starts at the row under the reference: R1 is the row of titles, so
// R2C2 is the cell with 1 and R4C3 the cell with 6. The leading quote marks a text cell and is not
// part of the text read.
const Grid kFreeTable = {{"'Table#Sheet1#Row.Column#R2C2-R4C3;"},
                         {"'note", "'c1", "'c2"},
                         {"'r1", "1", "2"},
                         {"'r2", "3", "4"},
                         {"'r3", "5", "6"}};

TEST_F(WorkbookTablesTest, FreeTableReadAndWrittenBack) {
  Fill(Book("t.xls").sheets[0], kFreeTable);
  ASSERT_EQ(Load("t.xls"), 1);
  C2DTable* table = Sheet("Sheet1");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_strNote, "note");
  // Each title ends in a newline. Index 0 holds the column titles and index 1 the row titles, the
  // reverse of the order in "Row.Column".
  EXPECT_EQ(table->m_aItems[0], (std::vector<std::string>{"c1\n", "c2\n"}));
  EXPECT_EQ(table->m_aItems[1], (std::vector<std::string>{"r1\n", "r2\n", "r3\n"}));
  // Values come column by column: 1, 3, 5 under c1, then 2, 4, 6 under c2.
  EXPECT_EQ(Values(table->m_pMatrix), (V{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(table->m_pMatrix->labels()->m_bTableFlag, 0);
  // The source row is the row of the reference itself, counted from 0.
  EXPECT_EQ(house_.GetVariable("Sheet1")->m_Source.m_iRow, 0);

  ASSERT_EQ(SaveExcelDataFile("out.xls", Variables({"Sheet1"}), 0, 1), 1);
  ExpectSameCells(store_.books["out.xls"].sheets[0], store_.books["t.xls"].sheets[0]);
}

TEST_F(WorkbookTablesTest, TextRightOfTheReferenceStartsTheTableOnItsRow) {
  // With titles beside the reference, R1 of the range is the reference's own row. R2C2 is then the
  // cell with 1, directly below c1, and R3C3 the cell with 4.
  Fill(Book("t.xls").sheets[0], {{"'Table#T#Row.Column#R2C2-R3C3;", "'c1", "'c2"}, {"'r1", "1", "2"}, {"'r2", "3", "4"}});
  ASSERT_EQ(Load("t.xls"), 1);
  C2DTable* table = Sheet("T");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(Values(table->m_pMatrix), (V{1, 3, 2, 4}));
  EXPECT_EQ(table->m_aItems[0][0], "c1\n");
}

TEST_F(WorkbookTablesTest, TwoReferencesInOneColumn) {
  Grid grid = kFreeTable;
  Grid second = kFreeTable;
  // The same range serves both blocks because each is counted from its own reference. The first
  // block takes rows 0 to 4, which puts this reference on row 5.
  second[0][0] = "'Table#Other#Row.Column#R2C2-R4C3;";
  grid.insert(grid.end(), second.begin(), second.end());
  Fill(Book("t.xls").sheets[0], grid);
  ASSERT_EQ(Load("t.xls"), 1);
  ASSERT_NE(Sheet("Sheet1"), nullptr);
  ASSERT_NE(Sheet("Other"), nullptr);
  EXPECT_EQ(house_.GetVariable("Other")->m_Source.m_iRow, 5);
}

TEST_F(WorkbookTablesTest, StackedSheetsMakeOneBookAndWriteBackBothWays) {
  Grid grid;
  for (int k = 1; k <= 3; ++k) {
    grid.push_back({"'Table#Book.S" + std::to_string(k) + "#Sheet.Row.Column#R2C2-R2C3;"});
    grid.push_back({"", "'a", "'b"});
    grid.push_back({"'x", std::to_string(k), std::to_string(10 * k)});
    // The marker stands between blocks only, so the last one has none. The stacked save below must
    // produce the same markers, as its cells are compared with this grid.
    if (k < 3) grid.push_back({"'more_data"});
  }
  Fill(Book("b.xls").sheets[0], grid);
  ASSERT_EQ(Load("b.xls"), 1);
  CVariable* book = house_.GetVariable("Book");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->m_nKind, tok::C3DTABLE_NAME);
  C3DTable* table = book->GetValueAs<C3DTable>();
  // No reference describes the book itself: it is put together from the sheet names after the dot,
  // and they become the titles of its third axis in reading order.
  EXPECT_EQ(table->m_aItems[2], (std::vector<std::string>{"S1\n", "S2\n", "S3\n"}));
  for (int k = 1; k <= 3; ++k) {
    // The references spell the book "Book", and the lookup in capitals must find its sheets too.
    C2DTable* sheet = Sheet("BOOK.S" + std::to_string(k));
    ASSERT_NE(sheet, nullptr) << k;
    EXPECT_EQ(Values(sheet->m_pMatrix), (V{double(k), 10.0 * k}));
  }
  // A last argument of 0 stacks the sheets of the book in one worksheet, as in the book that was
  // read.
  ASSERT_EQ(SaveExcelDataFile("stacked.xls", Variables({"Book"}), 0, 0), 1);
  ExpectSameCells(store_.books["stacked.xls"].sheets[0], store_.books["b.xls"].sheets[0]);

  // A last argument of 1 gives each table a worksheet of its own, so the reference to S3 moves to
  // the top of the third one.
  ASSERT_EQ(SaveExcelDataFile("separate.xls", Variables({"Book"}), 0, 1), 1);
  ASSERT_EQ(store_.books["separate.xls"].sheets.size(), 3u);
  EXPECT_EQ(store_.books["separate.xls"].sheets[2].Cell(0, 0).text, "Table#Book.S3#Sheet.Row.Column#R2C2-R2C3;");
  // A new house is needed here: house_ still holds the tables of the first read, which would hide
  // a failed one.
  CSymbolHouse again;
  WorkbookSameNameFlags flags;
  ASSERT_EQ(LoadExcelDataFile(again, "separate.xls", flags), 1);
  ASSERT_NE(again.GetVariable("BOOK.S3"), nullptr);
  EXPECT_EQ(Values(again.GetVariable("BOOK.S3")->GetValueAs<C2DTable>()->m_pMatrix), (V{3, 30}));
}

TEST_F(WorkbookTablesTest, GroupBookSheetAndEmptySheetsBetweenEntries) {
  WorkbookBook& book = Book("g.xls", 3);
  Fill(book.sheets[0], {{"'Table#G.B1.S#Book.Sheet.Row.Column#R2C2-R2C2;"}, {"", "'a"}, {"'x", "1"}});
  // Worksheet 1 stays empty on purpose. The reader has to go on past it, or the group would end up
  // without B2.
  Fill(book.sheets[2], {{"'Table#G.B2.S#Book.Sheet.Row.Column#R2C2-R2C2;"}, {"", "'a"}, {"'x", "2"}});
  ASSERT_EQ(Load("g.xls"), 1);
  CVariable* group = house_.GetVariable("G");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->m_nKind, tok::C4DTABLE_NAME);
  ASSERT_NE(house_.GetVariable("G.B1"), nullptr);
  ASSERT_NE(house_.GetVariable("G.B2"), nullptr);
  ASSERT_NE(Sheet("G.B2.S"), nullptr);
  EXPECT_EQ(Values(Sheet("G.B2.S")->m_pMatrix), (V{2}));
  // The fourth axis lists the books of the group, here B1 and B2.
  EXPECT_EQ(group->GetValueAs<C4DTable>()->m_aItems[3].size(), 2u);
}

// A book new to a group the house already holds joins that group with one
// owner: its own variable when the group is registered in the house, the
// group's table map when not. Freeing the house frees it once.
TEST_F(WorkbookTablesTest, ABookJoiningAGroupOfTheHouseHasOneOwner) {
  Fill(Book("join.xls").sheets[0], {{"'Table#G.B.S#Book.Sheet.Row.Column#R2C2-R2C2;"}, {"", "'a"}, {"'x", "7"}});
  for (const bool registered : {true, false}) {
    // The house lives for one pass only, so a table with two owners would be freed twice at the
    // end of that pass, while the test still runs.
    CSymbolHouse house;
    auto* group = new C4DTable(nullptr);
    group->m_strName = "G";
    CVariable* variable = house.CreateVariable("G", tok::C4DTABLE_NAME);
    SetTableVariableValue(variable, group);
    if (registered) group->RegisterInSymbolHouse(&house, variable);
    WorkbookSameNameFlags flags;
    ASSERT_EQ(LoadExcelDataFile(house, "join.xls", flags), 1) << registered;
    C3DTable* book = group->FindBook(TableChildKey("B"));
    ASSERT_NE(book, nullptr) << registered;
    CVariable* bookVariable = house.GetVariable("G.B");
    ASSERT_NE(bookVariable, nullptr) << registered;
    EXPECT_EQ(bookVariable->GetValueAs<C3DTable>(), book) << registered;
    // The sheet S may sit in either map but not in both, which would make the sum 2.
    ASSERT_EQ(book->m_mapChildTables.size() + book->m_mapChildVariables.size(), 1u) << registered;
  }
}

TEST_F(WorkbookTablesTest, KeywordReferenceAtAGivenCell) {
  WorkbookBook& book = Book("k.xls");
  // The block starts at row 2, column 1, counted from 0, and Load below gets the same position.
  Fill(book.sheets[0], {{"'kept", "'c1", "'c2"}, {"'r1", "1", "2"}, {"'r2", "3", "4"}, {"'r3", "5", "6"}}, 2, 1);
  // This form of reference counts from the corner of the worksheet, not from the block: r4c3 is
  // row 3, column 2 from 0, the cell with 1, and r6c4 the cell with 6. The blanks around "Sales"
  // must not become part of the name.
  ASSERT_EQ(Load("k.xls", 0, 2, 1, "Table thissheet= Sales ; colname=Region; data r4c3:r6c4"), 1);
  C2DTable* sales = Sheet("Sales");
  ASSERT_NE(sales, nullptr);
  EXPECT_EQ(Values(sales->m_pMatrix), (V{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(sales->m_aItems[0], (std::vector<std::string>{"c1\n", "c2\n"}));
  EXPECT_EQ(sales->m_aItems[1], (std::vector<std::string>{"r1\n", "r2\n", "r3\n"}));
  EXPECT_EQ(sales->m_strNote, "kept");
  EXPECT_EQ(sales->m_strAxisNames[0], "Region");
}

TEST_F(WorkbookTablesTest, TableWithoutReferenceText) {
  // Without a reference the text in the corner names the table, so it is not kept as a note as
  // well.
  Fill(Book("n.xls").sheets[0], {{"'Prices", "'p", "'q"}, {"'a", "1", "2"}, {"'b", "3", "4"}});
  ASSERT_EQ(Load("n.xls"), 1);
  C2DTable* prices = Sheet("Prices");
  ASSERT_NE(prices, nullptr);
  EXPECT_EQ(Values(prices->m_pMatrix), (V{1, 3, 2, 4}));
  EXPECT_EQ(prices->m_strNote, "");
}

TEST_F(WorkbookTablesTest, BadTablesAreErrors) {
  Grid text = kFreeTable;
  // Row 3, column 2 of the grid is the cell with 4, inside the data range, where text is an error.
  text[3][2] = "'4a";
  Fill(Book("x.xls").sheets[0], text);
  EXPECT_EQ(Load("x.xls"), 0);
  // A failed read must not leave a half-filled table in the house.
  EXPECT_EQ(Sheet("Sheet1"), nullptr);
  // This range starts at column 5 and ends at column 3.
  Fill(Book("y.xls").sheets[0], {{"'Table#T#Row.Column#R2C5-R4C3;"}, {"'n"}});
  EXPECT_EQ(Load("y.xls"), 0);
  Fill(Book("z.xls").sheets[0], {{"'Table#T#Row.Column#no range"}, {"'n"}});
  EXPECT_EQ(Load("z.xls"), 0);
}

TEST_F(WorkbookTablesTest, EntriesStartOnSheetsOfTheirOwn) {
  Fill(Book("t.xls").sheets[0], kFreeTable);
  Grid other = kFreeTable;
  other[0][0] = "'Table#Other#Row.Column#R2C2-R4C3;";
  WorkbookBook& second = Book("o.xls");
  Fill(second.sheets[0], other);
  ASSERT_EQ(Load("t.xls"), 1);
  ASSERT_EQ(Load("o.xls"), 1);
  CVariable nothing;
  std::vector<CVariable*> list = Variables({"Sheet1"});
  list.push_back(&nothing);  // an entry without value keeps its sheet empty
  list.push_back(house_.GetVariable("Other"));
  // The entries start at worksheet 1 and take one each: Sheet1 on 1, the entry without value on 2,
  // Other on 3. With the unused worksheet 0 that makes four.
  ASSERT_EQ(SaveExcelDataFile("two.xls", list, 1, 1), 1);
  WorkbookBook& out = store_.books["two.xls"];
  ASSERT_EQ(out.sheets.size(), 4u);
  EXPECT_TRUE(out.sheets[2].Cells().empty());
  CSymbolHouse again;
  WorkbookSameNameFlags flags;
  // Worksheets 0 and 2 are empty, so finding both tables also shows that the reader does not stop
  // at either.
  ASSERT_EQ(LoadExcelDataFile(again, "two.xls", flags), 1);
  EXPECT_NE(again.GetVariable("Sheet1"), nullptr);
  EXPECT_NE(again.GetVariable("Other"), nullptr);
}

}  // namespace
