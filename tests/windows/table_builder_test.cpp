// The quick table builder over workbooks shown in data windows: the names
// and label counts a selected block gives, the entries and their
// references, the checks that the entries make one table, the load
// statements written for them, and a three-dimensional table built from
// blocks of two sheets into a result window's run log.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/shell/RunResults.h"
#include "app/ui/MessageBox.h"
#include "datafile/DataFileStatements.h"
#include "datafile/InsertVariables.h"
#include "datafile/workbook/WorkbookKit.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/Table3D.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "tests/support/FakeWorkbench.h"
#include "tests/support/screenshot.h"
#include "windows/data/CDataDoc.h"
#include "windows/data/CDataFrame.h"
#include "windows/data/CExcelTableDlg.h"
#include "windows/data/DataWindows.h"
#include "windows/grid/CRightSheet.h"
#include "windows/logic/data/TableBuilder.h"

namespace {

class BuilderWorkbench : public FakeWorkbench {
 public:
  CSymbolHouse* ProjectData() override { return &house; }
  // The book's blocks are taken for no data: the builder's window shows
  // the book all the same.
  bool LoadProjectDataFile(const QString&) override { return false; }
  CSymbolHouse house;
};

// A run log that keeps what a build hands it.
class FakeRunLog : public IRunLog, public IRunResults {
 public:
  QWidget* Window() override { return nullptr; }
  QString DocumentName() override { return "Result1"; }
  HostHandle OutputView() override { return 0; }
  CEnvironment* Environment() override { return environment.get(); }
  std::unique_ptr<CEnvironment> ReleaseEnvironment() override { return std::move(environment); }
  void AdoptEnvironment(std::unique_ptr<CEnvironment> e) override { environment = std::move(e); }
  void ClearResults() override { ++cleared; }
  void BeginRun(QWidget*, CEnvironment&) override {}
  void EndRun(int, int) override {}
  void FillVariableLists() override { ++filled; }
  IRunLog* LastActivatedRunLog() override { return this; }
  IRunLog* OpenNewRunLog() override { return this; }
  std::unique_ptr<CEnvironment> environment;
  int cleared = 0, filled = 0;
};

// A block: column labels in the first row, row labels in the first column.
void FillBlock(WorkbookSheet& sheet, double base) {
  sheet.PutText(1, 2, "A");
  sheet.PutText(1, 3, "B");
  sheet.PutText(2, 1, "x");
  sheet.PutText(3, 1, "y");
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) sheet.PutNumber(2 + r, 2 + c, base + 10 * r + c);
}

class TableBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    previousHook = SetMessageBoxHook([this](const QString& text, int) {
      messages << text;
      return 1;
    });
    WorkbookBook book;
    book.EnsureSheets(2);
    book.sheets[0].SetName("1990");
    book.sheets[1].SetName("1991");
    FillBlock(book.sheets[0], 1);
    FillBlock(book.sheets[1], 100);
    bookPath = folder.filePath("Macro Data.xls");
    std::string reason;
    ASSERT_TRUE(FileWorkbookStore().Save(bookPath.toStdString(), book, reason)) << reason;
  }
  void TearDown() override {
    SetMessageBoxHook(previousHook);
    SetRunResults(nullptr);
    CExcelTableDlg::chooseWorkbook = nullptr;
    CExcelTableDlg::writeProgram = nullptr;
    for (CDataFrame* frame : CDataFrame::AllFrames()) delete frame;
  }
  // Selects sheet rows 2..4 and columns B..D of a sheet of the window.
  static void SelectBlock(CDataFrame* frame, int sheet) {
    frame->ShowWorkbookSheet(sheet);
    frame->m_pSheet->Cells().Select({2, 2, 4, 4});
  }

  BuilderWorkbench workbench;
  QTemporaryDir folder;
  QString bookPath;
  QStringList messages;
  MessageBoxHook previousHook;
};

