/*
 * Turns the selected columns of a table slice into separate one-column matrices over the selected
 * rows. The row names are first tested for being consecutive time points; the resulting period is
 * then written to every matrix built. Names come from the caller's list starting at a given
 * position, and problems with rows or names are raised as errors.
 */
#include "panes/logic/TableVariables.h"

#include <algorithm>

#include "host/StringTable.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/Table2D.h"
#include "matrix/TimePointText.h"
#include "util/StringArrayFields.h"

namespace {

constexpr int kNoRowSelected = 64044;
constexpr int kRowsOutOfOrder = 64045;

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Formatted(int id, int value) {
  std::string text = LoadResourceString(id);
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

}  // namespace

TimePeriod PeriodOfRowNames(const std::vector<std::string>& rowNames, bool& ordered) {
  ordered = true;
  TimePeriod undated;
  undated.frequency = 0;
  const int r = static_cast<int>(rowNames.size());
  if (r < 2) return undated;
  TimePeriod period = ParseTimePeriod(Trim(rowNames.front()), Trim(rowNames.back()));
  // A frequency below 1 counts as 1, which keeps the division and remainder below defined.
  const int frequency = std::max(1, period.frequency);
  // Counts the points from first to last: quarter 2 of 2001 to quarter 1 of 2002 is 4 - 2 + 1 + 1
  // = 4, so four row names are required. Any other count means undated, not out of order.
  if ((period.endYear - period.startYear) * frequency - period.startSub + period.endSub + 1 != r) return undated;
  if (period.frequency < 1) period.frequency = 1;
  // Every row between must be the next point.
  for (int k = 0; k < r; ++k) {
    const TimePeriod point = ParseTimePoint(Trim(rowNames[static_cast<std::size_t>(k)]));
    // Steps count from the first sub-period of the start year. Starting at quarter 2, k = 3 gives
    // 4 steps, which is quarter 1 of the next year.
    const int steps = period.startSub - 1 + k;
    const int year = period.startYear + steps / frequency;
    const int sub = steps % frequency + 1;
    const int pointSub = std::max(1, point.startSub);
    if (point.startYear != year || (frequency > 1 && pointSub != sub)) {
      ordered = false;
      break;
    }
  }
  return period;
}

void BuildSelectionVariables(C2DTable& slice, const SelectionFlags& columns, const SelectionFlags& rows,
                             const std::vector<std::string>& names, int first,
                             std::vector<std::unique_ptr<Matrix>>& out) {
  const Matrix* data = slice.m_pMatrix;
  // A slice without a matrix adds nothing and raises no error.
  if (!data) return;
  std::vector<int> selectedRows;
  for (int i = 0; i < static_cast<int>(rows.size()) && i < data->rows(); ++i)
    if (rows[static_cast<std::size_t>(i)]) selectedRows.push_back(i);
  const int r = static_cast<int>(selectedRows.size());
  if (r < 1) {
    RaiseErrorText(Formatted(kNoRowSelected, r));
    return;
  }
  const CStringArray& rowItems = slice.m_aItems[1];
  const CStringArray& columnItems = slice.m_aItems[0];
  std::vector<std::string> rowNames;
  for (int row : selectedRows) rowNames.push_back(GetArrayField(rowItems, row, 0));
  bool ordered = true;
  const TimePeriod period = PeriodOfRowNames(rowNames, ordered);
  // Undated rows are accepted and simply carry no period; only rows whose ends make a full period
  // must also be in order.
  if (period.frequency >= 1 && !ordered) {
    RaiseErrorText(LoadResourceString(kRowsOutOfOrder));
    return;
  }
  // m advances per selected column, not per table column: with first = 3 and flags 0,1,1 the
  // columns 1 and 2 take names[3] and names[4]. The messages count names from 1. Matrices appended
  // before a name error stay in out.
  int m = first;
  for (int c = 0; c < static_cast<int>(columns.size()) && c < data->cols(); ++c) {
    if (!columns[static_cast<std::size_t>(c)]) continue;
    if (m >= static_cast<int>(names.size())) {
      RaiseError("Corresponding variable name of %d is not found", m + 1);
      return;
    }
    const std::string name = Trim(names[static_cast<std::size_t>(m)]);
    if (name.empty()) {
      RaiseError("Variable name is blank for number %d", m + 1);
      return;
    }
    auto matrix = std::make_unique<Matrix>(r, 1);
    matrix->SetLabels(new MatrixLabels(), true);
    MatrixLabels* labels = matrix->labels();
    const int dataRows = data->rows();
    for (int k = 0; k < r; ++k) {
      // The slice is stored column by column: with 10 rows, row 4 of column 2 is element 24.
      matrix->data()[k] = data->data()[static_cast<std::size_t>(c) * dataRows + selectedRows[static_cast<std::size_t>(k)]];
      labels->m_RowNames.push_back(GetArrayStringOneLine(rowItems, selectedRows[static_cast<std::size_t>(k)]));
    }
    // The column text is a list of fields separated by line feeds: variable name, table name, the
    // spare name if there is one, and the column item. The item is therefore the third or the
    // fourth field.
    std::string text = name + "\n" + slice.GetFullName();
    if (!slice.m_strSpareName.empty()) text += "\n" + slice.m_strSpareName;
    text += "\n" + GetArrayStringOneLine(columnItems, c);
    labels->m_ColumnTexts.assign(1, text);
    if (period.frequency >= 1) labels->m_TimePeriod = period;
    out.push_back(std::move(matrix));
    ++m;
  }
}
