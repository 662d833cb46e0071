// The block readers of time series, scalars and plain matrices, and the two
// helpers that measure blocks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "matrix/TimePointText.h"
#include "datafile/workbook/WorkbookKit.h"
#include "datafile/workbook/WorkbookLoadState.h"
#include "datafile/workbook/WorkbookPeriodLabels.h"
#include "util/FormatText.h"
#include "host/ProcessState.h"
#include "matrix/TokenCodes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

constexpr int kProbeSteps = 256;
constexpr int kMaxHeaderCells = 255;

bool Skipped(const std::string& name) { return BeginsIgnoringCase(name, "xxx"); }

// A time label that parses: its period (start and end the label).
bool TimeLabel(const std::string& text, TimePeriod& period) {
  // The parser signals failure through its fields: a zero year or a zero frequency means the text
  // is no time label.
  period = ParseTimePeriod(text, text);
  return period.startYear != 0 && period.frequency != 0;
}

std::unique_ptr<Matrix> NewMatrix(int rows, int columns, const std::string& name) {
  auto matrix = std::make_unique<Matrix>(rows, columns);
  MatrixLabels* labels = matrix->labels();
  SetArrayField(labels->m_ColumnTexts, 0, 0, name);
  labels->m_bFromWorkbook = 1;
  return matrix;
}

// Plain matrices have no period to tell their rows apart, so the rows are named "1", "2" and so
// on. Names already there are dropped first.
void NameRows(Matrix& matrix) {
  std::vector<std::string>& names = matrix.labels()->m_RowNames;
  names.clear();
  for (int i = 1; i <= matrix.rows(); ++i) names.push_back(std::to_string(i));
}

// The data are stored column after column. With 3 rows, element (2, 2) is at index (2 - 1) * 3 +
// (2 - 1) = 4.
double& Element(Matrix& matrix, int i, int j) {  // from 1
  return matrix.data()[static_cast<std::size_t>(j - 1) * matrix.rows() + (i - 1)];
}

// The positions of cells as a list for a note: the first few, then "...".
std::string CellList(const std::vector<std::pair<int, int>>& cells) {
  constexpr std::size_t kNamed = 6;
  std::string list = cells.size() == 1 ? "cell " : "cells ";
  // The pairs hold row then column, while POS takes the column first, hence second before first.
  for (std::size_t i = 0; i < cells.size() && i < kNamed; ++i)
    list += std::string(i ? ", " : "") + POS(cells[i].second, cells[i].first);
  if (cells.size() > kNamed) list += ", ...";
  return list;
}

std::string SheetOf(const WorkbookLoadState& load) {
  return FormatText("Sheet %d (\"%s\") of %s", load.sheet + 1, XlsSheetName(load.sheet).c_str(), load.path.c_str());
}

