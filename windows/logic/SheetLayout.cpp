/*
 * Lays out matrices, variables, scalars, tables and lists as cells of a grid, starting below
 * m_nOutputRow. ShowVariables settles the report format, splits unlike frequencies into blocks and
 * passes joined matrices through ShowJoined to ShowMatrix, which picks the report, row-wise or
 * column-wise layout. m_bStandalone says whether the sheet belongs to one display or keeps earlier
 * content; together with m_bFresh it decides whether the column count may shrink. Several methods
 * change m_bStandalone, m_nOutputRow, settings or m_valueSpans for the length of a nested call and
 * put them back afterwards.
 */
#include "windows/logic/SheetLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "estim/CovarianceCorrelation.h"
#include "eval/PeriodHelpers.h"
#include "host/StringTable.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/ReportFormat.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Table2D.h"
#include "matrix/TimePointText.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"
#include "util/GrowthFigures.h"
#include "util/StringArrayFields.h"
#include "windows/logic/VariableMatrixJoin.h"

namespace {

constexpr int kSampleSizeString = 61536;
constexpr int kCovarianceString = 61534;
constexpr int kCorrelationString = 61535;
constexpr int kTableReadErrorString = 63104;

// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation.
constexpr SheetColor kRed = 0x0000FF;
constexpr SheetColor kBlue = 0xFF0000;

// Also guarantees that labels() is not null, which the dated branches below rely on when they read
// the period without another check.
bool IsDated(const Matrix& m) { return m.labels() && m.labels()->m_TimePeriod.frequency > 0; }

const CStringArray& ColumnTexts(const Matrix& m) {
  // Static, so the reference returned for a matrix without labels stays valid after the call.
  static const CStringArray none;
  return m.labels() ? m.labels()->m_ColumnTexts : none;
}

bool IsMatrixKind(int kind) { return kind == tok::MATRIX_NAME || kind == tok::PARAM_MATRIX_NAME; }

// No selection, or an empty one, means that everything is selected. In a selection that has
// entries, an index beyond its end counts as not selected.
bool Selected(const TableSelection* selection, int i) {
  if (!selection || selection->empty()) return true;
  return i >= 0 && i < static_cast<int>(selection->size()) && (*selection)[static_cast<std::size_t>(i)] != 0;
}

int CountUnselected(const TableSelection* selection, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (!Selected(selection, i)) ++n;
  return n;
}

}  // namespace

// The row, counted from 1, of a time point within a period. For a quarterly period starting at
// 2000, quarter 2, the point 2001, quarter 1 gives 1 * 4 - 2 + 1 + 1 = 4. Points before the start
// give 0 or less and points after the end are not cut off, so callers check the range. The sum is
// done in 64 bits because the years may come from free text.
std::int64_t TimePointRow(const TimePeriod& period, int year, int sub) {
  const std::int64_t f = std::max(period.frequency, 1);
  const std::int64_t startSub = std::max(period.startSub, 1);
  return (static_cast<std::int64_t>(year) - period.startYear) * f - startSub + sub + 1;
}

std::string SheetTimeLabel(const TimePeriod& period, int n) { return FormatTimePoint(period, n); }

// Average growth per period in percent over n periods. From 100 to 121 over two periods the ratio
// is 1.21, its square root 1.1 and the result 10. With defined false the returned 0 is a
// placeholder and must not be shown as a figure.
double ReportGrowth(double a, double b, int n, bool& defined) {
  defined = true;
  if (n == 0) return 0.0;
  if (a == 0) {
    defined = false;
    return 0.0;
  }
  const double ratio = b / a;
  // A negative ratio has no real even root, so two periods from 5 to -5 give no figure.
  if (ratio < 0 && n % 2 == 0) {
    defined = false;
    return 0.0;
  }
  // An odd root of a negative ratio is real.
  const double root = ratio < 0 ? -std::pow(-ratio, 1.0 / n) : std::pow(ratio, 1.0 / n);
  return root * 100.0 - 100.0;
}

// Options come in pairs that share a formula. From 100 to 121 over n = 2, options 1 and 2 give 10
// (percent per period), 3 and 4 give 1.21 (ratio), 5 and 6 give 21 (difference). Only the first
// pair uses n.
double TableGrowthFigure(int growOption, double a, double b, int n) {
  switch (growOption) {
    case 1:
    case 2:
      if (a == 0 || n < 1) return 0.0;
      return std::pow(b / a, 1.0 / n) * 100.0 - 100.0;
    case 3:
    case 4:
      if (a == 0) return 0.0;
      return b / a;
    case 5:
    case 6:
      return b - a;
    default:
      return 0.0;
  }
}

// The caller's titles win, even when the list is empty; a null pointer asks for the project's
// titles, and failing those the empty member list. The result is a reference, so its source must
// outlive the layout call.
const std::vector<std::string>& SheetLayout::TitlesOr(const std::vector<std::string>* titles) {
  if (titles) return *titles;
  if (hooks.projectTitles)
    if (const std::vector<std::string>* project = hooks.projectTitles()) return *project;
  return m_noTitles;
}

// Growth figures and ratios pass 1 as extraDecimals to show one digit more than the data they come
// from.
void SheetLayout::NumberFormat(CellBlock block, int extraDecimals) {
  m_cells.SetNumberFormat(block, settings.decimals + extraDecimals, settings.separator, 1);
}

void SheetLayout::ResetSheet() {
  m_cells.Reset();
  // Lets the next layout set its exact width even on a sheet that is not standalone, since nothing
  // is there yet that a smaller column count could cut off.
  m_bFresh = true;
  m_cells.SetColumnCount(26);
  m_cells.SetRowCount(50);
  m_cells.ClearSelection();
  m_cells.SetActiveCell(1, 1);
  m_nOutputRow = 0;
  m_nOutputCol = 0;
}

