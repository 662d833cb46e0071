// The grid's cell model: typed values, growing and cutting the sheet,
// inserting and deleting with formats and borders moving along, the
// selection walk, tab-separated text both ways and the sheet file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "windows/logic/SheetCells.h"
#include "windows/logic/SheetClipboard.h"
#include "windows/logic/SheetFile.h"

namespace {

// A new sheet has 26 columns and 50 rows. Writes outside it are dropped and reads outside it give
// an empty kind, which is why column 27 and row 51 are both probed without growing the sheet
// first.
TEST(SheetCells, ValuesComeBackWithTheirType) {
  SheetCells cells;
  cells.SetNumber(1, 1, 2.5);
  cells.SetText(2, 1, "GDP");
  cells.SetNumber(3, 1, std::numeric_limits<double>::quiet_NaN());
  cells.SetNumber(4, 1, -0.0);
  cells.SetText(5, 1, "x");
  cells.SetText(5, 1, "");  // an empty text empties the cell
  cells.SetNumber(27, 1, 1.0);  // outside the 26 columns: not written

  EXPECT_EQ(cells.Value(1, 1), CellValue::Number(2.5));
  EXPECT_EQ(cells.Value(2, 1), CellValue::Text("GDP"));
  // NaN is a stored number, distinct from an empty cell. It never equals itself, so kind and value
  // are checked apart. Minus zero compares equal to zero, so only its sign bit shows that it
  // survived.
  EXPECT_EQ(cells.KindAt(3, 1), CellValue::kNumber);
  EXPECT_TRUE(std::isnan(cells.Number(3, 1)));
  EXPECT_TRUE(std::signbit(cells.Number(4, 1)));
  EXPECT_EQ(cells.KindAt(5, 1), CellValue::kEmpty);
  EXPECT_EQ(cells.KindAt(27, 1), CellValue::kEmpty);
  EXPECT_EQ(cells.KindAt(1, 51), CellValue::kEmpty);

  // A text overwritten by a number and texts reused from freed slots keep
  // every other cell's text.
  cells.SetText(1, 2, "first");
  cells.SetText(1, 3, "second");
  cells.SetNumber(1, 2, 7);
  cells.SetText(1, 4, "third");
  EXPECT_EQ(cells.Text(1, 3), "second");
  EXPECT_EQ(cells.Text(1, 4), "third");
  EXPECT_EQ(cells.Number(1, 2), 7);

  int lastCol = 0, lastRow = 0;
  // The two bounds come from different cells: column 4 from the minus zero in row 1, row 4 from
  // "third" in column 1. The emptied cell in column 5 does not count.
  cells.LastDataCell(lastCol, lastRow);
  EXPECT_EQ(lastCol, 4);
  EXPECT_EQ(lastRow, 4);
}

TEST(SheetCells, CuttingTheSheetDropsCellsAndFormatsBeyondIt) {
  SheetCells cells;
  // A block reads first column, first row, last column, last row, so this one covers columns 1 to
  // 3 of rows 1 to 10.
  cells.SetNumberFormat({1, 1, 3, 10}, 4, true);
  cells.SetNumber(3, 10, 5);
  cells.SetText(2, 2, "kept");
  // The sheet is cut to 5 rows and 2 columns, then grown past the old block. Growing again is what
  // would bring to light a value or format that had only been hidden by the cut.
  cells.SetRowCount(5);
  cells.SetColumnCount(2);
  cells.SetRowCount(20);
  cells.SetColumnCount(3);
  EXPECT_EQ(cells.KindAt(3, 10), CellValue::kEmpty);
  EXPECT_EQ(cells.FormatAt(3, 2).type, CellType::kText);  // the column came back fresh
  EXPECT_EQ(cells.FormatAt(1, 8).type, CellType::kText);  // rows past the cut came back fresh
  EXPECT_EQ(cells.FormatAt(1, 5).type, CellType::kNumber);
  EXPECT_EQ(cells.FormatAt(1, 5).decimals, 4);
  EXPECT_EQ(cells.Text(2, 2), "kept");
}

TEST(SheetCells, InsertAndDeleteShiftValuesFormatsAndBorders) {
  SheetCells cells;
  // Each value equals its starting row, so after a shift the number found tells which row it came
  // from.
  for (int r = 1; r <= 6; ++r) cells.SetNumber(1, r, r);
  cells.SetNumberFormat({1, 3, 1, 4}, 3, false);
  // The border sits on row 4 in columns 1 and 2, while the number format covers only column 1. The
  // two overlap in one cell and must move together.
  cells.SetBorder({1, 4, 2, 4}, kBorderBottom, kBorderThick, 0x0000FF);

  cells.InsertRows(3, 2);  // two empty rows before row 3
  EXPECT_EQ(cells.RowCount(), 52);
  EXPECT_EQ(cells.Number(1, 2), 2);
  EXPECT_EQ(cells.KindAt(1, 3), CellValue::kEmpty);
  EXPECT_EQ(cells.KindAt(1, 4), CellValue::kEmpty);
  EXPECT_EQ(cells.Number(1, 5), 3);
  EXPECT_EQ(cells.FormatAt(1, 3).type, CellType::kText);  // new rows have the default
  EXPECT_EQ(cells.FormatAt(1, 5).decimals, 3);
  // The border of row 4 is now on row 6, in both of its columns. Row 7 holds the old row 5, which
  // had no format, so the default there shows that the formatted run did not stretch.
  EXPECT_EQ(cells.FormatAt(1, 6).borderSides, kBorderBottom);
  EXPECT_EQ(cells.FormatAt(2, 6).borderStyle, kBorderThick);
  EXPECT_EQ(cells.FormatAt(1, 7).type, CellType::kText);

  // Rows 2 to 4 go, so old row 5 becomes 2, row 6 becomes 3 and row 7 becomes 4, and the count
  // falls from 52 to 49.
  cells.DeleteRows(2, 3);  // rows 2 (value 2) and the two new ones
  EXPECT_EQ(cells.RowCount(), 49);
  EXPECT_EQ(cells.Number(1, 2), 3);
  EXPECT_EQ(cells.FormatAt(1, 2).decimals, 3);
  EXPECT_EQ(cells.FormatAt(1, 3).borderSides, kBorderBottom);
  EXPECT_EQ(cells.Number(1, 4), 5);
  EXPECT_EQ(cells.FormatAt(1, 4).type, CellType::kText);

  cells.InsertColumns(1, 1);
  EXPECT_EQ(cells.ColumnCount(), 27);
  EXPECT_EQ(cells.Number(2, 2), 3);
  // The border's right cell was at column 2, row 3 and has moved one column to the right.
  EXPECT_EQ(cells.FormatAt(3, 3).borderSides, kBorderBottom);
  EXPECT_EQ(cells.KindAt(1, 2), CellValue::kEmpty);
  cells.DeleteColumns(1, 1);
  EXPECT_EQ(cells.Number(1, 2), 3);
}

TEST(SheetCells, FormatChangesKeepTheOtherAttributesOfEachCell) {
  SheetCells cells;
  cells.SetNumberFormat({1, 1, 1, 10}, 2, false);
  cells.SetBorder({1, 5, 1, 5}, kBorderBottom, kBorderSolid, 0xFF0000);
  // The callback edits the format a cell already has, so row 5 takes the new decimals and keeps
  // its border, and its neighbours take the decimals without gaining one. Row 11 lies outside the
  // block and stays at the default.
  cells.ModifyFormat({1, 1, 1, 10}, [](CellFormat& f) { f.decimals = 6; });
  EXPECT_EQ(cells.FormatAt(1, 5).decimals, 6);
  EXPECT_EQ(cells.FormatAt(1, 5).borderColor, 0xFF0000u);
  EXPECT_EQ(cells.FormatAt(1, 6).borderSides, 0);
  EXPECT_EQ(cells.FormatAt(1, 10).type, CellType::kNumber);
  EXPECT_EQ(cells.FormatAt(1, 11).type, CellType::kText);
}

TEST(SheetCells, SelectionWalkFallsBackToTheActiveCell) {
  SheetCells cells;
  cells.SetActiveCell(3, 4);
  ASSERT_EQ(cells.SelectionWalk().size(), 1u);
  EXPECT_EQ(cells.SelectionWalk()[0], (CellBlock{3, 4, 3, 4}));
  // The walk puts the bounds in order and replaces -1 by the last row: columns 2 to 1 from row 5
  // become columns 1 to 2, rows 5 to 50.
  cells.Select({2, 5, 1, -1});  // reversed bounds and a whole column down
  cells.AddSelection({4, 1, 4, 2});
  const auto walk = cells.SelectionWalk();
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0], (CellBlock{1, 5, 2, 50}));
  EXPECT_EQ(walk[1], (CellBlock{4, 1, 4, 2}));
}