// Orientation and time rows of a series block: the across flag and the first
// and last offsets of its time labels from the corner, and the labels (by
// offset) as the period rules read them.
bool ProbeSeriesBlock(WorkbookLoadState& load, bool& across, int& first, int& last, bool& moved,
                      std::vector<std::string>& labels) {
  // Returns true when at least one time label was read. On false, moved tells a directive that was
  // followed from a block that cannot be read; load.problem holds the reason for the latter,
  // except at a wholly empty corner, which is simply the end of the data.
  const int h = load.row, c = load.column;
  moved = false;
  int n = 1;
  for (; n <= kProbeSteps; ++n) {
    const std::string a = load.Text(h + n, c);
    const std::string b = load.Text(h, c + n);
    if (a.empty() && b.empty()) {
      // An empty corner with nothing below or beside it is no block: the
      // data end there.
      if (n > 1 || !load.Text(h, c).empty())
        load.problem = n == 1 ? "the cells below and beside its corner are empty"
                              : "no time label stands below or beside its corner";
      return false;
    }
    // Both axes are probed at the same distance from the corner. The first distance at which
    // exactly one of the two cells begins with a digit settles the direction; when both do, the
    // probe goes one step further.
    if (BeginsDigit(a) && !BeginsDigit(b)) {
      across = false;
      break;
    }
    if (BeginsDigit(b) && !BeginsDigit(a)) {
      across = true;
      break;
    }
    // A directive in the corner's column: the block goes on at its target.
    if (IsMoreData(a)) {
      load.FollowDirectiveAt(h + n);
      moved = true;
      return false;
    }
  }
  if (n > kProbeSteps) {
    load.problem = "no time label stands below or beside its corner";
    return false;
  }
  first = last = n;
  // The offsets before the first label are filled with empty texts so that labels can be indexed
  // by offset from the corner. With the first label at offset 3, labels[0] to labels[2] are empty
  // and labels[3] is that label.
  labels.assign(static_cast<std::size_t>(n), std::string());
  // Sets the row and column even when it returns false, so the result must be tested before the
  // cell is read.
  auto cellAt = [&](int offset, int& r, int& col) {
    r = across ? h : h + offset;
    col = across ? c + offset : c;
    return r < kWorkbookRows && col < kWorkbookColumns;
  };
  int r = 0, col = 0;
  std::string second;
  if (cellAt(n + 1, r, col)) second = load.Text(r, col);
  // The step between the first two labels is worked out once and then used to read every label of
  // the block, since a single date does not show its spacing.
  const int dateStep = cellAt(n, r, col) ? DateStep(load.Text(r, col), second) : 0;
  std::vector<std::pair<int, int>> notPeriods;
  for (int offset = n;; ++offset) {
    if (!cellAt(offset, r, col)) break;
    const std::string text = load.Text(r, col);
    // Directives are looked for in the corner's column, which the labels follow only when time
    // runs down. The labels gathered so far stay valid, so the function can still return true with
    // moved set.
    if (!across && IsMoreData(text)) {
      load.FollowDirectiveAt(r);
      moved = true;
      break;
    }
    const PeriodLabel label = ReadPeriodLabel(text, dateStep);
    TimePeriod period;
    if (!TimeLabel(label.text, period)) break;
    const int frequency = std::max(period.frequency, label.impliedFrequency);
    // The common frequency is only ever raised here, to the highest one met. ReadSeriesBlock
    // relies on this having run over all the labels before it dates a series.
    if (frequency > load.house.m_tpCommon.frequency) load.house.m_tpCommon.frequency = frequency;
    if (!LooksLikePeriod(label.text)) notPeriods.emplace_back(r, col);
    labels.push_back(label.text);
    last = offset;
  }
  // The cell that begins with a digit is no time label: the block has no
  // period to read its series by.
  if (labels.size() == static_cast<std::size_t>(n)) {
    if (!moved) load.problem = "no time label stands below or beside its corner";
    return false;
  }
  if (!notPeriods.empty())
    load.Note(SheetOf(load) + ": the time labels read from " + CellList(notPeriods) +
              " hold no period (a year of four digits, or year.period), yet the block rules took them as periods.");
  return true;
}

// Also true for a matrix without elements.
bool AllZero(const Matrix& matrix) {
  for (int k = 0; k < matrix.element_count(); ++k) {
    if (matrix.data()[k] != 0.0) return false;
  }
  return true;
}

// A heading over a column of time labels ("obs", "year", "date", as other
// programs write their sheets) makes the block one of plain matrices by
// the block rules: the user is told why the data came without periods.
void NoteUndatedCorner(WorkbookLoadState& load, int h, int c) {
  const std::string corner = load.Text(h, c);
  const std::string a = load.Text(h + 1, c), b = load.Text(h + 2, c);
  // Two labels are needed to find the step, and both must look like periods before the note is
  // written. Text is read from load.sheet, so the caller must have set that to the block's own
  // sheet.
  const int step = DateStep(a, b);
  if (corner.empty() || !LooksLikePeriod(ReadPeriodLabel(a, step).text) ||
      !LooksLikePeriod(ReadPeriodLabel(b, step).text))
    return;
  const std::string position = POS(c, h);
  load.Note(SheetOf(load) + ": the text \"" + corner + "\" in " + position +
            " made the block one of matrices without periods, and the time labels below it were read as the "
            "matrix \"" + corner + "\"; leave " + position + " empty, or write \"time\" in it, to read the "
            "columns as series.");
}

}  // namespace