TEST(TableBuilderLogicTest, NamesAndLabelCountsOfABlock) {
  // Cells by rows of the block; "#" a number, "" empty, else a text.
  struct Case {
    std::vector<std::vector<std::string>> cells;
    std::string names;
    bool firstRowIsName;
    int labelRows, labelColumns;
  };
  const Case cases[] = {
      {{{"", "a", "b"}, {"x", "#", "#"}, {"y", "#", "#"}}, "Macro.Sheet1_a", false, 1, 1},
      {{{"GDP", "", ""}, {"", "a", "b"}, {"x", "#", "#"}}, "Macro.GDP", true, 2, 1},
      {{{"GDP", "a", "b"}, {"x", "#", "#"}, {"y", "#", "#"}}, "Macro.Sheet1_a", false, 1, 1},
      {{{"", "", "a"}, {"", "", "b"}, {"x", "y", "#"}}, "Macro.Sheet1_a", false, 2, 2},
      {{{"#", "#"}, {"#", "#"}}, "Macro.Sheet1_a", false, 1, 1},
      {{{"G.B.T", "", ""}, {"x", "#", "#"}}, "G.B.T", true, 5, 5},
  };
  for (const Case& c : cases) {
    SelectedBlock block;
    block.bookName = "Mac ro.xls";
    block.sheetName = "Sheet 1.a";
    block.lastRow = static_cast<int>(c.cells.size());
    block.lastColumn = static_cast<int>(c.cells[0].size());
    block.cell = [&c](int r, int col) {
      const std::string& t = c.cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(col - 1)];
      BlockCell cell;
      if (t == "#") cell.kind = BlockCell::kNumber;
      else if (!t.empty()) cell = {BlockCell::kText, t};
      return cell;
    };
    TableBuilderSettings settings;
    settings.labelRows = settings.labelColumns = 5;
    EXPECT_EQ(BlockNames(block, settings), c.names) << c.names;
    EXPECT_EQ(settings.firstRowIsName, c.firstRowIsName) << c.names;
    if (c.names != "G.B.T") {
      EXPECT_EQ(settings.labelRows, c.labelRows) << c.names;
      EXPECT_EQ(settings.labelColumns, c.labelColumns) << c.names;
    } else {
      // A name with its own dots leaves the counts as they were.
      EXPECT_EQ(settings.labelRows, 5);
    }
  }
  // A block of one row adds nothing.
  SelectedBlock thin;
  thin.lastColumn = 3;
  thin.cell = [](int, int) { return BlockCell{}; };
  TableBuilderSettings settings;
  EXPECT_EQ(BlockNames(thin, settings), "");
}