TEST(SheetDisplay, NumbersShowTheirCellFormat) {
  SheetCells cells;
  cells.SetNumberFormat({1, 1, 1, 3}, 2, true);
  cells.SetNumber(1, 1, 1234567.891);
  cells.SetNumber(1, 2, -1234.5);
  cells.SetNumber(1, 3, -0.004);
  cells.SetNumber(2, 1, 0.1);  // a number in a text cell shows exactly
  EXPECT_EQ(SheetDisplayText(cells, 1, 1), "1,234,567.89");
  EXPECT_EQ(SheetDisplayText(cells, 1, 2), "-1,234.50");
  // Rounding -0.004 to two decimals leaves zero, which is shown without the minus sign.
  EXPECT_EQ(SheetDisplayText(cells, 1, 3), "0.00");
  EXPECT_EQ(SheetDisplayText(cells, 2, 1), "0.1");
}

TEST(SheetClipboard, PastedTextGivesTheSameValues) {
  SheetCells source;
  source.SetNumber(1, 1, 0.1);
  source.SetNumber(2, 1, -1e300);
  source.SetText(3, 1, "tab\there");
  // Quotes and a line break inside a field must be quoted in the copied text. If they were not,
  // the paste would split this cell over two rows and the written block would no longer be 3 by 3.
  source.SetText(1, 2, "say \"hi\"\nnext line");
  source.SetNumber(3, 2, 1.0 / 3.0);
  source.SetText(1, 3, "nan");  // a text that looks like a number word stays a text
  source.SetText(2, 3, "  42");  // a text cell holding digits comes back as a number
  const std::string text = CopyCellsAsText(source, {1, 1, 3, 3});

  SheetCells pasted;
  // Starting from a single cell makes the paste grow the sheet itself.
  pasted.SetRowCount(1);
  pasted.SetColumnCount(1);
  const CellBlock written = PasteCellsText(pasted, 1, 1, text);
  EXPECT_EQ(written, (CellBlock{1, 1, 3, 3}));
  EXPECT_EQ(pasted.RowCount(), 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      // Column 2, row 3 is the one cell whose type changes on the way, so it is left out here and
      // checked after the loop.
      if (r == 3 && c == 2) continue;
      EXPECT_EQ(pasted.Value(c, r), source.Value(c, r)) << c << "," << r;
    }
  EXPECT_EQ(pasted.Value(2, 3), CellValue::Number(42));
  EXPECT_EQ(pasted.KindAt(2, 2), CellValue::kEmpty);
}

