// The grid window driven as a user drives it: a dated matrix shown and
// read back through the view, copy and paste with the keys, the selection
// figure, rows inserted with their formats, printing to PDF with its page
// count and header, the workbook save, the sheet file and the preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "../support/screenshot.h"
#include "app/shell/InfoTipSource.h"
#include "app/ui/MessageBox.h"
#include "datafile/workbook/WorkbookKit.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "editor/tips/InfoTips.h"
#include "services/UiEvaluation.h"
#include "tests/support/FakeWorkbench.h"
#include "windows/grid/CRightSheet.h"
#include "windows/grid/CSSPreview.h"
#include "windows/grid/SheetTableModel.h"
#include "windows/logic/SheetPages.h"

namespace {

// Builds a monthly matrix from January 1990 with values a test can compute by hand: column c, row
// r holds 1000.5 * (c + 1) + r, so the first row reads 1000.5 and 2001. Data is stored column
// after column.
std::unique_ptr<Matrix> Monthly(int rows, int cols) {
  auto m = std::make_unique<Matrix>(rows, cols);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) m->data()[c * rows + r] = 1000.5 * (c + 1) + r;
  // The end date comes from the last row's zero-based number: 24 rows give 23 / 12 = 1 year and 23
  // % 12 + 1 = 12, hence 1991.12. The final 12 is the number of periods in a year.
  m->labels()->m_TimePeriod = TimePeriod(1990, 1, 1990 + (rows - 1) / 12, (rows - 1) % 12 + 1, 12);
  // Each newline ends one text field of the column, here a short name and a description. Columns
  // after the first share the CPI texts.
  for (int c = 0; c < cols; ++c) m->labels()->m_ColumnTexts.push_back(c == 0 ? "GDP\n国内生产总值\n" : "CPI\n价格指数\n");
  m->set_name("宏观");
  return m;
}

// Counts page objects by searching the raw bytes, which works as long as the page dictionaries are
// written uncompressed with this exact spacing. Returns -1 when the file can't be opened, so a
// missing file differs from one without pages.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  int pages = 0;
  // The shorter pattern also matches the page tree's "/Type /Pages", so twelve bytes are compared
  // to leave those nodes out of the count.
  for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
    if (bytes.mid(at, 12) != "/Type /Pages") ++pages;
  return pages;
}

// The workbench is declared before the grid, so it is built first and outlives the grid.
class GridWindowTest : public ::testing::Test {
 protected:
  // The sheet options are set before the grid is constructed, and the window must be exposed
  // before a test sends keys or measures cells.
  void SetUp() override {
    workbench.options.m_sheetOptions.w0 = 2;
    workbench.options.m_sheetOptions.w8 = 1;
    grid = std::make_unique<CRightSheet>();
    grid->resize(700, 420);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }
  // Takes column then row, counted from 1 as SheetCells does, while the model takes row then
  // column from 0. The result is the displayed text, with number formatting applied.
  QString Cell(CRightSheet& g, int col, int row) { return g.model()->index(row - 1, col - 1).data().toString(); }

  FakeWorkbench workbench;
  std::unique_ptr<CRightSheet> grid;
};