TEST(TableBuilderLogicTest, EntriesReferencesAndChecks) {
  SelectedBlock block;
  block.bookName = "m.xls";
  block.bookPath = "/d/m.xls";
  block.sheetName = "S";
  block.sheetPosition = 2;
  block.firstRow = 3;
  block.firstColumn = 2;
  block.lastRow = 6;
  block.lastColumn = 5;
  const std::string entry = BlockEntry(block, "m.S");
  EXPECT_EQ(entry, "[m.xls]S!R3C2:R6C5#m.S" + std::string(100, ' ') + "\"/d/m.xls\",2");
  const ParsedEntry parsed = ParseEntry(entry);
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.names, "m.S");
  EXPECT_EQ(parsed.path, "/d/m.xls");
  EXPECT_EQ(parsed.sheetPosition, 2);
  EXPECT_EQ(parsed.FirstName(), "m");

  TableBuilderSettings settings;
  settings.labelRows = 2;
  settings.firstRowIsName = true;
  const EntryReference ref = ReferenceOf(parsed, settings);
  EXPECT_EQ(ref.labelRow, 4);
  EXPECT_EQ(ref.labelColumn, 2);
  EXPECT_EQ(ref.reference, "Table#m.S#Sheet.Row.Column#R6C3:R6C5");
  settings.fourDimensional = true;
  EXPECT_EQ(ReferenceOf(parsed, settings).axes, "Book.Sheet.Row.Column");
  settings = {};
  EXPECT_EQ(LoadProgramText({entry}, settings),
            "LoadData \"/d/m.xls\",2,3/2, \"Table#m.S#Sheet.Row.Column#R4C3:R6C5\";\n");

  std::string renamed = entry;
  ASSERT_TRUE(RenameEntry(renamed, "n.T"));
  EXPECT_EQ(ParseEntry(renamed).names, "n.T");

  // The checks, each naming the first entry and the offending one.
  SelectedBlock other = block;
  other.lastRow = 7;
  const std::string taller = BlockEntry(other, "m.T");
  other = block;
  other.lastColumn = 6;
  const std::string wider = BlockEntry(other, "m.T");
  const std::string foreign = BlockEntry(block, "k.T");
  EXPECT_EQ(CheckEntries({entry}, settings).message, 0);
  EXPECT_EQ(CheckEntries({entry, BlockEntry(block, "M.T")}, settings).message, 0);
  EXPECT_EQ(CheckEntries({entry, entry, taller}, settings).message, 5421);
  EXPECT_EQ(CheckEntries({entry, entry, taller}, settings).other, 3);
  EXPECT_EQ(CheckEntries({entry, wider}, settings).message, 5422);
  EXPECT_EQ(CheckEntries({entry, foreign}, settings).message, 5425);
  settings.labelRows = 4;
  EXPECT_EQ(CheckEntries({entry, entry}, settings).message, 5423);
  settings.labelRows = 1;
  settings.labelColumns = 4;
  EXPECT_EQ(CheckEntries({entry, entry}, settings).message, 5424);
  EXPECT_EQ(EntryCheckText({5421, 1, 3}, "E"), "E\n\n(Table 1)?\n(Table 3)?");
  EXPECT_EQ(EntryCheckText({5425, 1, 2}, "E"), "E\n\n(Table 1)\n(Table 2)?");
}

TEST_F(TableBuilderTest, BlocksOfTwoSheetsBuildAThreeDimensionalTable) {
  CExcelTableDlg dialog;
  // No workbook shown yet: the first add opens one in a data window.
  CExcelTableDlg::chooseWorkbook = [this] { return bookPath; };
  EXPECT_FALSE(dialog.OnAddCurrent());
  CDataFrame* frame = CDataFrame::Current();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->Workbook(), nullptr);
  // A single cell adds nothing.
  EXPECT_FALSE(dialog.OnAddCurrent());
  SelectBlock(frame, 0);
  ASSERT_TRUE(dialog.OnAddCurrent());
  SelectBlock(frame, 1);
  ASSERT_TRUE(dialog.OnAddCurrent());
  EXPECT_FALSE(dialog.OnAddCurrent());  // the same block is not added twice
  ASSERT_EQ(dialog.list()->count(), 2);
  const std::vector<std::string> entries = dialog.Entries();
  EXPECT_EQ(ParseEntry(entries[0]).names, "MacroData.1990");
  EXPECT_EQ(ParseEntry(entries[1]).names, "MacroData.1991");
  EXPECT_EQ(entries[1].substr(0, 28), "[Macro Data.xls]1991!R2C2:R4");
  EXPECT_EQ(dialog.edit(1402)->text(), "MacroData");
  EXPECT_EQ(dialog.edit(1403)->text(), "1991");
  EXPECT_EQ(dialog.m_settings.labelRows, 1);
  EXPECT_EQ(dialog.m_settings.labelColumns, 1);
  dialog.show();
  SaveShot(dialog, "table_builder");
  frame->resize(700, 360);
  frame->show();
  SaveShot(*frame, "table_builder_data_window");

  // The program text: one load statement per block.
  QString written;
  CExcelTableDlg::writeProgram = [&written](const QString& text) { written = text; };
  const QString text = dialog.OnWriteProgram();
  EXPECT_EQ(text, written);
  EXPECT_EQ(text.count("LoadData \""), 2);
  EXPECT_TRUE(text.contains(",2/2, \"Table#MacroData.1991#Sheet.Row.Column#R3C3:R4C4\";\n")) << text.toStdString();

  // Built now: one table of two sheets in the run log's environment.
  FakeRunLog log;
  SetRunResults(&log);
  ASSERT_TRUE(dialog.OnBuildNow()) << messages.join("\n").toStdString();
  EXPECT_EQ(log.cleared, 1);
  EXPECT_EQ(log.filled, 1);
  ASSERT_NE(log.environment, nullptr);
  CVariable* table = log.environment->m_pHouse->GetVariable("MacroData");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->m_nKind, tok::C3DTABLE_NAME);
  CVariable* sheet = log.environment->m_pHouse->GetVariable("MACRODATA.1991");
  ASSERT_NE(sheet, nullptr);
  C2DTable* slice = sheet->GetValueAs<C2DTable>();
  ASSERT_NE(slice, nullptr);
  const Matrix* m = slice->m_pMatrix;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->element_count(), 4);
  EXPECT_EQ(m->data()[0], 100.0);
  EXPECT_EQ(m->data()[1], 110.0);
  EXPECT_EQ(m->data()[2], 101.0);
  EXPECT_EQ(slice->m_aItems[0], (std::vector<std::string>{"A\n", "B\n"}));
  EXPECT_EQ(slice->m_aItems[1], (std::vector<std::string>{"x\n", "y\n"}));

  // A block of another size fails the check with its message.
  frame->ShowWorkbookSheet(0);
  frame->m_pSheet->Cells().Select({2, 2, 4, 3});  // columns B..D, rows 2..3
  ASSERT_TRUE(dialog.OnAddCurrent());
  messages.clear();
  EXPECT_FALSE(dialog.OnBuildNow());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("有错:行的数量不相同"))) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith("(Table 1)?\n(Table 3)?")) << messages[0].toStdString();
}