// A standalone or fresh sheet takes exactly n columns; otherwise the sheet only widens, so blocks
// already on it keep their columns. The layouts clear m_bFresh after this call, because clearing
// it first would stop the sheet from shrinking to fit.
void SheetLayout::SetColumnCount(int n) {
  if (m_bStandalone || m_bFresh) m_cells.SetColumnCount(n);
  else m_cells.SetColumnCount(std::max(n, m_cells.ColumnCount()));
}

void SheetLayout::EndOfShow(bool formatPassed) {
  if (!m_bStandalone) return;
  // Without a report format the active cell goes to column 2, row 1, otherwise to column 1, row 2.
  if (m_iReportFormat < 0 && !formatPassed) m_cells.SetActiveCell(2, 1);
  else m_cells.SetActiveCell(1, 2);
  m_cells.ClearSelection();
  if (hooks.showActiveCell) hooks.showActiveCell();
  if (hooks.broughtForward) hooks.broughtForward();
}

// ---------------------------------------------------------------- matrices

int SheetLayout::ShowMatrix(const Matrix* m, const std::vector<std::string>* titles, const std::string* format,
                            int share) {
  // A report format is used only for a dated matrix, because its fields name time points; for an
  // undated one it is passed over and the plain layout follows. Returns 0 when there is nothing
  // valid to show, or when the report layout stops at a point outside the period.
  if (!m || !m->IsValid()) return 0;
  const std::vector<std::string>& t = TitlesOr(titles);
  const bool dated = IsDated(*m);
  if (format && !format->empty() && dated) {
    const int shown = ShowReportFormat(*m, t, *format, share);
    EndOfShow(true);
    return shown;
  }
  const int C = m->cols();
  // The matrix name gets a line of its own only when there are two or more columns.
  const int nameRow = (!m->GetName().empty() && C >= 2) ? 1 : 0;
  int fields = 0;
  if (dated) {
    // For dated data the number of label fields follows the titles: five titles give four fields.
    fields = std::max(0, static_cast<int>(t.size()) - 1);
  } else {
    const CStringArray& texts = ColumnTexts(*m);
    // Without dates the fields are counted from the labels: the first field that is empty in every
    // column ends the count, with ten as the limit. A matrix without columns gets none.
    fields = 10;
    for (int k = 0; k < 10; ++k) {
      bool allEmpty = true;
      for (int j = 0; j < C && allEmpty; ++j) allEmpty = GetArrayField(texts, j, k).empty();
      if (allEmpty) {
        fields = k;
        break;
      }
    }
  }
  const int H = fields + nameRow;
  if (settings.rowWise) ShowRowWise(*m, t, dated, nameRow, H);
  else ShowColumnWise(*m, t, dated, nameRow, H);
  EndOfShow(format && !format->empty());
  return 1;
}

// Puts each matrix column in a grid column, with row names or periods in column 1. H header rows
// come first: with o = 0, a name row and two label fields H is 3, and ten values fill rows 4 to
// 13.
int SheetLayout::ShowColumnWise(const Matrix& m, const std::vector<std::string>& t, bool dated, int nameRow, int H) {
  const int R = m.rows(), C = m.cols(), o = m_nOutputRow;
  const int fields = H - nameRow;
  SetColumnCount(C + 1);
  m_cells.SetRowCount(o + H + R);
  m_bFresh = false;
  const CellBlock area{1, o + 1, C + 1, o + H + R};
  m_cells.ClearBlock(area);
  m_cells.SetCellType(area, CellType::kText);
  // Comes after the whole area was made text, so the number format holds for the value cells; in
  // the other order they would end up as text cells.
  if (R > 0 && C > 0) NumberFormat({2, o + H + 1, C + 1, o + H + R});

  const CStringArray& texts = ColumnTexts(m);
  if (nameRow) m_cells.SetText(2, o + 1, m.GetName());
  for (int k = 0; k < fields; ++k) {
    const int row = o + nameRow + 1 + k;
    for (int j = 1; j <= C; ++j) m_cells.SetText(j + 1, row, GetArrayField(texts, j - 1, k));
    // Titles start at index 1, beside the second label row; title 0 is not written in this layout.
    if (dated && k >= 1 && k < static_cast<int>(t.size())) m_cells.SetText(1, row, t[static_cast<std::size_t>(k)]);
  }

  for (int j = 1; j <= C; ++j) {
    // The matrix is stored column by column, so column j starts (j - 1) * R values into the data.
    m_cells.SetNumbers(j + 1, o + H + 1, m.data() + static_cast<std::ptrdiff_t>(j - 1) * R, R);
    // Must follow the writing of the numbers, as it empties cells that were just filled.
    ClearOutsideSpan(j, R, o, H);
  }

  const MatrixLabels* labels = m.labels();
  m_cells.ReserveRows(1, o + H + R);
  if (!dated) m_cells.ReserveTexts(R);
  if (dated) {
    const TimePeriod& period = labels->m_TimePeriod;
    m_cells.SetTimeLabels(1, o + H + 1, period, R);
    const TimePeriod& mark = labels->m_LastWrittenPeriod;
    if (mark.startYear >= 1) {
      const std::int64_t k = TimePointRow(period, mark.startYear, mark.startSub);
      // Draws the line under the row before point k, which separates it from the earlier points.
      // With H = 3, o = 0 and k = 5, point 5 is in row 8 and the line goes under row 7. For k = 1
      // there is no earlier value to separate.
      if (k > 1 && k <= R) MarkRow(o + H + static_cast<int>(k) - 1, true, false);
    }
  } else {
    static const CStringArray none;
    const CStringArray& names = labels ? labels->m_RowNames : none;
    for (int i = 1; i <= R; ++i) {
      std::string name = GetArrayField(names, i - 1, 0);
      // Rows without a name show their number instead.
      m_cells.SetText(1, o + H + i, name.empty() ? std::to_string(i) : name);
    }
  }
  // Comes last, since the growth step finds the data by looking for number cells on the finished
  // sheet.
  if (settings.growOption != 0 && dated) AddGrowthColumns(m);
  return 1;
}