// Returns 1 when the block was read to its end or a directive was followed, and 0 when the probe
// found no block, a period did not fit or a series could not be entered. Series entered before a
// failure stay entered.
int ReadSeriesBlock(WorkbookLoadState& load) {
  bool across = false, moved = false;
  int f0 = 0, l0 = 0;
  const int h = load.row, c = load.column;
  std::vector<std::string> labels;
  if (!ProbeSeriesBlock(load, across, f0, l0, moved, labels)) return moved ? 1 : 0;
  // Cells by (along the time axis, across the series): time down puts the
  // time offset in rows and the series in columns; across the other way.
  auto at = [&](int timeOffset, int seriesOffset, int& r, int& col) {
    r = across ? h + seriesOffset : h + timeOffset;
    col = across ? c + timeOffset : c + seriesOffset;
  };
  auto text = [&](int timeOffset, int seriesOffset) {
    int r, col;
    at(timeOffset, seriesOffset, r, col);
    return load.Text(r, col);
  };
  std::vector<int> attributeLines(f0, 0);
  for (int k = 1; k < f0; ++k) {
    std::string title = text(k, 0);
    if (title.empty()) title = "Blank" + std::to_string(k);
    attributeLines[k] = load.house.AddAttributeColumn(title);
  }
  const bool loadZero = Process().options.loadZeroMatrix != 0;
  std::vector<std::pair<int, int>> emptyCells;
  // The step is made in the body, because one pass takes in as many columns (or rows) as the
  // matrix is wide.
  for (int o = 1;;) {
    int nameRow, nameColumn;
    at(0, o, nameRow, nameColumn);
    if (nameRow >= kWorkbookRows || nameColumn >= kWorkbookColumns) return 1;
    const std::string name = text(0, o);
    if (name.empty()) return 1;
    // Only in the across layout do the names run down the corner's column, where directives stand.
    if (across && IsMoreData(name)) {
      load.FollowDirectiveAt(h + o);
      return 1;
    }
    if (Skipped(name)) {
      // Its cells are left out on purpose.
      for (int k = 1; k <= l0; ++k) {
        int r, col;
        at(k, o, r, col);
        load.MarkSeen(load.sheet, r, col);
      }
      ++o;
      continue;
    }
    // Neighbours join the matrix when they repeat the name in any case, or have no name but a
    // filled cell on the next line. The names "GDP", "gdp" and a blank over a filled cell make one
    // matrix of width 3.
    int w = 1;
    for (;; ++w) {
      int r, col;
      at(0, o + w, r, col);
      if (r >= kWorkbookRows || col >= kWorkbookColumns) break;
      const std::string next = text(0, o + w);
      if (EqualIgnoringCase(next, name)) continue;
      if (next.empty() && !text(1, o + w).empty()) continue;
      break;
    }
    // The first and last filled cells trim the period, judged by the first column of the group
    // alone. With labels at offsets 1 to 10 and values at 3 to 8, the series runs from labels[3]
    // to labels[8] and takes 6 values.
    int f = -1, l = -1;
    for (int k = f0; k <= l0; ++k) {
      if (!text(k, o).empty()) {
        f = k;
        break;
      }
    }
    if (f >= 0) {
      for (int k = l0; k >= f0; --k) {
        if (!text(k, o).empty()) {
          l = k;
          break;
        }
      }
    }
    const std::string startLabel = f >= 0 ? labels[static_cast<std::size_t>(f)] : std::string();
    TimePeriod period =
        f >= 0 ? ParseTimePeriod(startLabel, labels[static_cast<std::size_t>(l)]) : TimePeriod(0, 0, 0, 0, 0);
    // A series without any value, or whose labels give an incomplete period, is passed over and
    // the loop goes on behind its whole width.
    const bool dated = f >= 0 && period.startYear > 0 && period.startSub > 0 && period.endYear > 0 &&
                       period.endSub > 0 && period.frequency > 0;
    if (dated) {
      // A label with a point takes the highest frequency found by the probe, so that all such
      // series of the book share one. This must precede GetPointCount, whose result depends on the
      // frequency.
      if (startLabel.find('.') != std::string::npos) period.frequency = load.house.m_tpCommon.frequency;
      const int rows = period.GetPointCount();
      if (rows < 1) {
        RaiseError("Rows and cols should be greater than 0, current rows = %d, cols =%d", rows, w);
        return 0;
      }
      // Fewer values than periods are accepted; more would be written past the end of the matrix's
      // columns.
      if (l - f + 1 > rows) {
        RaiseError("%s: %d values do not fit its time period %s of %d periods (sheet %d)", name.c_str(), l - f + 1,
                   period.Format().c_str(), rows, load.sheet + 1);
        return 0;
      }
      auto matrix = NewMatrix(rows, w, name);
      matrix->labels()->m_TimePeriod = period;
      for (int j = 0; j < w; ++j) {
        for (int k = 1; k < f0; ++k) {
          SetArrayField(matrix->labels()->m_ColumnTexts, j, attributeLines[k], text(k, o + j));
        }
        for (int i = 1; i <= l - f + 1; ++i) {
          int r, col;
          at(f + i - 1, o + j, r, col);
          Element(*matrix, i, j + 1) = load.Number(r, col);
          // Gaps between the first and last filled cell are gathered over all columns of the
          // matrix, then reported in one note and cleared so the next series does not list them
          // again.
          if (const WorkbookCell* cell = XlsCurrentCell(r, col); !cell || cell->kind == WorkbookCell::kEmpty)
            emptyCells.emplace_back(r, col);
        }
      }
      if (!emptyCells.empty()) {
        load.Note(SheetOf(load) + ": empty " + CellList(emptyCells) + " inside series " + name + " read as 0.");
        emptyCells.clear();
      }
      // A matrix of zeros alone is entered only when the option asks for it; otherwise it is freed
      // here without a note.
      if (loadZero || !AllZero(*matrix)) {
        void* value = matrix.release();
        if (!load.Enter(load.Source(nameRow, nameColumn), name, value, tok::MATRIX_NAME)) return 0;
      }
    }
    o += w;
  }
}