TEST(SheetClipboard, TypedCopyKeepsTextsThatLookLikeNumbers) {
  SheetCells source;
  // Read as a plain number, this text would become 1990.1 and lose its final zero. The typed copy
  // carries the kind along, so it stays apart from the equal-looking number beside it.
  source.SetText(1, 1, "1990.10");
  source.SetNumber(2, 1, 1990.10);
  source.SetText(3, 1, "N");
  SheetCells pasted;
  PasteCellsTyped(pasted, 1, 1, CopyCellsTyped(source, {1, 1, 3, 1}));
  EXPECT_EQ(pasted.Value(1, 1), CellValue::Text("1990.10"));
  EXPECT_EQ(pasted.Value(2, 1), CellValue::Number(1990.10));
  EXPECT_EQ(pasted.Value(3, 1), CellValue::Text("N"));
}

TEST(SheetClipboard, SpreadsheetTextIsSplitIntoRowsAndFields) {
  // Both line endings end a row, and the last one adds no empty fourth row. A tab inside quotes
  // belongs to the field, doubled quotes give one, and a line holding just a tab is two empty
  // fields.
  const auto rows = SplitTabText("a\t1\r\n\"x\ty\"\t\"\"\"q\"\"\"\n\t\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"x\ty", "\"q\""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ParseCellField("1e3"), CellValue::Number(1000));
  EXPECT_EQ(ParseCellField("+2.5"), CellValue::Number(2.5));
  // A field is a number only when it reads as a plain finite one. A thousands separator or an
  // infinity word leaves it a text.
  EXPECT_EQ(ParseCellField("1,000"), CellValue::Text("1,000"));
  EXPECT_EQ(ParseCellField("-inf"), CellValue::Text("-inf"));
  EXPECT_EQ(ParseCellField(""), CellValue{});
}