// Inserts a growth column to the right of the data columns, finding them from the sheet itself:
// the last row gives the first number column and the last column gives the first number row. If
// either search finds no number, nothing is added.
void SheetLayout::AddGrowthColumns(const Matrix& m) {
  const int lastRow = m_cells.RowCount();
  const int cols = m_cells.ColumnCount();
  int first = 0;
  for (int c = 1; c <= cols && !first; ++c)
    if (m_cells.KindAt(c, lastRow) == CellValue::kNumber) first = c;
  int firstRow = 0;
  for (int r = 1; r <= lastRow && !firstRow; ++r)
    if (m_cells.KindAt(cols, r) == CellValue::kNumber) firstRow = r;
  if (!first || !firstRow) return;
  const int frequency = m.labels()->m_TimePeriod.frequency;
  // Options against the previous period lag one point, the others a year,
  // as the captions, tips and charts count them.
  const int lag = settings.growOption % 2 == 1 ? 1 : frequency;
  const std::string caption = GetGrowthRateCaption(settings.growOption, frequency);
  const int o = m_nOutputRow;
  // Goes from right to left, so an insertion does not move the columns still to be handled. With
  // data in columns 2 and 3, a column is inserted at 4 and then at 3, leaving data in 2 and 4 and
  // growth in 3 and 5.
  for (int c = cols; c >= first; --c) {
    const int g = c + 1;
    m_cells.InsertColumns(g, 1);
    m_cells.SetCellType({g, o + 1, g, lastRow}, CellType::kText);
    NumberFormat({g, firstRow, g, lastRow}, 1);
    // The caption cannot land on a figure: with firstRow at o + 2 or below, the figures start at
    // least one lag later, at o + 3 or below.
    if (firstRow - o >= 2) m_cells.SetText(g, o + 2, caption);
    // The first lag rows have no earlier value to compare with and stay empty; for monthly data
    // against the year before that is twelve rows.
    for (int r = firstRow + lag; r <= lastRow; ++r) {
      if (m_cells.KindAt(c, r - lag) != CellValue::kNumber || m_cells.KindAt(c, r) != CellValue::kNumber) continue;
      const double earlier = m_cells.Number(c, r - lag);
      // Growth from zero has no meaning, so the cell is left blank instead of showing a figure.
      if (earlier == 0) continue;
      m_cells.SetNumber(g, r, ComputeGrowthRate(settings.growOption, earlier, m_cells.Number(c, r), lag, frequency));
    }
  }
}

// Empties the cells of matrix column j that lie outside the rows where its variable has values of
// its own. With a span of 3 to 8 in ten rows, rows 1 to 2 and 9 to 10 are cleared. Columns without
// an entry in m_valueSpans are left alone, so a matrix shown without spans keeps its values.
void SheetLayout::ClearOutsideSpan(int j, int rows, int o, int H) {
  if (j < 1 || j > static_cast<int>(m_valueSpans.size())) return;
  const auto [first, last] = m_valueSpans[static_cast<std::size_t>(j - 1)];
  // The value cell of matrix row i: down the column, or across the row.
  auto block = [&](int from, int to) {
    // A span that reaches the edge gives a reversed range here, such as 1 to 0, which means there
    // is nothing to clear.
    if (from > to) return;
    m_cells.ClearBlock(settings.rowWise ? CellBlock{H + from, o + j + 1, H + to, o + j + 1}
                                        : CellBlock{j + 1, o + H + from, j + 1, o + H + to});
  };
  block(1, std::min(first - 1, rows));
  // The lower limit of 1 keeps an empty span from starting above the first value; the whole column
  // is then cleared.
  block(std::max(last + 1, 1), rows);
}

// The turned layout: each matrix column becomes a grid row and the periods run across the header
// row. H now counts label columns on the left, so value i of column j is at column H + i, row o +
// j + 1. The growth option has no effect here.
int SheetLayout::ShowRowWise(const Matrix& m, const std::vector<std::string>& t, bool dated, int nameRow, int H) {
  const int R = m.rows(), C = m.cols(), o = m_nOutputRow;
  const int fields = H - nameRow;
  SetColumnCount(R + H);
  m_cells.SetRowCount(o + C + 1);
  m_bFresh = false;
  const CellBlock area{1, o + 1, R + H, o + C + 1};
  m_cells.ClearBlock(area);
  m_cells.SetCellType(area, CellType::kText);
  if (R > 0 && C > 0) NumberFormat({H + 1, o + 2, H + R, o + C + 1});

  const CStringArray& texts = ColumnTexts(m);
  // With a name, the label fields start in column 2 and the name stands above the first of them.
  // The titles begin with the second field and so do not overwrite it.
  if (nameRow) m_cells.SetText(2, o + 1, m.GetName());
  for (int j = 1; j <= C; ++j)
    for (int k = 0; k < fields; ++k) m_cells.SetText(nameRow + 1 + k, o + j + 1, GetArrayField(texts, j - 1, k));
  if (dated)
    for (int k = 1; k < fields && k < static_cast<int>(t.size()); ++k)
      m_cells.SetText(nameRow + 1 + k, o + 1, t[static_cast<std::size_t>(k)]);

  for (int j = 1; j <= C; ++j) {
    const double* column = m.data() + static_cast<std::ptrdiff_t>(j - 1) * R;
    for (int i = 1; i <= R; ++i) m_cells.SetNumber(H + i, o + j + 1, column[i - 1]);
    ClearOutsideSpan(j, R, o, H);
  }
  const MatrixLabels* labels = m.labels();
  if (dated) {
    const TimePeriod& period = labels->m_TimePeriod;
    for (int i = 1; i <= R; ++i) m_cells.SetTimeLabel(H + i, o + 1, period, i);
    const TimePeriod& mark = labels->m_LastWrittenPeriod;
    if (mark.startYear >= 1) {
      const std::int64_t k = TimePointRow(period, mark.startYear, mark.startSub);
      // The left edge of the column of point k is the same boundary that the column-wise layout
      // draws under the row of point k - 1.
      if (k > 1 && k <= R) MarkColumn(H + static_cast<int>(k), true, false);
    }
  } else {
    static const CStringArray none;
    const CStringArray& names = labels ? labels->m_RowNames : none;
    for (int i = 1; i <= R; ++i) {
      std::string name = GetArrayField(names, i - 1, 0);
      m_cells.SetText(H + i, o + 1, name.empty() ? std::to_string(i) : name);
    }
  }
  return 1;
}

