/*
 * Lays a matrix out as a text table held by columns, each element of the output array being one
 * column and its fields the rows. FormatMatrixText writes the header rows, then takes the format
 * text field by field, converts the time points of each field to matrix rows with RowOf, and
 * writes the computed numbers through MatrixTableCellText. A cell that cannot be computed is
 * skipped, not filled with a substitute. Share columns stand to the right of the value columns and
 * are filled for single time points only.
 */
#include "eval/MatrixTextTable.h"

#include <cmath>
#include <cstdio>

#include "matrix/ReportFormat.h"
#include "util/StringArrayFields.h"
#include "host/ProcessState.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/OutputLines.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/SymbolHouse.h"

namespace {

// The 1-based row of time point p in a matrix dated by period.
std::int32_t RowOf(const TimePeriod& period, const TimePeriod& p) {
  // A frequency or start sub-period below 1 counts as 1. For quarterly data from 1990 quarter 2,
  // the point 1991 quarter 1 gives 4 - 2 + 1 + 1 = row 4. The result can lie outside the matrix,
  // so callers must test it before reading.
  const std::int32_t f = std::max(period.frequency, 1);
  const std::int32_t ss = std::max(period.startSub, 1);
  return (p.startYear - period.startYear) * f - ss + p.startSub + 1;
}

std::string ColumnTextLine(const Matrix& m, int column, int line) {
  const MatrixLabels* labels = m.labels();
  if (!labels) return {};
  return GetArrayField(labels->m_ColumnTexts, column - 1, line);
}

// Reports the first point outside the matrix once per table, and only
// while a program runs in a speaking environment.
struct OutOfRangeReport {
  // Set by the first call even when that call prints nothing, so the conditions for speaking are
  // examined once per table.
  bool decided = false;
  void Report(const TimePeriod& point, const Matrix& m, int column) {
    if (decided) return;
    decided = true;
    CEnvironment* env = CurrentEnvironment();
    if (!env || env->m_bSilent || Process().runFlag != 1) return;
    const TimePeriod period = m.labels() ? m.labels()->m_TimePeriod : TimePeriod{};
    ReportErrorF(*env, "%s is out of range of %s for one of the Matrix from %s", point.FormatStart().c_str(),
                 period.Format().c_str(), ColumnTextLine(m, column, 0).c_str());
  }
};

}  // namespace

std::string MatrixTableCellText(double value, int decimalPlaces) {
  // Large enough for any whole number written below: the largest double has 309 digits, plus a
  // sign.
  char buffer[400];
  if (decimalPlaces >= 1) {
    char format[32];
    // Four places make the format "%#.4G", which counts significant digits and keeps trailing
    // zeros: 2.5 becomes 2.500.
    std::snprintf(format, sizeof format, "%%#.%dG", decimalPlaces);
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
  }
  // fmod keeps the sign of its first argument, so a negative value never reaches 5 here and is
  // merely truncated.
  const double tenths = std::fmod(std::trunc(value * 10.0), 10.0);
  const double whole = std::trunc(value + (tenths >= 5.0 ? 1.0 : 0.0));
  // "%.0f" of a whole number is its "%d" text, and it holds values past int.
  std::snprintf(buffer, sizeof buffer, "%.0f", whole + 0.0);
  return buffer;
}