SheetCells SampleSheet() {
  SheetCells cells;
  cells.SetRowCount(12);
  cells.SetColumnCount(4);
  cells.SetNumberFormat({2, 2, 3, 12}, 3, true);
  // The -1 runs the border to the last column, so it also reaches column 4, which has no number
  // format.
  cells.SetBorder({1, 6, -1, 6}, kBorderBottom, kBorderThick, 0x0000FF);
  // The callback adds a font to the same sheet while its formats are being changed, so
  // ModifyFormat has to allow that. The format keeps only the font's index.
  cells.ModifyFormat({1, 1, 1, 1}, [&cells](CellFormat& f) {
    f.fore = 0x0000FF;
    f.font = cells.AddFont({"Noto Sans CJK SC", 12.0f, 134});
  });
  cells.SetText(1, 1, "国内生产总值");
  cells.SetNumber(2, 2, 3.25);
  cells.SetNumber(3, 12, -7);
  cells.SetColumnWidth(1, 20);
  cells.SetRowHeight(2, 30);
  cells.m_nFrozenRows = 1;
  cells.m_nFrozenCols = 1;
  cells.SetActiveCell(2, 3);
  cells.Select({2, 2, 3, 4});
  return cells;
}

TEST(SheetFile, SheetComesBackAsItWasSaved) {
  const SheetCells cells = SampleSheet();
  SheetCells read;
  std::string reason;
  ASSERT_TRUE(DecodeSheetFile(EncodeSheetFile(cells), read, reason)) << reason;
  EXPECT_EQ(read.RowCount(), 12);
  EXPECT_EQ(read.ColumnCount(), 4);
  EXPECT_EQ(read.Text(1, 1), "国内生产总值");
  EXPECT_EQ(read.Value(2, 2), CellValue::Number(3.25));
  EXPECT_EQ(read.Value(3, 12), CellValue::Number(-7));
  EXPECT_EQ(read.FormatAt(3, 5), cells.FormatAt(3, 5));
  EXPECT_EQ(read.FormatAt(4, 6).borderStyle, kBorderThick);
  // The index is looked up in the read sheet's own fonts, so this checks that the font table came
  // back along with the format.
  EXPECT_EQ(read.Font(read.FormatAt(1, 1).font).face, "Noto Sans CJK SC");
  EXPECT_EQ(read.ColumnWidth(1), 20);
  EXPECT_EQ(read.RowHeight(2), 30);
  EXPECT_EQ(read.m_nFrozenRows, 1);
  EXPECT_EQ(read.ActiveColumn(), 2);
  EXPECT_EQ(read.Selection(), cells.Selection());
}

TEST(SheetFile, DamagedFilesAreRefusedAndLeaveTheSheet) {
  const std::string bytes = EncodeSheetFile(SampleSheet());
  SheetCells target;
  target.SetText(1, 1, "before");
  std::string reason;
  // Every truncation is refused, and so is a count that runs past the end.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    // The cut lengths run 0, 7, 14 and so on, starting with an empty file. The same target serves
    // all of them, so the text checked at the end shows that no refused read changed it.
    EXPECT_FALSE(DecodeSheetFile(std::string_view(bytes).substr(0, cut), target, reason)) << cut;
    EXPECT_FALSE(reason.empty());
  }
  std::string huge = bytes;
  // The four bytes, lowest first, make 0x7FFFFFFF, the largest signed 32-bit number. It is
  // positive, so a test for negative counts alone would let it through.
  huge[12] = '\xFF';  // the row count
  huge[13] = '\xFF';
  huge[14] = '\xFF';
  huge[15] = '\x7F';
  EXPECT_FALSE(DecodeSheetFile(huge, target, reason));
  EXPECT_EQ(target.Text(1, 1), "before");
}

}  // namespace