// ---------------------------------------------------------------- variables

namespace {

// The house's own environment is preferred and its source environment is the fallback; a variable
// without an owner gives null.
CEnvironmentCore* EnvironmentOf(const CVariable* var) {
  const CSymbolHouse* house = var ? var->m_pOwner : nullptr;
  if (!house) return nullptr;
  return house->m_pEnvironment ? house->m_pEnvironment : house->m_pSourceEnvironment;
}

// The matrix cut to the common period when the switch is on and the
// periods differ; null when no cut is needed.
std::unique_ptr<Matrix> CutToCommonPeriod(const Matrix* m, const SheetSettings& settings) {
  if (!m || !settings.commonPeriodOn || !IsDated(*m)) return nullptr;
  if (!settings.commonPeriod.IsDifferent(m->labels()->m_TimePeriod)) return nullptr;
  return CutMatrixByTime(m, settings.commonPeriod);
}

// Dated matrices of unlike frequencies cannot share one period column:
// they are shown as blocks of one frequency each, in the order the
// frequencies first come. One group when they agree, or when any variable
// is not a dated matrix.
std::vector<std::vector<CVariable*>> GroupsByFrequency(const std::vector<CVariable*>& vars) {
  std::vector<std::vector<CVariable*>> groups;
  std::vector<int> frequencies;
  for (CVariable* var : vars) {
    // One unsuitable variable discards the grouping altogether. The caller treats the empty result
    // like a single group and shows everything joined.
    if (!var || !var->HasValue() || !IsMatrixKind(var->m_nKind)) return {};
    const Matrix* m = var->GetMatrix();
    if (!m || !m->IsValid() || !IsDated(*m)) return {};
    const int frequency = m->labels()->m_TimePeriod.frequency;
    const auto at = std::find(frequencies.begin(), frequencies.end(), frequency);
    if (at == frequencies.end()) {
      frequencies.push_back(frequency);
      groups.push_back({var});
    } else {
      groups[static_cast<std::size_t>(at - frequencies.begin())].push_back(var);
    }
  }
  return groups;
}

}  // namespace

// Shows a list of variables as one joined block, or as stacked blocks when their frequencies
// differ. A format passed in wins over the stored one chosen by m_iReportFormat; if neither
// exists, format becomes null, and the later steps test just for that.
int SheetLayout::ShowVariables(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles, bool join,
                               const std::string* format, int share) {
  if (m_bStandalone) {
    m_cells.SetColumnCount(1);
    m_cells.SetRowCount(1);
  }
  std::string kept;
  if (!format || format->empty()) {
    if (const std::string* stored = FindReportFormat(m_iReportFormat)) {
      // The format pointer refers to this local string from here on, so the string is declared
      // outside the branch to last for the whole call.
      kept = *stored;
      format = &kept;
    } else {
      format = nullptr;
    }
  }
  if (!vars.empty()) {
    m_pEnvironment = EnvironmentOf(vars.front());
    m_pHouse = vars.front() ? vars.front()->m_pOwner : nullptr;
  }
  m_aTraceNodes.clear();
  // With a report format in force the variables are not grouped by frequency but go on as one
  // joined matrix.
  const std::vector<std::vector<CVariable*>> groups = format ? std::vector<std::vector<CVariable*>>{}
                                                             : GroupsByFrequency(vars);
  if (groups.size() > 1) {
    if (!ShowFrequencyBlocks(groups, titles, join)) return 0;
    if (hooks.recentNames) hooks.recentNames(vars);
    return 1;
  }
  const Matrix* shown = nullptr;
  if (!ShowJoined(vars, titles, join, format, share, shown)) return 0;
  if (vars.size() == 1 && !IsDated(*shown)) m_cells.SetText(1, m_nOutputRow + 1, vars.front() ? vars.front()->GetName() : "");
  if (hooks.recentNames) hooks.recentNames(vars);
  return 1;
}

int SheetLayout::ShowJoined(const std::vector<CVariable*>& vars, const std::vector<std::string>* titles, bool join,
                            const std::string* format, int share, const Matrix*& shown) {
  JoinedMatrix joined = MakeMatrixFromVariables(vars, join);
  shown = joined.matrix;
  std::unique_ptr<Matrix> cut;
  // The common period is applied only without a report format, whose own fields choose the time
  // points.
  if (!format) cut = CutToCommonPeriod(shown, settings);
  if (cut) shown = cut.get();
  // The spans are taken from the matrix as it will be shown, after any cut, so their row numbers
  // match the rows written.
  m_valueSpans = shown && !format ? ValueSpans(vars, *shown) : std::vector<std::pair<int, int>>();
  const int result = ShowMatrix(shown, titles, format, share);
  // Emptied again because ShowMatrix is also called directly, and spans left over would blank
  // cells of an unrelated matrix.
  m_valueSpans.clear();
  return result;
}

// Stacks one block per frequency. If the first block ends at row 20, the directive goes to row 21
// and the next block starts at row 22. A block that cannot be shown is skipped without moving the
// output row.
int SheetLayout::ShowFrequencyBlocks(const std::vector<std::vector<CVariable*>>& groups,
                                     const std::vector<std::string>* titles, bool join) {
  const int firstRow = m_nOutputRow;
  const bool standalone = m_bStandalone;
  int columns = 0, shownBlocks = 0;
  for (const std::vector<CVariable*>& group : groups) {
    const Matrix* shown = nullptr;
    if (!ShowJoined(group, titles, join, nullptr, 0, shown)) continue;
    ++shownBlocks;
    columns = std::max(columns, m_cells.ColumnCount());
    // The next block starts below a directive that tells the workbook
    // reader to go on there, as the system's own stacked blocks do.
    const int directiveRow = m_cells.RowCount() + 1;
    m_cells.SetRowCount(directiveRow);
    m_cells.SetText(1, directiveRow, "more_data");
    m_nOutputRow = directiveRow;
    // The blocks below keep the columns of the ones above.
    m_bStandalone = false;
  }
  // The mode and the output row are restored before the check below, so they are right for the
  // caller even when no block was shown.
  m_bStandalone = standalone;
  m_nOutputRow = firstRow;
  if (!shownBlocks) return 0;
  // No directive after the last block.
  m_cells.SetRowCount(m_cells.RowCount() - 1);
  m_cells.SetColumnCount(std::max(columns, m_cells.ColumnCount()));
  return 1;
}