bool CountHeaderCells(WorkbookLoadState& load, int& count, int& rowOffset, int h, int c) {
  // The header is taken from the row below the corner when the cell beside the corner is empty and
  // at least one of the next two is too. With B empty but C and D filled, for a corner in A, it
  // stays on the corner's row.
  rowOffset = load.Text(h, c + 1).empty() && (load.Text(h, c + 2).empty() || load.Text(h, c + 3).empty()) ? 1 : 0;
  const int r = h + rowOffset;
  count = 0;
  for (int x = c + 1;; ++x) {
    if (x - c >= kMaxHeaderCells) {
      load.problem = "its header runs over 255 cells";
      return false;
    }
    if (x >= kWorkbookColumns) break;
    if (load.Text(r, x).empty()) {
      // One blank directly beside the corner is stepped over if a filled cell follows. The count
      // is the offset of the last filled cell, not the number of filled ones: B empty, C and D
      // filled gives 3.
      if (x == c + 1 && !load.Text(r, c + 2).empty()) continue;
      break;
    }
    count = x - c;
  }
  return true;
}

// Looks for the end of the block below headerRow: a row whose first three cells are empty, a
// directive, or the end of the sheet. At a directive the read position moves and headerRow becomes
// the directive's row, so callers keep their own copy of the start.
bool FindBlockEnd(WorkbookLoadState& load, int& lastRow, int& headerRow, int& directives) {
  const int c = load.column;
  directives = 0;
  bool directive = false;
  int r = headerRow + 1;
  // Every row of the sheet can belong to the block: its last row ends it.
  for (; r < kWorkbookRows; ++r) {
    const std::string text = load.Text(r, c);
    if (text.empty() && load.Text(r, c + 1).empty() && load.Text(r, c + 2).empty()) break;
    if (IsMoreData(text)) {
      const int directiveRow = r;
      while (IsMoreData(load.Text(r + 1 + directives, c))) ++directives;
      load.FollowDirectiveAt(directiveRow);
      headerRow = directiveRow;
      directive = true;
      break;
    }
  }
  if (!directive && r == headerRow + 1) {
    load.problem = "it has no row below its header";
    return false;
  }
  // With a directive directly below the header this is the header row itself, and the block has no
  // data rows.
  lastRow = r - 1;
  return true;
}

