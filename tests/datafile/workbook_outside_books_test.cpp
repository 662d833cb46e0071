// A book that a spreadsheet program wrote (tests/datafile/data/workbooks,
// made once and kept): formula results, dates, booleans and errors read as
// that program left them, a sheet of notes passed over, a block longer than
// 10,000 rows, and an update that keeps every cell it does not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafile/workbook/WorkbookFileReader.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookReader.h"
#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CompileRun.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

namespace fs = std::filesystem;
using V = std::vector<double>;

class MessageHost : public RecordingHost {
 public:
  std::string messages;
  void AppendMessageText(HostHandle window, std::string_view text) override {
    RecordingHost::AppendMessageText(window, text);
    messages += text;
  }
  int MessageBox(std::string_view text, int style, int helpId) override {
    messages += text;
    return RecordingHost::MessageBox(text, style, helpId);
  }
};

class OutsideBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Process().Reset();
    folder_ = fs::temp_directory_path() /
              ("cb_outside_book_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy_file(fs::path(CB_TEST_DATA_DIR) / "workbooks" / "calc_book.xls", folder_ / "calc_book.xls");
    path_ = (folder_ / "calc_book.xls").string();
  }
  void TearDown() override {
    XlsCloseBook(0);
    fs::remove_all(folder_);
    Process().Reset();
  }
  int Load(CSymbolHouse& house) {
    ScopedHost scoped(host_);
    WorkbookSameNameFlags flags;
    return LoadExcelDataFile(house, path_, flags, -1, -1, -1, "");
  }
  bool Run(const std::string& program) {
    host_.messages.clear();
    ScopedHost scoped(host_);
    return CompileAndRunText(program, (folder_ / "program.txt").string(), nullptr, RunOptions()) == 0;
  }
  static V Values(CSymbolHouse& house, const std::string& name) {
    CVariable* v = house.GetVariable(name);
    const Matrix* m = v ? v->GetMatrix() : nullptr;
    return m ? V(m->data(), m->data() + m->element_count()) : V();
  }
  static WorkbookBook Read(const std::string& path) {
    WorkbookBook book;
    std::string reason;
    EXPECT_TRUE(ReadWorkbookFile(path, book, reason)) << reason;
    return book;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path folder_;
  std::string path_;
  MessageHost host_;
};

// Every block of the book loads with the values the program shows: formula
// cells by their results, a date by its day count, a boolean as 1; the
// sheet of notes is passed over with a note and the 12,000-row block loads
// whole.
TEST_F(OutsideBookTest, EveryBlockLoadsWithTheValuesShown) {
  CSymbolHouse house;
  ASSERT_EQ(Load(house), 1) << host_.messages;
  ASSERT_NE(house.GetVariable("GDP"), nullptr);
  EXPECT_EQ(house.GetVariable("GDP")->GetMatrix()->labels()->m_TimePeriod.Format(), "[1990 To 1993]");
  EXPECT_EQ(Values(house, "GDP"), (V{80.25, 81, 82.5, 83.5}));  // the last point a formula's
  EXPECT_EQ(Values(house, "TWICE"), (V{160.5, 162, 165, 167}));  // every point a formula's
  ASSERT_NE(house.GetVariable("M"), nullptr);
  EXPECT_EQ(house.GetVariable("M")->GetMatrix()->rows(), 3);  // the SUM row
  EXPECT_EQ(Values(house, "M"), (V{1, 3, 4, 2, 4, 6}));
  ASSERT_NE(house.GetVariable("START"), nullptr);
  EXPECT_EQ(house.GetVariable("START")->GetScalar(), 43845);  // 2020-01-15
  EXPECT_EQ(house.GetVariable("FLAG")->GetScalar(), 1);
  EXPECT_EQ(house.GetVariable("RATIO")->GetScalar(), 4384.5);
  const V big = Values(house, "BIG");
  ASSERT_EQ(big.size(), 12000u);
  EXPECT_EQ(big.front(), 1);
  EXPECT_EQ(big.back(), 12000);
  EXPECT_NE(host_.messages.find("Sheet 3 (\"Notes\") of " + path_ + " holds only text and was passed over."),
            std::string::npos)
      << host_.messages;
}