// Shows a scalar or a matrix variable as it is, without joining and without a report format. Other
// kinds, and matrix variables without a value, return 0 and do not reach the recent names.
int SheetLayout::ShowOneVariable(const std::vector<std::string>* titles, CVariable* var) {
  if (!var) return 0;
  int result = 0;
  if (var->m_nKind == tok::SCALAR_NAME) {
    ShowScalar(*var);
    result = 1;
  } else if (IsMatrixKind(var->m_nKind) && var->HasValue()) {
    m_pEnvironment = EnvironmentOf(var);
    m_pHouse = var->m_pOwner;
    m_aTraceNodes.clear();
    const Matrix* m = var->GetMatrix();
    std::unique_ptr<Matrix> cut = CutToCommonPeriod(m, settings);
    const int kept = m_iReportFormat;
    // Set to -1 for this call so that EndOfShow takes the display for a plain one when it places
    // the active cell; the chosen format is put back afterwards.
    m_iReportFormat = -1;
    result = ShowMatrix(cut ? cut.get() : m, titles, nullptr, 0);
    m_iReportFormat = kept;
  }
  if (result && hooks.recentNames) hooks.recentNames({var});
  return result;
}

int SheetLayout::ShowScalars(const std::vector<CVariable*>& vars) {
  if (vars.empty()) return 0;
  const int n = static_cast<int>(vars.size());
  const int o = m_nOutputRow;
  SetColumnCount(2);
  m_cells.SetRowCount(o + n + 1);
  m_bFresh = false;
  const CellBlock area{1, o + 1, 2, o + n + 1};
  m_cells.ClearBlock(area);
  m_cells.SetCellType(area, CellType::kText);
  NumberFormat({2, o + 2, 2, o + n + 1});
  m_cells.SetText(1, o + 1, "Scalar");
  for (int k = 0; k < n; ++k) {
    const CVariable* var = vars[static_cast<std::size_t>(k)];
    // An entry that is not a scalar is passed over but keeps its row, which stays blank, so row o
    // + k + 2 still belongs to entry k.
    if (!var || var->m_nKind != tok::SCALAR_NAME) continue;
    m_cells.SetText(1, o + k + 2, var->GetName());
    m_cells.SetNumber(2, o + k + 2, var->GetScalar());
  }
  if (hooks.recentNames) hooks.recentNames(vars);
  if (hooks.activeCellChanged) hooks.activeCellChanged();
  if (m_bStandalone && hooks.broughtForward) hooks.broughtForward();
  return 1;
}

// Puts the name above the value, both in column 1, unlike the list of scalars, which puts them
// side by side.
void SheetLayout::ShowScalar(const CVariable& var) {
  const int o = m_nOutputRow;
  SetColumnCount(2);
  m_cells.SetRowCount(o + 2);
  m_bFresh = false;
  m_cells.ClearBlock({1, o + 1, 2, o + 2});
  m_cells.SetCellType({1, o + 1, 2, o + 2}, CellType::kText);
  m_cells.SetText(1, o + 1, var.GetName());
  NumberFormat({1, o + 2, 1, o + 2});
  m_cells.SetNumber(1, o + 2, var.GetScalar());
}

void SheetLayout::ShowCovariance(const CovarianceCorrelation& object) {
  // The layout is not standalone while it writes its blocks; afterwards the
  // grid is in the mode it had, so a report grid keeps its report.
  const bool wasStandalone = m_bStandalone;
  const int keptRow = m_nOutputRow;
  // A standalone sheet is filled from the top whatever the output row was; otherwise the block
  // goes below the output row.
  const int base = wasStandalone ? 0 : keptRow;
  m_bStandalone = false;
  SetColumnCount(3);
  // Rows are only added here, so content below the two heading rows is not cut off.
  m_cells.SetRowCount(std::max(m_cells.RowCount(), base + 2));
  m_bFresh = false;
  m_cells.ClearBlock({1, base + 1, 3, base + 2});
  m_cells.SetCellType({1, base + 1, 3, base + 2}, CellType::kText);
  m_cells.SetText(1, base + 1, LoadResourceString(kSampleSizeString));
  NumberFormat({2, base + 1, 2, base + 1});
  m_cells.SetNumber(2, base + 1, object.count);
  if (object.period.frequency >= 1) m_cells.SetText(3, base + 1, object.period.Format());
  m_cells.SetText(1, base + 2, LoadResourceString(kCovarianceString));
  m_nOutputRow = base + 2;
  // Passing the empty list rather than null keeps TitlesOr from bringing in the project's titles.
  if (object.covariance) ShowMatrix(object.covariance.get(), &m_noTitles);
  // Leaves one blank row before the second heading: if the covariance block ends at row 8, the
  // heading is in row 10 and the correlations start below it.
  const int row = m_cells.RowCount() + 2;
  m_cells.SetRowCount(row);
  m_cells.SetCellType({1, row, 1, row}, CellType::kText);
  m_cells.SetText(1, row, LoadResourceString(kCorrelationString));
  m_nOutputRow = row;
  const int decimals = settings.decimals;
  // Correlations lie between -1 and 1, so they get at least three decimals whatever the setting;
  // the user's number is restored after the block.
  settings.decimals = std::max(decimals, 3);
  if (object.correlation) ShowMatrix(object.correlation.get(), &m_noTitles);
  settings.decimals = decimals;
  m_bStandalone = wasStandalone;
  m_nOutputRow = wasStandalone ? 0 : keptRow;
}