// Reads named numbers in one of two layouts: names down the corner's column with the values under
// the last header cell, or names along the row below the header with the values in the block's
// last row.
int ReadScalarBlock(WorkbookLoadState& load) {
  const int h = load.row, c = load.column, s = load.sheet;
  int k = 0, offset = 0;
  if (!CountHeaderCells(load, k, offset, h, c)) return 0;
  int last = 0, header = h, directives = 0;
  if (!FindBlockEnd(load, last, header, directives)) return 0;
  // The directive that ended the block may have moved the read position;
  // the block's own cells are still read from where it started.
  const int readSheet = load.sheet, readRow = load.row, readColumn = load.column;
  // Cells are addressed by explicit row and column, so only the sheet has to be put back for
  // reading. Each way out from here on must call restore, or the directive's target is lost.
  load.sheet = s;
  auto restore = [&] {
    load.sheet = readSheet;
    load.row = readRow;
    load.column = readColumn;
  };
  // The first cell under the last header cell decides the layout. With the corner in A and the
  // header running to C, k is 2 and a number in C means names in A and values in C.
  if (BeginsNumeric(load.Text(h + 1, c + k))) {
    for (int r = h + 1; r <= last; ++r) {
      const std::string name = load.Text(r, c);
      if (name.empty()) break;
      if (IsMoreData(name)) {
        restore();
        load.sheet = s;
        load.FollowDirectiveAt(r);
        return 1;
      }
      if (Skipped(name)) continue;
      const double value = load.Number(r, c + k);
      void* none = nullptr;
      CVariable* holder = nullptr;
      // A scalar is entered without a value object; the number is stored afterwards through the
      // holder handed back, which may be null.
      if (!load.Enter(load.Source(r, c), name, none, tok::SCALAR_NAME, &holder)) {
        restore();
        return 0;
      }
      if (holder) holder->SetScalar(value);
    }
  } else {
    for (int x = c; x < kWorkbookColumns; ++x) {
      const std::string name = load.Text(h + 1, x);
      if (name.empty()) break;
      if (Skipped(name)) continue;
      const double value = load.Number(last, x);
      void* none = nullptr;
      CVariable* holder = nullptr;
      if (!load.Enter(load.Source(h + 1, x), name, none, tok::SCALAR_NAME, &holder)) {
        restore();
        return 0;
      }
      if (holder) holder->SetScalar(value);
    }
  }
  restore();
  return 1;
}

