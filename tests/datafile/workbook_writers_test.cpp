// Writers of series, plain matrices and scalars, read back by the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "util/StringArrayFields.h"
#include "datafile/workbook/WorkbookWriters.h"
#include "matrix/TokenCodes.h"
#include "tests/datafile/workbook_fixture.h"

namespace {

using V = std::vector<double>;

// Tests build variables in source_ or a local house, save them through one of the writers and then
// look at the cells in store_ or read the book into another house. Series and Scalar make the
// variables, which stay with the house they were created in.
class WorkbookWritersTest : public WorkbookFixture {
 protected:
  // A matrix variable of the house with the values column by column.
  CVariable* Series(CSymbolHouse& house, const std::string& name, TimePeriod period, int columns, V values) {
    // The number of values must be a multiple of columns: the division rounds down, while the copy
    // below writes every value. Six values in two columns give three rows, with 5, 6, 7 in the
    // first and 8, 9, 10 in the second.
    const int rows = static_cast<int>(values.size()) / columns;
    auto matrix = std::make_unique<Matrix>(rows, columns);
    std::copy(values.begin(), values.end(), matrix->data());
    matrix->labels()->m_TimePeriod = period;
    // Every column gets the name in its field 0, because the writers head each column of a matrix
    // separately.
    for (int j = 0; j < columns; ++j) SetArrayField(matrix->labels()->m_ColumnTexts, j, 0, name);
    CVariable* v = house.CreateVariable(name, tok::MATRIX_NAME);
    // The matrix is moved to the variable here, so its labels have to be complete before this
    // call.
    CSymbolHouse::KeepVariableMatrix(std::move(matrix), v);
    return v;
  }
  // The series writer refuses such a variable and the scalar writer takes it, so the tests also
  // use it as the wrong kind of input.
  CVariable* Scalar(CSymbolHouse& house, const std::string& name, double value) {
    CVariable* v = house.CreateVariable(name, tok::SCALAR_NAME);
    v->SetScalar(value);
    return v;
  }
  void SetUp() override {
    WorkbookFixture::SetUp();
    // The name line and this one make two header lines, so in source_'s books the first period
    // stands at index 2.
    source_.m_aAttributeTitles = {"变量名", "单位"};  // one attribute line
  }
  CSymbolHouse source_;
};

TEST_F(WorkbookWritersTest, SeriesOfEachFrequencyRoundTripBothWays) {
  // Yearly, quarterly and monthly, each with four points; the last two cross the end of a year.
  const TimePeriod periods[] = {{1990, 1, 1993, 1, 1}, {1990, 3, 1991, 2, 4}, {1999, 11, 2000, 2, 12}};
  for (int rowWise = 0; rowWise <= 1; ++rowWise) {
    for (const TimePeriod& p : periods) {
      CSymbolHouse from;
      V values;
      for (int i = 0; i < p.GetPointCount(); ++i) values.push_back(i * 1.5 - 2);
      std::vector<CVariable*> list{Series(from, "国内生产总值", p, 1, values)};
      // One year later means a different relation for each frequency: the yearly series overlap in
      // three points, the quarterly ones follow each other directly (1991.2, then 1991.3), and the
      // monthly ones leave a gap from 2000.3 to 2000.10 that neither series fills.
      TimePeriod later = p;
      later.startYear += 1;
      later.endYear += 1;
      list.push_back(Series(from, "Later", later, 1, values));
      // Frequency and direction are both in the name, so no pass writes into the book of another.
      const std::string path = "f" + std::to_string(p.frequency) + "_" + std::to_string(rowWise) + ".xls";
      ASSERT_EQ(SaveExcelRowWise(from, path, list, 0, rowWise), 1);
      CSymbolHouse back;
      WorkbookSameNameFlags flags;
      ASSERT_EQ(LoadExcelDataFile(back, path, flags), 1);
      for (const char* name : {"国内生产总值", "Later"}) {
        CVariable* v = back.GetVariable(name);
        ASSERT_NE(v, nullptr) << name << " " << p.Format() << rowWise;
        EXPECT_EQ(v->GetMatrix()->labels()->m_TimePeriod.Format(),
                  from.GetVariable(name)->GetMatrix()->labels()->m_TimePeriod.Format());
        EXPECT_EQ(Values(v->GetMatrix()), values);
      }
    }
  }
}

TEST_F(WorkbookWritersTest, LaterSeriesStartBelowTheirPeriod) {
  // The periods of A and B together run from 1990.1 to 1991.1, five quarters on rows 2 to 6. B
  // begins two quarters after A, so its first value belongs on row 4.
  std::vector<CVariable*> list{Series(source_, "A", {1990, 1, 1990, 4, 4}, 1, {1, 2, 3, 4}),
                               Series(source_, "B", {1990, 3, 1991, 1, 4}, 2, {5, 6, 7, 8, 9, 10})};
  ASSERT_EQ(SaveExcelRowWise(source_, "q.xls", list, 0, 0), 1);
  const WorkbookSheet& sheet = store_.books["q.xls"].sheets[0];
  EXPECT_EQ(sheet.Cell(1, 0).text, "单位");
  EXPECT_EQ(sheet.Cell(2, 0).text, "1990.1");
  EXPECT_EQ(sheet.Cell(6, 0).text, "1991.1");
  EXPECT_EQ(sheet.Cell(0, 2).text, "B");
  EXPECT_EQ(sheet.Cell(0, 3).text, "B");  // each column of a matrix carries its name
  EXPECT_EQ(sheet.Cell(2, 2).kind, WorkbookCell::kEmpty);
  EXPECT_EQ(sheet.Cell(4, 2).number, 5);  // two rows below the first label
  EXPECT_EQ(sheet.Cell(4, 3).number, 8);
  ASSERT_EQ(Load("q.xls"), 1);
  // Two neighbouring columns with the same name are read back as one matrix, not as two variables.
  EXPECT_EQ(MatrixOf("B")->cols(), 2);
  EXPECT_EQ(Values(MatrixOf("B")), (V{5, 6, 7, 8, 9, 10}));
}

TEST_F(WorkbookWritersTest, SheetsAreAddedAsNeeded) {
  std::vector<CVariable*> list{Series(source_, "A", {1990, 1, 1991, 1, 1}, 1, {1, 2})};
  // Writing starts at sheet 2 of a book that does not exist yet, so sheets 0 and 1 have to be made
  // as well.
  ASSERT_EQ(SaveExcelRowWise(source_, "new.xls", list, 2, 0), 1);
  EXPECT_EQ(store_.books["new.xls"].sheets.size(), 3u);
  WorkbookBook& five = Book("five.xls", 5);
  // This cell lies far outside the block written below and must survive: the writer may replace
  // its own cells but not clear the sheet.
  five.sheets[1].PutText(40, 40, "kept");
  five.sheets[0].PutText(0, 0, "other");
  ASSERT_EQ(SaveExcelRowWise(source_, "five.xls", list, 1, 0), 1);
  EXPECT_EQ(store_.books["five.xls"].sheets.size(), 5u);
  EXPECT_EQ(store_.books["five.xls"].sheets[1].Cell(40, 40).text, "kept");
  EXPECT_EQ(store_.books["five.xls"].sheets[0].Cell(0, 0).text, "other");
  // Sheet index 7 needs eight sheets, so three are added to the five.
  ASSERT_EQ(SaveExcelRowWise(source_, "five.xls", list, 7, 0), 1);
  EXPECT_EQ(store_.books["five.xls"].sheets.size(), 8u);
  // A matrix that does not fit its sheet goes to a new sheet after the last.
  std::vector<CVariable*> wide{Series(source_, "W", {1990, 1, 1990, 1, 1}, 200, V(200, 1.0)),
                               Series(source_, "X", {1990, 1, 1990, 1, 1}, 100, V(100, 2.0))};
  // W takes the label column and 200 more. Another 100 would pass the 256 columns of a sheet, so X
  // moves on as a whole, with labels of its own in column 0 and its values in columns 1 to 100.
  ASSERT_EQ(SaveExcelRowWise(source_, "wide.xls", wide, 0, 0), 1);
  ASSERT_EQ(store_.books["wide.xls"].sheets.size(), 2u);
  EXPECT_EQ(store_.books["wide.xls"].sheets[1].Cell(0, 1).text, "X");
  EXPECT_EQ(store_.books["wide.xls"].sheets[1].Cell(0, 100).text, "X");
}

TEST_F(WorkbookWritersTest, RefusalsAreClearAndLeaveNoBook) {
  std::vector<CVariable*> tooWide{Series(source_, "W", {1990, 1, 1990, 1, 1}, 300, V(300, 1.0))};
  // 300 columns do not fit even on an empty sheet, so moving to a new one cannot help and the save
  // is refused.
  EXPECT_EQ(SaveExcelRowWise(source_, "w.xls", tooWide, 0, 0), 0);
  EXPECT_EQ(SaveExcelColumnWise("w.xls", {Series(source_, "P", {}, 300, V(300, 1.0))}, 0, 0), 0);
  // Two header positions and 254 periods pass column IV; 253 end in IU.
  V long254(254, 1.0), long253(253, 1.0);
  EXPECT_EQ(SaveExcelRowWise(source_, "w.xls", {Series(source_, "L", {1, 1, 254, 1, 1}, 1, long254)}, 0, 1), 0);
  // The check uses count because looking the book up with [] would create it.
  EXPECT_EQ(store_.books.count("w.xls"), 0u);
  EXPECT_EQ(SaveExcelRowWise(source_, "ok.xls", {Series(source_, "K", {1, 1, 253, 1, 1}, 1, long253)}, 0, 1), 1);
  // Two header positions come first, so period 253 stands at index 2 + 252 = 254.
  EXPECT_EQ(store_.books["ok.xls"].sheets[0].Cell(0, 254).text, "253");  // column IU
  EXPECT_EQ(SaveExcelRowWise(source_, "w.xls", {Scalar(source_, "s", 1)}, 0, 0), 0);
  EXPECT_EQ(SaveExcelColumnWise("w.xls", {Series(source_, "R", {}, 1, V(255, 1.0))}, 0, 1), 0);
  // The sheet index alone causes this refusal: an empty list is otherwise written, as
  // ScalarsAndEmptyRows shows.
  EXPECT_EQ(SaveScalarsToExcel("w.xls", {}, 255), 0);  // sheet 256
  EXPECT_EQ(store_.books.count("w.xls"), 0u);
  // A book another program holds is refused; so is a file that is no workbook.
  Book("held.xls");
  store_.held["held.xls"] = 1;
  EXPECT_EQ(SaveScalarsToExcel("held.xls", {Scalar(source_, "t", 1)}, 0), 0);
  EXPECT_TRUE(store_.books["held.xls"].sheets[0].Cells().empty());
}

TEST_F(WorkbookWritersTest, ExistingFilesThatAreNoWorkbookAreKept) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "cb_workbook_not_a_book.xls";
  { std::ofstream(path) << "name,value\n"; }
  // Without the test store the writer works on real files, which this test needs because its file
  // lies on disk.
  SetWorkbookStore(nullptr);
  EXPECT_EQ(SaveScalarsToExcel(path.string(), {Scalar(source_, "t", 1)}, 0), 0);
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  // The first line is still there, so the refused save neither emptied the file nor wrote over it.
  EXPECT_EQ(line, "name,value");
  std::filesystem::remove(path);
  // The fixture's own store is put back, so that nothing after this point works on real files.
  SetWorkbookStore(&store_);
}