void SheetLayout::EndSheetAtOutputRow(int row) {
  // The sheet ends at the output row, but rows below it that hold data
  // stay: a titled report block writes its title above the block it has
  // just laid out, and cutting there would drop the block.
  int lastCol = 0, lastRow = 0;
  m_cells.LastDataCell(lastCol, lastRow);
  m_cells.SetRowCount(std::max(row, lastRow));
}

void SheetLayout::PutOutputText(const std::string& text) {
  // The output position counts from 0 while cells count from 1, so position 0, 0 is the first
  // cell.
  const int col = m_nOutputCol + 1, row = m_nOutputRow + 1;
  SetColumnCount(col);
  EndSheetAtOutputRow(row);
  m_cells.ModifyFormat({1, row, col, row}, [](CellFormat& f) {
    f.type = CellType::kText;
    f.use = 3;
  });
  m_cells.SetText(col, row, text);
  m_bFresh = false;
  if (m_bStandalone && hooks.broughtForward) hooks.broughtForward();
}

void SheetLayout::PutOutputNumber(double value) {
  const int col = m_nOutputCol + 1, row = m_nOutputRow + 1;
  SetColumnCount(col);
  EndSheetAtOutputRow(row);
  NumberFormat({col, row, col, row});
  m_cells.SetNumber(col, row, value);
  m_bFresh = false;
  if (m_bStandalone && hooks.broughtForward) hooks.broughtForward();
}

std::string SheetLayout::GetActiveCellText() const {
  return m_cells.Text(m_cells.ActiveColumn(), m_cells.ActiveRow());
}

// ---------------------------------------------------------------- tables

int SheetLayout::ShowTable(const C2DTable& source, const TableSelection* columns, const TableSelection* rows) {
  // Lays out a table with its name in a row of its own on top, so table row r stands in grid row o
  // + r + 1 when nothing is left out. The selections are indexed from the first data row or
  // column. With Fr = 2, Lr = 5 and one row unselected, the height is 5 and the three remaining
  // rows fill o + 3 to o + 5.
  C2DTable& table = const_cast<C2DTable&>(source);  // GetFullName builds its text
  const int Fr = table.m_iFirstDataRow, Lr = table.m_iLastDataRow;
  const int Fc = table.m_iFirstDataCol, Lc = table.m_iLastDataCol;
  const int Ur = CountUnselected(rows, Lr - Fr + 1);
  const int Uc = CountUnselected(columns, Lc - Fc + 1);
  const int o = m_nOutputRow;
  const int width = Lc - Uc, height = Lr - Ur + 1;
  {
    SetColumnCount(width);
    m_cells.SetRowCount(o + height);
    m_bFresh = false;
    const CellBlock area{1, o + 1, width, o + height};
    m_cells.ClearBlock(area);
    m_cells.SetCellType(area, CellType::kText);
    NumberFormat({Fc, o + Fr + 1, width, o + height});
    m_cells.SetText(1, o + 1, table.GetFullName());
    m_cells.SetText(1, o + 2, table.m_strSpareName);
    const CStringArray& columnItems = table.m_aItems[0];
    const CStringArray& rowItems = table.m_aItems[1];
    const Matrix* m = table.m_pMatrix;
    int gridRow = o + Fr;
    for (int r = Fr; r <= Lr; ++r) {
      // Unselected rows do not advance gridRow, so the rows shown close up without gaps. The value
      // loop below skips by the same test and stays in step with these labels.
      if (!Selected(rows, r - Fr)) continue;
      ++gridRow;
      for (int f = 0; f < Fc - 1; ++f) m_cells.SetText(f + 1, gridRow, GetArrayField(rowItems, r - Fr, f));
    }
    int gridCol = Fc - 1;
    for (int c = Fc; c <= Lc; ++c) {
      if (!Selected(columns, c - Fc)) continue;
      ++gridCol;
      // Writes Fr - 1 header fields into rows o + 2 to o + Fr, directly above the first data row.
      for (int f = 0; f + 2 <= Fr; ++f) m_cells.SetText(gridCol, o + 2 + f, GetArrayField(columnItems, c - Fc, f));
      // Without a matrix the labels are still shown and the value cells stay empty.
      if (!m) continue;
      int row = o + Fr;
      for (int r = Fr; r <= Lr; ++r) {
        if (!Selected(rows, r - Fr)) continue;
        ++row;
        const int i = r - Fr + 1, j = c - Fc + 1;
        // The table's ranges and its matrix are separate, so the position is checked before the
        // data is read by a computed offset.
        if (i < 1 || i > m->rows() || j < 1 || j > m->cols()) {
          RaiseResourceErrorWithText(kTableReadErrorString, table.GetFullName());
          return 1;
        }
        m_cells.SetNumber(gridCol, row, m->data()[static_cast<std::ptrdiff_t>(j - 1) * m->rows() + (i - 1)]);
      }
    }
    if (settings.growOption != 0) AddTableGrowth(o + 1, o + height, 1, width);
  }
  if (hooks.activeCellChanged) hooks.activeCellChanged();
  if (m_bStandalone && hooks.broughtForward) hooks.broughtForward();
  return 1;
}

namespace {

// The end year must be later than the start year, so two names within the same year do not make an
// axis.
bool TimeAxis(const TimePeriod& p) { return p.startYear > 0 && p.endYear > p.startYear && p.frequency >= 1; }

// The number of periods from one name to the other: quarterly, from quarter 3 of 2000 to quarter 2
// of 2001 is 1 * 4 - 3 + 2 = 3. Names that do not parse as a period give 0, which callers take as
// no figure.
int PeriodsBetween(const std::string& earlier, const std::string& later) {
  const TimePeriod p = ParseTimePeriod(earlier, later);
  if (p.frequency < 1) return 0;
  return (p.endYear - p.startYear) * p.frequency - p.startSub + p.endSub;
}

}  // namespace

