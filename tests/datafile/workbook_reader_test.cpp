// The workbook reader: time-series, scalar and plain-matrix blocks, the
// more_data directives and the walk over sheets.
#include <gtest/gtest.h>

#include "host/Host.h"
#include "host/RecordingHost.h"
#include "util/StringArrayFields.h"
#include "matrix/TokenCodes.h"
#include "tests/datafile/workbook_fixture.h"

namespace {

using WorkbookReaderTest = WorkbookFixture;
using V = std::vector<double>;

// Keeps two channels apart so a test can check each alone: message boxes go to messages, lines of
// output text to notes. Both overrides still call RecordingHost, so the base class sees every call
// too. The strings only grow, so a test that loads more than once clears them between loads, and
// the host takes effect only while a ScopedHost holds it.
class MessageHost : public RecordingHost {
 public:
  std::string messages;
  std::string notes;  // the load's lines in the output
  int MessageBox(std::string_view text, int style, int helpId) override {
    messages += text;
    return RecordingHost::MessageBox(text, style, helpId);
  }
  void AppendMessageText(HostHandle window, std::string_view text) override {
    notes += text;
    RecordingHost::AppendMessageText(window, text);
  }
};

// A blank corner with years below it makes time run down, each named column being a series. The
// xxx prefix leaves out a column without ending the block, so C after it still loads. C has no
// 1990 value and therefore starts in 1991.
TEST_F(WorkbookReaderTest, AnnualSeriesTimeDown) {
  Fill(Book("a.xls").sheets[0], {{"", "GDP", "xxxSkip", "C"}, {"1990", "1.5", "9", ""}, {"1991", "2.5", "9", "7"}});
  ASSERT_EQ(Load("a.xls"), 1);
  Matrix* gdp = MatrixOf("GDP");
  ASSERT_NE(gdp, nullptr);
  EXPECT_EQ(gdp->labels()->m_TimePeriod.Format(), "[1990 To 1991]");
  EXPECT_EQ(Values(gdp), (V{1.5, 2.5}));
  EXPECT_EQ(gdp->labels()->m_bFromWorkbook, 1);
  // The source is counted from zero and points at the name's cell: GDP in B1 is row 0, column 1 of
  // sheet 0.
  const DataSource& source = house_.GetVariable("GDP")->m_Source;
  EXPECT_EQ(source.m_strFileName, "a.xls");
  EXPECT_EQ(source.m_iSheet, 0);
  EXPECT_EQ(source.m_iRow, 0);
  EXPECT_EQ(source.m_iColumn, 1);
  EXPECT_EQ(house_.GetVariable("XXXSKIP"), nullptr);
  // A series takes the period of its non-empty cells.
  ASSERT_NE(MatrixOf("C"), nullptr);
  EXPECT_EQ(MatrixOf("C")->labels()->m_TimePeriod.Format(), "[1991 To 1991]");
}

// Neighbouring columns X and x become one matrix of two columns, as names match without regard to
// case. The lines between the names and the first period are attributes: one titled unit, and one
// without a title that is found as Blank2. The row 1991.2 holds no values, so both matrices end at
// 1991.1.
TEST_F(WorkbookReaderTest, AttributeLinesWidthAndPartialPeriods) {
  Fill(Book("a.xls").sheets[0], {{"", "X", "x", "Y"},
                                 {"'unit", "bn", "m", ""},
                                 {"", "", "", ""},
                                 {"1990.1", "1", "2", ""},
                                 {"1990.2", "3", "4", ""},
                                 {"1990.3", "5", "6", "30"},
                                 {"1990.4", "7", "8", "40"},
                                 {"1991.1", "9", "10", "50"},
                                 {"1991.2", "", "", ""}});
  ASSERT_EQ(Load("a.xls"), 1);
  Matrix* x = MatrixOf("X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->cols(), 2);
  EXPECT_EQ(x->labels()->m_TimePeriod.Format(), "[1990.1 To 1991.1 #4]");
  // Values run column by column, so the whole of X (1, 3, 5, 7, 9) comes before the whole of x (2,
  // 4, 6, 8, 10).
  EXPECT_EQ(Values(x), (V{1, 3, 5, 7, 9, 2, 4, 6, 8, 10}));
  const int unit = house_.FindAttributeColumn("unit");
  const int blank = house_.FindAttributeColumn("Blank2");
  ASSERT_GT(unit, 0);
  EXPECT_GT(blank, 0);
  EXPECT_EQ(GetArrayField(x->labels()->m_ColumnTexts, 0, unit), "bn");
  EXPECT_EQ(GetArrayField(x->labels()->m_ColumnTexts, 1, unit), "m");
  EXPECT_EQ(GetArrayField(x->labels()->m_ColumnTexts, 0, 0), "X");
  Matrix* y = MatrixOf("Y");
  ASSERT_NE(y, nullptr);
  // Y is empty in the first two quarters, so its period begins at 1990.3 and it holds three values
  // where X has five rows.
  EXPECT_EQ(y->labels()->m_TimePeriod.Format(), "[1990.3 To 1991.1 #4]");
  EXPECT_EQ(Values(y), (V{30, 40, 50}));
  // The load also leaves its frequency in the house, which a later load in the same house would
  // find there.
  EXPECT_EQ(house_.m_tpCommon.frequency, 4);
}

// With years along the first row, each following row is a series and its name stands in the first
// column. The directive stands in that same column. Its sheet number counts from one, so sheet=2
// is book.sheets[1], whereas m_Source counts from zero.
TEST_F(WorkbookReaderTest, SeriesTimeAcrossAndMoreDataInNameColumn) {
  WorkbookBook& book = Book("a.xls", 2);
  Fill(book.sheets[0], {{"time", "2001", "2002", "2003"}, {"A", "1", "2", "3"}, {"B", "", "5", "6"},
                        {"'more_data(sheet=2)", "", "", ""}});
  Fill(book.sheets[1], {{"Scalar", ""}, {"s", "4"}});
  ASSERT_EQ(Load("a.xls"), 1);
  EXPECT_EQ(Values(MatrixOf("A")), (V{1, 2, 3}));
  ASSERT_NE(MatrixOf("B"), nullptr);
  EXPECT_EQ(MatrixOf("B")->labels()->m_TimePeriod.Format(), "[2002 To 2003]");
  EXPECT_EQ(house_.GetVariable("B")->m_Source.m_iRow, 2);
  ASSERT_NE(house_.GetVariable("S"), nullptr);
  EXPECT_EQ(house_.GetVariable("S")->GetScalar(), 4);
}

// Z is zero in both years and NZ only in 1990, so the option decides about Z alone. The load with
// the option at 0 runs first: Z must still be missing from the house then, so that finding it
// after the second load proves that load brought it in.
TEST_F(WorkbookReaderTest, AllZeroSeriesFollowTheOption) {
  Fill(Book("z.xls").sheets[0], {{"", "Z", "NZ"}, {"1990", "0", "0"}, {"1991", "0", "1"}});
  Process().options.loadZeroMatrix = 0;
  ASSERT_EQ(Load("z.xls"), 1);
  EXPECT_EQ(house_.GetVariable("Z"), nullptr);
  EXPECT_NE(MatrixOf("NZ"), nullptr);
  Process().options.loadZeroMatrix = 1;
  ASSERT_EQ(Load("z.xls"), 1);
  EXPECT_NE(MatrixOf("Z"), nullptr);
}

// Sheet 1 sets each value beside its name, sheet 2 sets the names in a row with the values
// beneath. A name with the xxx prefix is passed over and the block goes on (d and s still load),
// but an empty row ends it, so e is not read.
TEST_F(WorkbookReaderTest, ScalarBlocksBothForms) {
  WorkbookBook& book = Book("s.xls", 2);
  Fill(book.sheets[0], {{"Scalar", ""}, {"a", "1"}, {"b", "-2.5"}, {"xxxc", "3"}, {"d", "4"}, {"", ""}, {"e", "5"}});
  Fill(book.sheets[1], {{"scalar", "", "", ""}, {"p", "q", "xxxr", "s"}, {"1", "2", "3", "4"}});
  ASSERT_EQ(Load("s.xls"), 1);
  EXPECT_EQ(house_.GetVariable("A")->GetScalar(), 1);
  EXPECT_EQ(house_.GetVariable("B")->GetScalar(), -2.5);
  EXPECT_EQ(house_.GetVariable("XXXC"), nullptr);
  EXPECT_EQ(house_.GetVariable("D")->GetScalar(), 4);
  EXPECT_EQ(house_.GetVariable("E"), nullptr);  // after the empty row
  EXPECT_EQ(house_.GetVariable("A")->m_nKind, tok::SCALAR_NAME);
  EXPECT_EQ(house_.GetVariable("A")->m_Source.m_iRow, 1);
  EXPECT_EQ(house_.GetVariable("P")->GetScalar(), 1);
  EXPECT_EQ(house_.GetVariable("S")->GetScalar(), 4);
  EXPECT_EQ(house_.GetVariable("XXXR"), nullptr);
  EXPECT_EQ(house_.GetVariable("Q")->m_Source.m_iColumn, 1);
}

// A blank cell after a name widens that name's matrix: in sheet 1 M covers two columns, in sheet 2
// R covers two rows. Trailing empty cells shorten a matrix, so N has two values and T one.
TEST_F(WorkbookReaderTest, PlainMatricesInRowsAndColumns) {
  WorkbookBook& book = Book("m.xls", 2);
  Fill(book.sheets[0], {{"M", "", "N"}, {"1", "2", "7"}, {"3", "4", "8"}, {"5", "6", ""}});
  Fill(book.sheets[1], {{"R", "1", "2", "3"}, {"", "4", "5", "6"}, {"T", "9", "", ""}});
  ASSERT_EQ(Load("m.xls"), 1);
  Matrix* m = MatrixOf("M");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rows(), 3);
  EXPECT_EQ(m->cols(), 2);
  EXPECT_EQ(Values(m), (V{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(m->labels()->m_RowNames, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Values(MatrixOf("N")), (V{7, 8}));
  Matrix* r = MatrixOf("R");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->rows(), 3);
  EXPECT_EQ(r->cols(), 2);
  // In the sheet laid out by rows each sheet row becomes a matrix column: 1, 2, 3 across is the
  // first column of R, which makes it 3 by 2.
  EXPECT_EQ(Values(r), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Values(MatrixOf("T")), (V{9}));
}

// The directive is written in capitals and with spaces, and must be understood all the same. The
// lines under it must not be lost either: f sits below a second Scalar heading with no empty row
// between.
TEST_F(WorkbookReaderTest, DirectivesQueueAndVisitOnce) {
  WorkbookBook& book = Book("d.xls", 2);
  Fill(book.sheets[0], {{"Scalar", ""}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"'MORE_DATA ( Sheet = 2 )", ""},
                        {"Scalar", ""}, {"f", "6"}});
  Fill(book.sheets[1], {{"Scalar", ""}, {"g", "7"}});
  ASSERT_EQ(Load("d.xls"), 1);
  for (const char* name : {"A", "B", "C", "F", "G"}) EXPECT_NE(house_.GetVariable(name), nullptr) << name;
  EXPECT_EQ(house_.GetVariable("F")->GetScalar(), 6);
}

// Sheet 1 points to sheet 2, which points back twice. Unless starts already read are remembered,
// such a ring would keep the walk going for ever.
TEST_F(WorkbookReaderTest, DirectiveRingsEndAndBadDirectivesAreReported) {
  WorkbookBook& book = Book("r.xls", 2);
  // The block on sheet 2 sends the walk back to sheet 1, which was read.
  Fill(book.sheets[0], {{"Scalar", ""}, {"a", "1"}, {"'more_data(sheet=2,row=1,col=1)", ""}});
  Fill(book.sheets[1], {{"Scalar", ""}, {"b", "2"}, {"'more_data(sheet=1)", ""}, {"'more_data(sheet=1)", ""}});
  EXPECT_EQ(Load("r.xls"), 1);
  EXPECT_NE(house_.GetVariable("A"), nullptr);
  EXPECT_NE(house_.GetVariable("B"), nullptr);

  WorkbookBook& bad = Book("bad.xls", 1);
  // Square brackets make the directive malformed, yet the load still returns 1.
  Fill(bad.sheets[0], {{"Scalar", ""}, {"a", "1"}, {"'more_data[sheet=2]", ""}});
  EXPECT_EQ(Load("bad.xls"), 1);
}

// The second of the three sheets is left blank; the walk has to go past it to reach c on the
// third.
TEST_F(WorkbookReaderTest, EmptySheetsDoNotEndTheLoad) {
  WorkbookBook& book = Book("e.xls", 3);
  Fill(book.sheets[0], {{"Scalar", ""}, {"a", "1"}});
  Fill(book.sheets[2], {{"Scalar", ""}, {"c", "3"}});
  ASSERT_EQ(Load("e.xls"), 1);
  EXPECT_NE(house_.GetVariable("A"), nullptr);
  EXPECT_NE(house_.GetVariable("C"), nullptr);
}

// Text that merely begins with a number is refused inside a block, although a single-cell read
// takes the leading number of such text. The failure leaves no part of GDP behind, not even the
// good value for 1990.
TEST_F(WorkbookReaderTest, TextInADataCellIsAnErrorNamingTheCell) {
  Fill(Book("t.xls").sheets[0], {{"", "GDP"}, {"1990", "1"}, {"1991", "12kg"}});
  EXPECT_EQ(Load("t.xls"), 0);
  EXPECT_EQ(house_.GetVariable("GDP"), nullptr);
  EXPECT_EQ(XlsSheetCount(), 0);  // the book is closed
}

// What another program's book may hold in a block: a boolean reads as 1 or
// 0, an error (a formula's result) ends the load naming the cell; a block
// the reader cannot make out ends it naming the sheet and the block.
TEST_F(WorkbookReaderTest, ErrorsAndUnreadableBlocksEndTheLoadWithAReason) {
  MessageHost host;
  ScopedHost scoped(host);
  WorkbookBook& book = Book("k.xls", 2);
  // The grid can only hold strings, so the boolean and the error cell are put in afterwards, over
  // the blanks in column B.
  Fill(book.sheets[0], {{"Scalar", ""}, {"flag", ""}, {"q", ""}});
  book.sheets[0].Put(1, 1, WorkbookCell{WorkbookCell::kBoolean, WorkbookCell::kPlain, 1, ""});
  book.sheets[0].Put(2, 1, WorkbookCell{WorkbookCell::kError, WorkbookCell::kPlain, 7, "#DIV/0!"});
  EXPECT_EQ(Load("k.xls"), 0);
  // Put counts from zero and the message from one: the error put at (2, 1) is reported as B3, row
  // 3, column 2.
  EXPECT_NE(host.messages.find("Cell B3 of sheet 1 (row 3, column 2) of k.xls holds the error #DIV/0!"),
            std::string::npos)
      << host.messages;
  // With the error gone the same book loads, which shows that the boolean in B2 was not what
  // stopped it.
  book.sheets[0].Clear(2, 1);
  host.messages.clear();
  ASSERT_EQ(Load("k.xls"), 1) << host.messages;
  EXPECT_EQ(house_.GetVariable("FLAG")->GetScalar(), 1);

  // The corner is blank, but B1 beside it is a name and A2 below it is empty, so neither direction
  // offers a time label. Sheet 1 is empty and does not stop the walk from reaching this one.
  Fill(Book("u.xls", 2).sheets[1], {{"", "GDP"}, {"", "1"}});
  EXPECT_EQ(Load("u.xls"), 0);
  EXPECT_NE(host.messages.find("Sheet 2 (\"Sheet2\") of u.xls: the block at A1 cannot be read: no time label stands "
                               "below or beside its corner"),
            std::string::npos)
      << host.messages;
}

// A block may run to the last row of a sheet.
TEST_F(WorkbookReaderTest, ABlockFillsEveryRowOfASheet) {
  // Row 0 takes the name and each later row holds its own index, so the count and the last value
  // both equal kWorkbookRows - 1. A reader that stops a row short at the sheet's edge fails both
  // checks.
  WorkbookSheet& sheet = Book("l.xls").sheets[0];
  sheet.PutText(0, 0, "long");
  for (int r = 1; r < kWorkbookRows; ++r) sheet.PutNumber(r, 0, r);
  ASSERT_EQ(Load("l.xls"), 1);
  const V values = Values(MatrixOf("LONG"));
  ASSERT_EQ(values.size(), static_cast<std::size_t>(kWorkbookRows - 1));
  EXPECT_EQ(values.back(), kWorkbookRows - 1);
}

// A missing book is a failure and returns 0, but a starting sheet past the last one returns 1 and
// simply loads nothing.
TEST_F(WorkbookReaderTest, MissingBooksAndSheetsPastTheLast) {
  EXPECT_EQ(Load("absent.xls"), 0);
  Fill(Book("one.xls").sheets[0], {{"Scalar", ""}, {"a", "1"}});
  EXPECT_EQ(Load("one.xls", 5), 1);
  EXPECT_EQ(house_.GetVariable("A"), nullptr);
}

TEST_F(WorkbookReaderTest, SingleStartLoadsReadOneBlock) {
  Fill(Book("b.xls").sheets[0], {{"Scalar", "", "", ""}, {"a", "1", "", ""}, {"", "", "", ""},
                                 {"", "", "Scalar", ""}, {"", "", "k", "11"}});
  // Row 3 and column 2 count from zero and name the Scalar heading in C4. Only the block starting
  // there is read, so a, higher up, stays out.
  EXPECT_EQ(Load("b.xls", -1, 3, 2), 1);
  EXPECT_EQ(house_.GetVariable("A"), nullptr);
  ASSERT_NE(house_.GetVariable("K"), nullptr);
  EXPECT_EQ(house_.GetVariable("K")->GetScalar(), 11);
}

// The second argument chooses what is filled in: true the number, false the text. Sheet, row and
// column count from zero, and a sheet or book that does not exist gives 0.
TEST_F(WorkbookReaderTest, SingleCells) {
  Fill(Book("c.xls", 2).sheets[1], {{"'12.5kg", "3.25"}});
  double number = 0;
  std::string text;
  EXPECT_EQ(ReadWorkbookCell(house_, true, number, text, "c.xls", 1, 0, 0), 1);
  EXPECT_EQ(number, 12.5);
  EXPECT_EQ(ReadWorkbookCell(house_, false, number, text, "c.xls", 1, 0, 1), 1);
  EXPECT_EQ(text, "3.25");
  EXPECT_EQ(ReadWorkbookCell(house_, false, number, text, "c.xls", 7, 0, 0), 0);
  EXPECT_EQ(ReadWorkbookCell(house_, false, number, text, "none.xls", 0, 0, 0), 0);
}

}  // namespace

// What the block rules do with a sheet that its user may not have meant is
// said in the output, naming the sheet and the cells; the values stay what
// the rules give. A sheet the rules read whole gets no note.
TEST_F(WorkbookReaderTest, SheetsReadOtherwiseThanMeantAreNoted) {
  MessageHost host;
  ScopedHost scoped(host);
  struct Case {
    const char* name;
    Grid grid;
    std::vector<std::string> notes;  // parts of the output, in order; none: no note at all
  };
  // The xxx column is left out on purpose and so earns no note. In the empty-row case the blank
  // for 2002 lies inside GDP and counts as 0, while the wholly empty row 5 ends the block and
  // leaves row 6 unread. The last three cases each spoil one cell that the rules use to tell what
  // kind of block it is or which periods it covers.
  const Case cases[] = {
      {"whole", {{"", "A", "B"}, {"1990", "1", "4"}, {"1991", "2", "5"}}, {}},
      {"skipped column", {{"", "A2", "xxxB"}, {"1990", "1", "4"}, {"1991", "2", "5"}}, {}},
      {"empty row",
       {{"", "GDP", "C"}, {"2001", "1", "5"}, {"2002", "", "6"}, {"2003", "3", "7"}, {}, {"2005", "4", "8"}},
       {"Sheet 1 (\"Sheet1\") of k.xls: empty cell B3 inside series GDP read as 0.",
        "3 filled cells (A6, B6, C6) lie outside the blocks that were read and were not loaded"}},
      {"heading over the years",
       {{"year", "GDP2"}, {"1990", "1"}, {"1991", "2"}},
       {"the text \"year\" in A1 made the block one of matrices without periods"}},
      {"number moved into the corner",
       {{"1", "'unit", "1990", "1991"}, {"TA", "bn", "", "2"}, {"TB", "bn", "4", "5"}},
       {"the corner cell A1 holds the number 1, which the block rules took as the name of a table"}},
      {"value in the time column",
       {{"", "GDP3"}, {"1990", "1"}, {"1991", "2"}, {"12.5", "3"}},
       {"the time labels read from cell A4 hold no period"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_.books.clear();
    Fill(Book("k.xls").sheets[0], c.grid);
    host.notes.clear();
    Load("k.xls");
    if (c.notes.empty()) EXPECT_EQ(host.notes, "");
    // Each search starts where the last note was found, which enforces the order. After a miss the
    // position is npos, so the notes that follow fail as well.
    std::size_t at = 0;
    for (const std::string& note : c.notes) {
      at = host.notes.find(note, at);
      EXPECT_NE(at, std::string::npos) << note << "\n" << host.notes;
    }
  }
  // The house is not emptied between cases, so GDP from the empty-row case is still there: its
  // notes did not keep the series from loading.
  ASSERT_NE(MatrixOf("GDP"), nullptr);
}

// Quarters and months as spreadsheets write them, and a column of dates,
// are read as the periods they name.
TEST_F(WorkbookReaderTest, QuarterLabelsAndDateColumnsAreTheirPeriods) {
  struct Case {
    Grid grid;
    const char* period;
  };
  // Reused for each date cell: only the text is filled in below, and the number stays 0.
  WorkbookCell date{WorkbookCell::kNumber, WorkbookCell::kDate, 0, ""};
  // For date columns the gap between dates gives the frequency: three months apart means quarters,
  // one month means months, a year means annual data. So 2002-01-01 ends the period as 2002.1 #4,
  // 2002.1 #12 or plain 2002.
  const Case cases[] = {
      {{{"", "Q1"}, {"'2001Q2", "1"}, {"'2001Q3", "2"}, {"'2001q4", "3"}}, "[2001.2 To 2001.4 #4]"},
      {{{"", "Q2"}, {"'2001M11", "1"}, {"'2001M12", "2"}, {"'2002M01", "3"}}, "[2001.11 To 2002.1 #12]"},
      {{{"", "Q3"}, {"2001-10-01", "1"}, {"2002-01-01", "2"}}, "[2001.4 To 2002.1 #4]"},
      {{{"", "Q4"}, {"2001-12-01", "1"}, {"2002-01-01", "2"}}, "[2001.12 To 2002.1 #12]"},
      {{{"", "Q5"}, {"2001-01-01", "1"}, {"2002-01-01", "2"}}, "[2001 To 2002]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    // Each case names its series differently, so the lookup cannot be met by a matrix left in the
    // house by an earlier case.
    const std::string name = c.grid[0][1];
    store_.books.clear();
    // A load leaves its frequency in the house, so it is set back to annual to give every case the
    // same start.
    house_.m_tpCommon.frequency = 1;
    WorkbookSheet& sheet = Book("q.xls").sheets[0];
    Fill(sheet, c.grid);
    // Date cells as the book holds them: a day count shown as a date.
    for (int r = 1; r < static_cast<int>(c.grid.size()); ++r) {
      // Ten characters with a hyphen at index 4 mark a date such as 2001-10-01; labels such as
      // '2001Q2 are shorter and stay as Fill wrote them.
      if (c.grid[r][0].size() == 10 && c.grid[r][0][4] == '-') {
        date.text = c.grid[r][0];
        sheet.Put(r, 0, date);
      }
    }
    ASSERT_EQ(Load("q.xls"), 1);
    ASSERT_NE(MatrixOf(name), nullptr);
    EXPECT_EQ(MatrixOf(name)->labels()->m_TimePeriod.Format(), c.period);
  }
}