// Reads matrices whose names stand in the header row with their numbers below. They may differ in
// length, since each one ends by its own first column and not at the block's last row.
int ReadMatrixColumnsBlock(WorkbookLoadState& load) {
  const int h = load.row, c = load.column, s = load.sheet;
  int last = 0, header = h, directives = 0;
  if (!FindBlockEnd(load, last, header, directives)) return 0;
  const int readSheet = load.sheet, readRow = load.row, readColumn = load.column;
  load.sheet = s;
  NoteUndatedCorner(load, h, c);
  int result = 1;
  for (int o = 0; c + o < kWorkbookColumns;) {
    const std::string name = load.Text(h, c + o);
    if (name.empty()) break;
    if (Skipped(name)) {
      // Its cells are left out on purpose.
      for (int r = h + 1; r <= last && r < kWorkbookRows; ++r) load.MarkSeen(load.sheet, r, c + o);
      ++o;
      continue;
    }
    int w = 1;
    while (c + o + w < kWorkbookColumns) {
      const std::string next = load.Text(h, c + o + w);
      // An unnamed column belongs to the matrix on its left only if its first cell below the
      // header is filled; otherwise it ends the matrix.
      if (!EqualIgnoringCase(next, name) && !(next.empty() && !load.Text(h + 1, c + o + w).empty())) break;
      ++w;
    }
    std::vector<double> values;
    for (int r = h + 1; r < kWorkbookRows; ++r) {
      const std::string first = load.Text(r, c + o);
      if (first.empty() || IsMoreData(first)) break;
      // Whole rows are added, w numbers each, so the size is a multiple of w and the division
      // below is exact. A blank in the first column ends the matrix; blanks in the others do not.
      for (int j = 0; j < w; ++j) values.push_back(load.Number(r, c + o + j));
    }
    if (!values.empty()) {
      const int rows = static_cast<int>(values.size()) / w;
      auto matrix = NewMatrix(rows, w, name);
      for (int i = 1; i <= rows; ++i) {
        // Turns the row order of the list into the matrix's column order. With w = 2, row 3 of
        // column 1 comes from index (3 - 1) * 2 + 0 = 4.
        for (int j = 1; j <= w; ++j) Element(*matrix, i, j) = values[static_cast<std::size_t>(i - 1) * w + (j - 1)];
      }
      NameRows(*matrix);
      void* value = matrix.release();
      if (!load.Enter(load.Source(h, c + o), name, value, tok::MATRIX_NAME)) {
        // Leaves the loop instead of returning, so that the read position below is restored on
        // failure as well.
        result = 0;
        break;
      }
    }
    o += w;
  }
  load.sheet = readSheet;
  load.row = readRow;
  load.column = readColumn;
  return result;
}

// Reads matrices lying on their side: names run down the corner's column, and each sheet row
// becomes a matrix column. Two rows named "A" with five numbers each give a matrix of 5 rows and 2
// columns. The read position moves only at a directive, which ends the block, so nothing has to be
// restored.
int ReadMatrixRowsBlock(WorkbookLoadState& load) {
  const int h = load.row, c = load.column;
  int count = 0, offset = 0;
  if (!CountHeaderCells(load, count, offset, h, c)) return 0;
  for (int o = 0; h + o < kWorkbookRows;) {
    const std::string name = load.Text(h + o, c);
    if (name.empty()) return 1;
    if (IsMoreData(name)) {
      load.FollowDirectiveAt(h + o);
      return 1;
    }
    if (Skipped(name)) {
      ++o;
      continue;
    }
    int g = 1;
    while (h + o + g < kWorkbookRows) {
      const std::string next = load.Text(h + o + g, c);
      // A row without a name is joined when the cell right of the name column is filled.
      if (!EqualIgnoringCase(next, name) && !(next.empty() && !load.Text(h + o + g, c + 1).empty())) break;
      ++g;
    }
    std::vector<double> values;
    for (int x = c + 1; x < kWorkbookColumns; ++x) {
      const std::string first = load.Text(h + o, x);
      // The first row of the group alone sets the length; the other rows are read over the same
      // columns.
      if (first.empty() || IsMoreData(first)) break;
      for (int j = 0; j < g; ++j) values.push_back(load.Number(h + o + j, x));
    }
    if (!values.empty()) {
      const int rows = static_cast<int>(values.size()) / g;
      auto matrix = NewMatrix(rows, g, name);
      for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= g; ++j) Element(*matrix, i, j) = values[static_cast<std::size_t>(i - 1) * g + (j - 1)];
      }
      NameRows(*matrix);
      void* value = matrix.release();
      if (!load.Enter(load.Source(h + o, c), name, value, tok::MATRIX_NAME)) return 0;
    }
    o += g;
  }
  return 1;
}