// Adds growth between neighbouring time points, below the table if the row names form a time axis,
// otherwise to its right if the column names do. Only the first axis found is used, so a table
// with time in both directions gets growth down the rows alone.
void SheetLayout::AddTableGrowth(int r1, int r2, int c1, int c2) {
  // Down the rows: the first row whose name and the last row's name make a
  // period starts the time axis.
  const std::string lastRowName = m_cells.Text(1, r2);
  for (int r = r1 + 2; r <= r2 - 1; ++r) {
    if (!TimeAxis(ParseTimePeriod(m_cells.Text(1, r), lastRowName))) continue;
    // With the axis from row 4 to the last row 7 there are three pairs, and their growth rows are
    // 8 to 10.
    const int pairs = r2 - r;
    m_cells.SetRowCount(std::max(m_cells.RowCount(), r2 + pairs));
    m_cells.SetCellType({1, r2 + 1, 1, r2 + pairs}, CellType::kText);
    NumberFormat({2, r2 + 1, c2, r2 + pairs}, 1);
    for (int i = r; i < r2; ++i) {
      const int out = i + pairs + 1;
      const std::string a = m_cells.Text(1, i), b = m_cells.Text(1, i + 1);
      m_cells.SetText(1, out, FormatGrowthFormula(settings.growOption, a, b));
      // Neighbouring rows may be several periods apart, so the distance is worked out for each
      // pair and growth options 1 and 2 spread the change over it.
      const int k = PeriodsBetween(a, b);
      for (int c = c1 + 1; c <= c2; ++c) {
        if (m_cells.KindAt(c, i) != CellValue::kNumber || m_cells.KindAt(c, i + 1) != CellValue::kNumber) continue;
        const double earlier = m_cells.Number(c, i);
        if (earlier == 0 || k < 1) continue;
        m_cells.SetNumber(c, out, TableGrowthFigure(settings.growOption, earlier, m_cells.Number(c, i + 1), k));
      }
    }
    return;
  }
  // Across the columns, on the row below the first.
  const int labelRow = r1 + 1;
  // The same steps as above with rows and columns exchanged: names come from the label row and
  // figures go into new columns after c2.
  const std::string lastName = m_cells.Text(c2, labelRow);
  for (int c = c1 + 1; c <= c2 - 1; ++c) {
    if (!TimeAxis(ParseTimePeriod(m_cells.Text(c, labelRow), lastName))) continue;
    const int pairs = c2 - c;
    SetColumnCount(std::max(m_cells.ColumnCount(), c2 + pairs));
    m_cells.SetCellType({c2 + 1, labelRow, c2 + pairs, labelRow}, CellType::kText);
    NumberFormat({c2 + 1, labelRow + 1, c2 + pairs, r2}, 1);
    for (int i = c; i < c2; ++i) {
      const int out = i + pairs + 1;
      const std::string a = m_cells.Text(i, labelRow), b = m_cells.Text(i + 1, labelRow);
      m_cells.SetText(out, labelRow, FormatGrowthFormula(settings.growOption, a, b));
      const int k = PeriodsBetween(a, b);
      for (int r = labelRow + 1; r <= r2; ++r) {
        if (m_cells.KindAt(i, r) != CellValue::kNumber || m_cells.KindAt(i + 1, r) != CellValue::kNumber) continue;
        const double earlier = m_cells.Number(i, r);
        if (earlier == 0 || k < 1) continue;
        m_cells.SetNumber(out, r, TableGrowthFigure(settings.growOption, earlier, m_cells.Number(i + 1, r), k));
      }
    }
    return;
  }
}

int SheetLayout::ShowListItems(const std::vector<std::string>& headings,
                               const std::vector<std::vector<std::string>>& rows) {
  const int n = static_cast<int>(rows.size());
  const int o = m_nOutputRow;
  // A wide working width, so rows of unknown length can be written before the sheet is cut to its
  // headings below.
  SetColumnCount(500);
  m_cells.SetRowCount(o + n + 1);
  m_bFresh = false;
  m_cells.SetCellType({1, o + 1, 500, o + n + 1}, CellType::kText);
  m_cells.ClearBlock({1, o + 1, 500, o + n + 1});
  // Headings start in column 2 while the row texts start in column 1, so the first text of a row
  // has no heading above it.
  for (std::size_t k = 0; k < headings.size(); ++k) m_cells.SetText(static_cast<int>(k) + 2, o + 1, headings[k]);
  for (int i = 0; i < n; ++i) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(i)];
    for (std::size_t k = 0; k < row.size(); ++k) m_cells.SetText(static_cast<int>(k) + 1, o + i + 2, row[k]);
  }
  // Goes straight to the cells, because the layout's own SetColumnCount would keep all 500 columns
  // on a sheet that is not standalone. Texts beyond the last heading fall outside the final width.
  m_cells.SetColumnCount(static_cast<int>(headings.size()) + 1);
  if (m_bStandalone && hooks.broughtForward) hooks.broughtForward();
  return 1;
}

// ---------------------------------------------------------------- report format