TEST_F(GridWindowTest, DatedMatrixShowsThroughTheView) {
  auto m = Monthly(24, 2);
  std::vector<std::string> titles = {"变量名", "注释", "单位"};
  // Three titles give three header rows, so the 24 months fill sheet rows 4 to 27.
  ASSERT_EQ(grid->ShowMatrix(m.get(), &titles), 1);
  // The name row, then one field row per title after the first.
  EXPECT_EQ(grid->model()->rowCount(), 1 + 2 + 24);
  EXPECT_EQ(Cell(*grid, 2, 1), QString::fromUtf8("宏观"));
  EXPECT_EQ(Cell(*grid, 2, 2), "GDP");
  EXPECT_EQ(Cell(*grid, 1, 3), QString::fromUtf8("注释"));
  EXPECT_EQ(Cell(*grid, 3, 3), QString::fromUtf8("价格指数"));
  EXPECT_EQ(Cell(*grid, 1, 4), "1990.01");
  EXPECT_EQ(Cell(*grid, 1, 27), "1991.12");
  EXPECT_EQ(Cell(*grid, 2, 4), "1,000.50");
  // Model index (3, 1) is sheet column 2, row 4, the first number.
  EXPECT_EQ(grid->model()->index(3, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
  // Section 27 is the 28th column: Z is section 25, AA is 26 and AB is 27.
  EXPECT_EQ(grid->model()->headerData(27, Qt::Horizontal, Qt::DisplayRole).toString(), "AB");
  SaveShot(*grid, "grid_dated_matrix");
}

TEST_F(GridWindowTest, CopyAndPasteWithTheKeysKeepValues) {
  auto m = Monthly(6, 2);
  grid->ShowMatrix(m.get());
  // The rectangle is left, top, right, bottom. Without titles there is one header row, so rows 2
  // to 7 are the six months and column 1 holds their dates.
  grid->Cells().Select({1, 2, 3, 7});
  grid->Refresh();
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
  const QString text = QApplication::clipboard()->text();
  // The clipboard carries plain values, without thousands separators or padded decimals, with tabs
  // between cells and CR LF after the row.
  EXPECT_TRUE(text.startsWith("1990.01\t1000.5\t2001\r\n")) << text.toStdString();

  CRightSheet other;
  other.show();
  // The paste starts at the active cell, so the block moves one column right: source cell (1, 2)
  // lands on (2, 2) and (3, 7) on (4, 7).
  other.Cells().SetActiveCell(2, 2);
  other.Refresh();
  other.setFocus();
  QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(other.Cells().Value(2 + c, 2 + r), grid->Cells().Value(1 + c, 2 + r)) << c << "," << r;
}

TEST_F(GridWindowTest, SelectionFigureAndRowsWithTheirFormats) {
  SheetCells& cells = grid->Cells();
  cells.SetNumberFormat({1, 1, 1, 3}, 4, false);
  cells.SetNumber(1, 1, 2);
  cells.SetNumber(1, 2, 3);
  cells.Select({1, 1, 1, 2});
  // The modifier keys choose the operation on 2 and 3: sum, product, first over second, first
  // minus second. The figure shows six decimals even though the cells are formatted with four.
  EXPECT_EQ(grid->GetSelectionFigure(Qt::NoModifier), "[+]= 5.000000");
  EXPECT_EQ(grid->GetSelectionFigure(Qt::ControlModifier), "[*]= 6.000000");
  EXPECT_EQ(grid->GetSelectionFigure(Qt::ShiftModifier), "[/]= 0.666667");
  EXPECT_EQ(grid->GetSelectionFigure(Qt::ControlModifier | Qt::ShiftModifier), "[-]= -1.000000");
  cells.SetText(1, 3, "x");
  cells.Select({1, 1, 1, 3});
  // One text cell in the selection is enough to leave the figure empty.
  EXPECT_EQ(grid->GetSelectionFigure(Qt::NoModifier), "");

  // Two rows inserted before a selection of two rows take their formats.
  cells.Select({1, 1, 1, 2});
  // The selection's height sets how many rows are inserted. The old rows 1 and 2 move to 3 and 4,
  // so the value 2 is then found in row 3, and the new rows are empty but formatted.
  grid->InsertRows(true);
  EXPECT_EQ(cells.KindAt(1, 1), CellValue::kEmpty);
  EXPECT_EQ(cells.FormatAt(1, 2).type, CellType::kNumber);
  EXPECT_EQ(cells.FormatAt(1, 2).decimals, 4);
  EXPECT_EQ(cells.Number(1, 3), 2);
  EXPECT_EQ(grid->model()->rowCount(), 52);
  // The selection still spans two rows after the insertion, so deleting brings the count back from
  // 52 to 50.
  grid->DeleteRows();
  EXPECT_EQ(grid->model()->rowCount(), 50);
}

TEST_F(GridWindowTest, PrintsToPdfWithPagesAndHeader) {
  workbench.options.m_sheetOptions.w64 = 1;  // page numbers
  workbench.options.m_sheetOptions.w68 = 0;  // no date
  auto m = Monthly(240, 2);
  grid->ShowMatrix(m.get());
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("grid.pdf"));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // The header pattern is built from the options at this call, so it must be repeated after each
  // option change below.
  grid->SetPrintOptions();
  EXPECT_EQ(grid->m_strPrintHeader, "/n/n/c-/p-");
  const int printed = grid->PrintTo(printer);
  EXPECT_GE(printed, 3);  // 242 rows of the sheet do not fit two A4 pages
  EXPECT_EQ(printed, grid->m_nPrintPageCount);
  // The file is read while the printer object still exists, so PrintTo must have finished the
  // document before it returns.
  EXPECT_EQ(PdfPages(dir.filePath("grid.pdf")), printed);
  ASSERT_EQ(grid->m_lastPrintHeader.size(), 3);
  // The two /n codes put the page number on the third line. Tabs separate left, centre and right
  // fields, and /c places the text in the middle one.
  EXPECT_EQ(grid->m_lastPrintHeader[2], "\t-1-\t");

  workbench.options.m_sheetOptions.w68 = 1;
  grid->SetPrintOptions();
  EXPECT_TRUE(grid->m_strPrintHeader.startsWith("/n/n/l")) << grid->m_strPrintHeader.toStdString();
  EXPECT_TRUE(grid->m_strPrintHeader.endsWith("/c-/p-"));
  // The date is written in the interface's language, which the workbench
  // makes the default locale at start, not in the system's.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  grid->SetPrintOptions();
  // The default locale is process-wide, so it is put back as soon as the header has been built.
  QLocale::setDefault(before);
  const QString header = grid->m_strPrintHeader;
  EXPECT_TRUE(header.contains(QString::number(QDate::currentDate().year()) + QString::fromUtf8("年"))) << header.toStdString();
  // The prefix /n/n/l is six characters long, so the date starts at position 6 and its length is
  // the position of /c- less 6.
  const QString when = header.mid(6, header.indexOf("/c-") - 6);  // between /n/n/l and /c-/p-
  EXPECT_FALSE(when.contains(QRegularExpression("[A-Za-z]"))) << header.toStdString();

  // Without page numbers and date the header is empty.
  workbench.options.m_sheetOptions.w68 = 0;
  workbench.options.m_sheetOptions.w64 = 0;
  grid->SetPrintOptions();
  EXPECT_TRUE(grid->m_strPrintHeader.isEmpty());
}

TEST_F(GridWindowTest, PreviewTogglesPagesAndZoom) {
  auto m = Monthly(240, 2);
  grid->ShowMatrix(m.get());
  grid->SetPrintOptions();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  CSSPreview preview(grid.get(), printer);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  ASSERT_GE(preview.PageCount(), 3);
  // The preview opens on page 1, so one step leads to page 2. Switching to two pages and back must
  // keep that page.
  preview.RunCommand(CSSPreview::kNextPage);
  EXPECT_EQ(preview.CurrentPage(), 2);
  preview.RunCommand(CSSPreview::kOneTwoPages);
  EXPECT_EQ(preview.PagesShown(), 2);
  preview.RunCommand(CSSPreview::kOneTwoPages);
  EXPECT_EQ(preview.PagesShown(), 1);
  EXPECT_EQ(preview.CurrentPage(), 2);
  EXPECT_TRUE(preview.IsCommandEnabled(CSSPreview::kZoomIn));
  EXPECT_FALSE(preview.IsCommandEnabled(CSSPreview::kZoomOut));
  // One zoom step reaches the upper limit here, so the two zoom commands swap their enabled
  // states.
  preview.RunCommand(CSSPreview::kZoomIn);
  EXPECT_FALSE(preview.IsCommandEnabled(CSSPreview::kZoomIn));
  EXPECT_TRUE(preview.IsCommandEnabled(CSSPreview::kZoomOut));
}

TEST_F(GridWindowTest, WorkbookAndSheetFileKeepTheCells) {
  MemoryWorkbookStore store;
  // The store and the message hook are global and refer to locals of this test, so both previous
  // values are kept and put back before those locals go.
  WorkbookStore* previous = SetWorkbookStore(&store);
  QStringList messages;
  MessageBoxHook previousHook = SetMessageBoxHook([&messages](const QString& text, int) {
    messages << text;
    return 1;
  });
  auto m = Monthly(20, 2);
  grid->ShowMatrix(m.get());
  grid->Cells().SetText(1, 1, "报表");
  // Row 1 is the name row, so row 10 is the ninth month, 1990.09. It ends the first sheet, and
  // 1990.10 with value 1000.5 + 9 starts the next one at row 0.
  grid->MarkRow(10, false, true);  // a thick mark: the rows after it go to the next sheet
  // Sheet 2 of a new book: a book of three sheets, and one more for the rows
  // after the mark.
  ASSERT_NE(grid->SaveToExcel("book.xls", false, 2), 0);
  const WorkbookBook& book = store.books.at("book.xls");
  ASSERT_EQ(book.sheets.size(), 4u);
  EXPECT_EQ(book.sheets[2].Name(), "报表");
  EXPECT_EQ(book.sheets[2].Cell(0, 1).text, "宏观");
  EXPECT_EQ(book.sheets[2].Cell(9, 0).text, "1990.09");
  EXPECT_EQ(book.sheets[3].Cell(0, 0).text, "1990.10");
  EXPECT_EQ(book.sheets[3].Cell(0, 1).number, 1000.5 + 9);
  // The book is held by another program: it is not written, and the user
  // is told.
  store.held["book.xls"] = 1;
  EXPECT_EQ(grid->SaveToExcel("book.xls", false, 0), 0);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("is in use"));
  SetWorkbookStore(previous);
  SetMessageBoxHook(previousHook);

  QTemporaryDir dir;
  QString reason;
  ASSERT_TRUE(grid->SaveSheet(dir.filePath("r.ss"), reason)) << reason.toStdString();
  CRightSheet reopened;
  ASSERT_TRUE(reopened.LoadSheet(dir.filePath("r.ss"), reason)) << reason.toStdString();
  EXPECT_EQ(reopened.model()->rowCount(), grid->model()->rowCount());
  EXPECT_EQ(Cell(reopened, 2, 4), Cell(*grid, 2, 4));
  // The mark on row 10 is kept in the file as a thick border in the cell format.
  EXPECT_EQ(reopened.Cells().FormatAt(3, 10).borderStyle, kBorderThick);
}

}  // namespace