int FormatMatrixText(std::vector<std::string>& out, const Matrix& m, const std::vector<std::string>* titles,
                     std::string_view format, int shareColumn, const MatrixTextSettings& settings) {
  // Declared outside the branch because titles may point to it for the rest of the function.
  std::vector<std::string> projectTitles;
  if (!titles) {
    CEnvironment* env = CurrentEnvironment();
    const CSymbolHouse* house = env && env->m_pHouse ? env->m_pHouse->m_pParent : nullptr;
    if (house) projectTitles = house->m_aAttributeTitles;
    titles = &projectTitles;
  }
  const int C = m.cols();
  // A is the last header line, counted from 0. Three titles with five lines asked for give A = 2,
  // so the header fills rows 1 to 3 and the first time point goes to row 4. With no titles A is -1
  // and no header row is written.
  const int A = std::min(static_cast<int>(titles->size()) - 1, std::max(settings.attributeLinesShown, 0));

  // Header rows 1 .. A + 1.
  for (int j = 0; j <= A; ++j) {
    SetArrayField(out, 0, j + 1, (*titles)[static_cast<std::size_t>(j)]);
    for (int c = 1; c <= C; ++c) {
      std::string text = ColumnTextLine(m, c, j);
      // Only the very first column name is cut at its first comma; without a comma, find returns
      // npos and the text stays whole.
      if (c == 1 && j == 0) text = text.substr(0, text.find(','));
      SetArrayField(out, c, j + 1, text);
    }
  }
  // Table column C + 1 holds the share heading, and the shares of matrix columns 1 .. C follow in
  // C + 2 .. 2C + 1.
  if (shareColumn >= 1) {
    SetArrayField(out, C + 1, 1, "<Share>");
    for (int c = 1; c <= C; ++c) SetArrayField(out, C + 1 + c, 1, ColumnTextLine(m, c, 0));
  }

  const TimePeriod period = m.labels() ? m.labels()->m_TimePeriod : TimePeriod{};
  const double* data = m.data();
  auto at = [&](int row, int column) { return data[static_cast<std::size_t>(column - 1) * m.rows() + (row - 1)]; };
  auto inside = [&](int row) { return row >= 1 && row <= m.rows(); };
  OutOfRangeReport report;

  const int fields = CountCommaFields(format);
  for (int q = 0; q < fields; ++q) {
    const int r = A + 2 + q;
    SetArrayField(out, 0, r, GetCommaField(format, q));
    TimePeriod p1, p2;
    const int kind = ParseTimeIndexPair(format, q, p1, p2);
    double base = 0.0;
    int baseRow = 0;
    for (int c = 1; c <= C; ++c) {
      const int r1 = RowOf(period, p1);
      if (!inside(r1)) {
        report.Report(p1, m, c);
        continue;
      }
      const double x = at(r1, c);
      double value = x;
      if (kind != kReportPoint) {
        const int r2 = RowOf(period, p2);
        if (!inside(r2)) {
          report.Report(p2, m, c);
          continue;
        }
        const double y = at(r2, c);
        // The distance in periods from the first point to the second; it is negative when the
        // second point is the earlier one.
        const int n = r2 - r1;
        if (n == 0) {
          value = 0.0;
        } else if (kind == kReportGrowthPair) {
          if (x == 0.0) continue;
          const double ratio = y / x;
          if (ratio < 0.0 && n % 2 == 0) continue;
          // An odd root of a negative ratio keeps its sign.
          const double root = ratio < 0.0 ? -std::pow(-ratio, 1.0 / n) : std::pow(ratio, 1.0 / n);
          // Growth from 100 to 121 over two periods: the ratio 1.21 has the root 1.1, which gives
          // 10 percent per period.
          value = root * 100.0 - 100.0;
        } else {
          if (y == 0.0) continue;
          // Here the first point is the numerator, whereas growth divides the second point's value
          // by the first's.
          value = x / y;
        }
      }
      SetArrayField(out, c, r, MatrixTableCellText(value, settings.decimalPlaces));
      if (shareColumn == c && kind == kReportPoint) {
        base = value;
        baseRow = r1;
      }
    }
    // Shares wait until the whole row is done, because the base column may come after others. With
    // a base of 200, a value of 50 is written as 25; a zero base, or a share column beyond C,
    // leaves the shares empty.
    if (shareColumn >= 1 && kind == kReportPoint && baseRow >= 1 && base != 0.0)
      for (int c = 1; c <= C; ++c)
        SetArrayField(out, C + 1 + c, r, MatrixTableCellText(at(baseRow, c) / base * 100.0, settings.decimalPlaces));
  }
  return 1;
}