// Cells keep their kinds; a single cell reads as the program shows it, and
// an error cell has no number.
TEST_F(OutsideBookTest, CellsKeepTheirKinds) {
  const WorkbookBook book = Read(path_);
  ASSERT_EQ(book.sheets.size(), 5u);
  const WorkbookCell& twice = book.sheets[0].Cell(4, 2);
  EXPECT_EQ(twice.kind, WorkbookCell::kNumber);
  EXPECT_EQ(twice.number, 167);
  const WorkbookSheet& dated = book.sheets[3];
  EXPECT_EQ(dated.Cell(1, 1).kind, WorkbookCell::kNumber);
  EXPECT_EQ(dated.Cell(1, 1).format, WorkbookCell::kDate);
  EXPECT_EQ(dated.Cell(1, 1).number, 43845);
  EXPECT_EQ(dated.Cell(2, 1).kind, WorkbookCell::kBoolean);
  EXPECT_EQ(dated.Cell(2, 1).number, 1);
  EXPECT_EQ(dated.Cell(5, 3).kind, WorkbookCell::kError);
  EXPECT_EQ(dated.Cell(5, 3).text, "#DIV/0!");
  EXPECT_EQ(book.sheets[2].Cell(1, 0).kind, WorkbookCell::kText);
  EXPECT_EQ(book.sheets[2].Cell(1, 0).text, "by hand");  // a formula's text

  CSymbolHouse house;
  ScopedHost scoped(host_);
  double number = 0;
  std::string text;
  ASSERT_EQ(ReadWorkbookCell(house, false, number, text, path_, 3, 5, 3), 1);
  EXPECT_EQ(text, "#DIV/0!");
  EXPECT_EQ(ReadWorkbookCell(house, true, number, text, path_, 3, 5, 3), 0);
  ASSERT_EQ(ReadWorkbookCell(house, true, number, text, path_, 3, 1, 1), 1);
  EXPECT_EQ(number, 43845);
  ASSERT_EQ(ReadWorkbookCell(house, false, number, text, path_, 3, 1, 1), 1);
  EXPECT_NE(text.find("2020"), std::string::npos) << text;  // the date as shown
  ASSERT_EQ(ReadWorkbookCell(house, false, number, text, path_, 3, 2, 1), 1);
  EXPECT_EQ(text, "1");
  EXPECT_FALSE(Run("x = SCALAR LOADDATA(\"calc_book.xls\", 4, 6, 4);\n"));
  EXPECT_NE(host_.messages.find("Cell D6 holds the error #DIV/0!, not a number"), std::string::npos)
      << host_.messages;
}

// Saving into the book adds a sheet; the program's sheets keep every cell's
// value and kind, and the book as it was stays beside it.
TEST_F(OutsideBookTest, AnUpdateKeepsEveryCellItDoesNotWrite) {
  const std::string before = Bytes(path_);
  const WorkbookBook original = Read(path_);
  ASSERT_TRUE(Run("V = |5, 6|;\nSAVEDATA V, \"calc_book.xls\", 6;\n")) << host_.messages;
  EXPECT_EQ(Bytes(path_ + ".bak"), before);
  const WorkbookBook updated = Read(path_);
  ASSERT_EQ(updated.sheets.size(), 6u);
  EXPECT_EQ(updated.date1904, original.date1904);
  for (std::size_t s = 0; s < original.sheets.size(); ++s) {
    const WorkbookSheet& was = original.sheets[s];
    const WorkbookSheet& now = updated.sheets[s];
    EXPECT_EQ(now.Name(), was.Name());
    ASSERT_EQ(now.Cells().size(), was.Cells().size()) << was.Name();
    auto n = now.Cells().begin();
    for (const auto& [key, cell] : was.Cells()) {
      const WorkbookCell& kept = (n++)->second;
      const std::string where = was.Name() + " cell " + std::to_string(key);
      EXPECT_EQ(kept.kind, cell.kind) << where;
      EXPECT_EQ(kept.format, cell.format) << where;
      EXPECT_EQ(kept.number, cell.number) << where;
      if (cell.kind == WorkbookCell::kText || cell.kind == WorkbookCell::kError) EXPECT_EQ(kept.text, cell.text) << where;
    }
  }
  // The updated book loads as the original did, and the new sheet with it.
  CSymbolHouse house;
  ASSERT_EQ(Load(house), 1) << host_.messages;
  EXPECT_EQ(Values(house, "TWICE"), (V{160.5, 162, 165, 167}));
  EXPECT_EQ(house.GetVariable("START")->GetScalar(), 43845);
  EXPECT_EQ(Values(house, "V"), (V{5, 6}));
}

}  // namespace