namespace {

// The evaluation asks for the house through a callback, so the tips search the same data that
// ProjectData returns. The house is declared first and therefore outlives the evaluation.
struct TipBench : FakeWorkbench {
  TipBench() : evaluation(UiDataSources{[this] { return &house; }, {}}) {}
  CUiEvaluation* Evaluation() override { return &evaluation; }
  CSymbolHouse* ProjectData() override { return &house; }
  CSymbolHouse house;
  CUiEvaluation evaluation;
};

// The tip keys over a grid: the viewport under the pointer answers them,
// and the name in the text cell there gets its tip; a number cell gets
// none.
TEST(GridTips, TheTipKeysShowTheNameUnderThePointer) {
  TipBench bench;
  auto gdp = std::make_unique<Matrix>(3, 1);
  for (int i = 0; i < 3; ++i) gdp->data()[i] = 10 + i;
  gdp->labels()->m_TimePeriod = TimePeriod(1990, 1, 1992, 1, 1);
  gdp->labels()->m_ColumnTexts = {"GDP\n"};
  CVariable* v = bench.house.CreateVariable("GDP", tok::MATRIX_NAME);
  CSymbolHouse::KeepVariableMatrix(std::move(gdp), v);
  CRightSheet grid;
  grid.resize(500, 300);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const std::vector<std::string> titles{"名称", "注释"};
  ASSERT_EQ(grid.ShowVariables({v}, &titles), 1);
  auto* source = dynamic_cast<InfoTipSource*>(grid.viewport());
  ASSERT_NE(source, nullptr);
  // Moves the real mouse pointer to the middle of a cell, since the tip is looked up from the
  // pointer's position. The cell's rectangle is in viewport coordinates and has to be mapped to
  // the screen.
  auto pointAt = [&](int col, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
    QCursor::setPos(grid.viewport()->mapToGlobal(cell.center()));
  };
  int nameRow = 0;
  // The row is searched for rather than assumed, and the loop stops at the first text cell in
  // column 2 that reads GDP.
  for (int row = 1; row <= grid.Cells().RowCount() && !nameRow; ++row)
    if (grid.Cells().KindAt(2, row) == CellValue::kText && grid.Cells().Text(2, row) == "GDP") nameRow = row;
  ASSERT_GT(nameRow, 0);
  pointAt(2, nameRow);
  source->ShowInfoTip(0);
  EXPECT_TRUE(InfoTips::Instance().TipProduced());
  EXPECT_EQ(InfoTips::Instance().LastTipName(), "GDP");
  InfoTips::Instance().Hide();
  // The last row holds the series' last value, 12, which is a number cell.
  pointAt(2, grid.Cells().RowCount());
  EXPECT_FALSE(grid.ShowSheetInfoTip(0)) << "a number names nothing";

  // Frozen header rows answer as well: their view stands over the grid's.
  grid.Cells().SetActiveCell(2, nameRow + 1);
  grid.ToggleFreeze();
  QTest::qWait(20);
  QTableView* frozen = nullptr;
  // The grid can have several table views as direct children, so the visible one is taken as the
  // frozen header.
  for (QTableView* view : grid.findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
    if (view->isVisible()) frozen = view;
  ASSERT_NE(frozen, nullptr);
  auto* frozenSource = dynamic_cast<InfoTipSource*>(frozen->viewport());
  ASSERT_NE(frozenSource, nullptr);
  // The frozen view uses the same row and column numbers as the grid, but its own viewport must be
  // used for the mapping.
  QCursor::setPos(frozen->viewport()->mapToGlobal(frozen->visualRect(frozen->model()->index(nameRow - 1, 1)).center()));
  frozenSource->ShowInfoTip(0);
  EXPECT_TRUE(InfoTips::Instance().TipProduced());
  EXPECT_EQ(InfoTips::Instance().LastTipName(), "GDP");
  InfoTips::Instance().Hide();
}

}  // namespace