TEST_F(TableBuilderTest, AddAllTakesTheSelectionOfEverySheetAndTheListReorders) {
  CExcelTableDlg dialog;
  EXPECT_EQ(OpenDataDocument(nullptr, bookPath), nullptr);  // a plain open fails with the load
  auto* doc = qobject_cast<CDataDoc*>(OpenDataDocument(nullptr, bookPath, true));
  ASSERT_NE(doc, nullptr);
  CDataFrame* frame = doc->Frame();
  // Each sheet keeps its own selection while the other shows.
  SelectBlock(frame, 0);
  SelectBlock(frame, 1);
  EXPECT_EQ(dialog.OnAddAll(), 2);
  ASSERT_EQ(dialog.list()->count(), 2);
  EXPECT_FALSE(dialog.m_settings.fourDimensional);
  dialog.list()->setCurrentRow(1);
  dialog.OnUp();
  EXPECT_EQ(ParseEntry(dialog.Entries()[0]).names, "MacroData.1991");
  EXPECT_EQ(dialog.list()->currentRow(), 0);
  dialog.OnDown();
  EXPECT_EQ(ParseEntry(dialog.Entries()[1]).names, "MacroData.1991");
  // The selected entry renamed.
  dialog.OnModifyMode(1168);
  dialog.edit(1402)->setText("Econ");
  dialog.edit(1403)->setText("Y91");
  ASSERT_TRUE(dialog.OnSaveChanges());
  EXPECT_EQ(ParseEntry(dialog.Entries()[1]).names, "Econ.Y91");
  EXPECT_EQ(dialog.m_nModifyMode, 2);
  dialog.OnDelete();
  EXPECT_EQ(dialog.list()->count(), 1);
  EXPECT_EQ(dialog.list()->currentRow(), 0);
  // A label count out of range is refused.
  dialog.OnModifyMode(1169);
  dialog.edit(1410)->setText("21");
  EXPECT_FALSE(dialog.OnSaveChanges());
  EXPECT_EQ(dialog.m_nModifyMode, 0);
}

}  // namespace