TEST_F(WorkbookWritersTest, PlainMatricesBothOrientations) {
  std::vector<CVariable*> list{Series(source_, "M", {}, 2, {1, 2, 3, 4, 5, 6}),
                               Series(source_, "N", {}, 1, {7, 8})};
  for (int rowWise = 0; rowWise <= 1; ++rowWise) {
    ASSERT_EQ(SaveExcelColumnWise("m.xls", list, 0, rowWise), 1);
    CSymbolHouse back;
    WorkbookSameNameFlags flags;
    ASSERT_EQ(LoadExcelDataFile(back, "m.xls", flags), 1) << rowWise;
    ASSERT_NE(back.GetVariable("M"), nullptr) << rowWise;
    // M has three rows and two columns in both passes: the direction changes the layout on the
    // sheet, not the matrix that is read back.
    EXPECT_EQ(back.GetVariable("M")->GetMatrix()->rows(), 3);
    EXPECT_EQ(Values(back.GetVariable("M")->GetMatrix()), (V{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(back.GetVariable("N")->GetMatrix()), (V{7, 8}));
    // Saving into an existing book keeps the cells it does not write, so the second layout would
    // otherwise be mixed with the first.
    store_.books.erase("m.xls");
  }
}

TEST_F(WorkbookWritersTest, ScalarsAndEmptyRows) {
  ASSERT_EQ(SaveScalarsToExcel("s.xls", {}, 0), 1);
  // An empty list still makes a book, with the heading as its only cell.
  EXPECT_EQ(store_.books["s.xls"].sheets[0].Cells().size(), 1u);
  EXPECT_EQ(store_.books["s.xls"].sheets[0].Cell(0, 0).text, "Scalar");
  // M is no scalar and gets an empty row instead of being left out. The scalars before it are read
  // back, while c is written below the gap.
  std::vector<CVariable*> list{Scalar(source_, "a", 1.25), Scalar(source_, "利率", -3),
                               Series(source_, "M", {}, 1, {1}), Scalar(source_, "c", 4)};
  ASSERT_EQ(SaveScalarsToExcel("s2.xls", list, 0), 1);
  ASSERT_EQ(Load("s2.xls"), 1);
  EXPECT_EQ(house_.GetVariable("a")->GetScalar(), 1.25);
  EXPECT_EQ(house_.GetVariable("利率")->GetScalar(), -3);
  EXPECT_EQ(house_.GetVariable("c"), nullptr);  // the matrix's empty row ends the block
}

TEST_F(WorkbookWritersTest, AllSeriesOfAHouse250ToASheet) {
  source_.m_tpCommon = TimePeriod(2000, 1, 2001, 1, 1);
  // All the numbers have four digits, so the names have the same order as text and as numbers, and
  // the place of each series is known. The first value is the index, which tells the series apart
  // after reading.
  for (int i = 0; i < 251; ++i) Series(source_, "S" + std::to_string(1000 + i), {2000, 1, 2001, 1, 1}, 1, {1.0 * i, 2});
  ASSERT_EQ(SaveMatricesToWorkbook(source_, "all.xls"), 1);
  WorkbookBook& book = store_.books["all.xls"];
  ASSERT_EQ(book.sheets.size(), 4u);
  // Column 0 holds the period labels, so the 250 series S1000 to S1249 take columns 1 to 250, and
  // S1250 is the first on the next sheet.
  EXPECT_EQ(book.sheets[0].Cell(0, 250).text, "S1249");  // IQ
  EXPECT_EQ(book.sheets[1].Cell(0, 1).text, "S1250");
  // The second sheet repeats the period labels: after two header lines, 2000 is on row 2 and 2001
  // on row 3.
  EXPECT_EQ(book.sheets[1].Cell(3, 0).text, "2001");
  ASSERT_EQ(Load("all.xls"), 1);
  EXPECT_EQ(Values(MatrixOf("S1250")), (V{250, 2}));
  EXPECT_EQ(Values(MatrixOf("S1000")), (V{0, 2}));
}

}  // namespace