int SheetLayout::ShowReportFormat(const Matrix& m, const std::vector<std::string>& titles, const std::string& format,
                                  int share) {
  // One row per matrix column and one grid column per comma field of the format. The matrix must
  // be dated, which ShowMatrix has checked, since the labels are read below without a test for
  // null.
  const int C = m.cols(), R = m.rows();
  const int N = CountCommaFields(format);
  // Limits the label columns shown: with five titles and a level index of 1 this is min(4, 2) = 2,
  // giving three label columns. With no titles one label column remains.
  const int H = std::min(static_cast<int>(titles.size()) - 1, std::max(settings.levelIndex, 2));
  const int headerCols = std::max(H, 0) + 1;
  const int X = format.find_first_of("/^") != std::string::npos ? 1 : 0;
  const int o = m_nOutputRow;
  // With a share the rows double, because a "<Share>" line and a second set of rows follow. For C
  // = 3 values are in rows 2 to 4, the line in row 5 and shares in rows 6 to 8, counted from o.
  const int rows = X + (share > 0 ? 2 * (C + 1) : C + 1);
  SetColumnCount(headerCols + N);
  m_cells.SetRowCount(o + rows);
  m_bFresh = false;
  m_cells.ClearBlock({1, o + 1, headerCols + N, o + rows});
  m_cells.SetCellType({1, o + 1, headerCols, o + rows}, CellType::kText);
  m_cells.SetCellType({1, o + 1, headerCols + N, o + 1}, CellType::kText);
  for (int k = 0; k < headerCols && k < static_cast<int>(titles.size()); ++k)
    m_cells.SetText(k + 1, o + 1, titles[static_cast<std::size_t>(k)]);
  const CStringArray& texts = ColumnTexts(m);
  for (int j = 1; j <= C; ++j)
    for (int k = 0; k < headerCols; ++k) m_cells.SetText(k + 1, o + j + 1, GetArrayField(texts, j - 1, k));
  if (share > 0) {
    m_cells.SetText(1, o + C + 2, "<Share>");
    for (int j = 1; j <= C; ++j) m_cells.SetText(1, o + C + 2 + j, GetArrayField(texts, j - 1, 0));
  }
  if (N > 0 && rows > 1) NumberFormat({headerCols + 1, o + 2, headerCols + N, o + rows});

  const TimePeriod& period = m.labels()->m_TimePeriod;
  auto rowOf = [&](const TimePeriod& point) { return TimePointRow(period, point.startYear, point.startSub); };
  auto inRange = [&](std::int64_t row) { return row >= 1 && row <= R; };
  auto value = [&](std::int64_t row, int j) {
    return m.data()[static_cast<std::ptrdiff_t>(j - 1) * R + static_cast<std::ptrdiff_t>(row - 1)];
  };
  bool reported = false;
  // A point outside the period: a run reports it and goes on; otherwise the
  // display stops at the first one.
  auto outside = [&](const TimePeriod& point, int j) -> bool {
    // The hook is asked once per display, for the first bad point. If it answers true, later bad
    // points just leave their cells empty; if it answers false or is not set, the display ends
    // with 0.
    if (reported) return true;
    reported = true;
    std::string message = point.FormatStart() + " is out of range of " + period.Format() +
                          " for one of the Matrix from " + GetArrayField(texts, j - 1, 0);
    return hooks.outOfRange ? hooks.outOfRange(message) : false;
  };
  for (int f = 1; f <= N; ++f) {
    const int col = headerCols + f;
    std::string field = GetCommaField(format, f - 1);
    m_cells.SetText(col, o + 1, field);
    TimePeriod a, b;
    const int kind = ParseTimeIndexPair(format, f - 1, a, b);
    double base = 0;
    std::vector<double> shownValues(static_cast<std::size_t>(C) + 1, 0.0);
    std::vector<char> hasValue(static_cast<std::size_t>(C) + 1, 0);
    for (int j = 1; j <= C; ++j) {
      const int row = o + j + 1;
      const std::int64_t ra = rowOf(a);
      if (!inRange(ra)) {
        if (!outside(a, j)) return 0;
        continue;
      }
      if (kind == kReportPoint) {
        const double v = value(ra, j);
        m_cells.SetNumber(col, row, v);
        shownValues[static_cast<std::size_t>(j)] = v;
        hasValue[static_cast<std::size_t>(j)] = 1;
        // The base for the shares is the value of matrix column number share in this same field.
        if (j == share) base = v;
        continue;
      }
      const std::int64_t rb = rowOf(b);
      if (!inRange(rb)) {
        if (!outside(b, j)) return 0;
        continue;
      }
      // Growth and ratio cells get one more decimal than plain values; points have already left
      // the loop above.
      NumberFormat({col, row, col, row}, 1);
      if (kind == kReportGrowthPair) {
        bool defined = true;
        // Here n is the distance between the two points in periods, so the figure is growth per
        // period and not over the whole stretch.
        const double g = ReportGrowth(value(ra, j), value(rb, j), static_cast<int>(rb - ra), defined);
        if (defined) m_cells.SetNumber(col, row, g);
      } else if (value(rb, j) != 0) {
        m_cells.SetNumber(col, row, value(ra, j) / value(rb, j));
      }
    }
    // Runs after the column is complete, because the base may stand in a lower row than values
    // that need it. With a base of 200, a value of 50 gives 25. If the base is zero or was out of
    // range, the share cells stay empty.
    if (kind == kReportPoint && share > 0 && base != 0) {
      for (int j = 1; j <= C; ++j) {
        if (!hasValue[static_cast<std::size_t>(j)]) continue;
        const int row = o + C + 2 + j;
        NumberFormat({col, row, col, row}, 1);
        m_cells.SetNumber(col, row, shownValues[static_cast<std::size_t>(j)] / base * 100.0);
      }
    }
  }
  return 1;
}

// ---------------------------------------------------------------- borders

void SheetLayout::ClearCellBorders() {
  m_cells.ClearBlock({1, 1, -1, -1});
  m_cells.SetBorder({1, 1, -1, -1}, 0, kBorderNone, 0);
}

// A row of -1 means the last row, and a row beyond the end extends the sheet. Other values below 1
// are ignored, as is -1 on a sheet without rows.
void SheetLayout::MarkRow(int row, bool red, bool thick) {
  if (row == -1) row = m_cells.RowCount();
  if (row > m_cells.RowCount()) m_cells.SetRowCount(row);
  if (row < 1) return;
  m_cells.SetBorder({1, row, -1, row}, kBorderBottom, thick ? kBorderThick : kBorderSolid, red ? kRed : kBlue);
}

// Handles -1 and columns past the end as MarkRow does for rows, but draws on the left edge, so
// callers pass the column after the boundary, whereas MarkRow takes the row before it.
void SheetLayout::MarkColumn(int col, bool red, bool thick) {
  if (col == -1) col = m_cells.ColumnCount();
  if (col > m_cells.ColumnCount()) m_cells.SetColumnCount(col);
  if (col < 1) return;
  m_cells.SetBorder({col, 1, col, -1}, kBorderLeft, thick ? kBorderThick : kBorderSolid, red ? kRed : kBlue);
}
