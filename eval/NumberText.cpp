/*
 * Writes numbers and whole matrices as tab-separated text. MatrixText turns away matrices without
 * values, settles the number of digits and chooses between two layouts: rows headed by time points
 * when the matrix is dated, otherwise rows headed by names or numbers. Both layouts send their
 * values through AppendRowValues to NumberText and finish lines with EndLine, which removes the
 * tab left after the last value.
 */
#include "eval/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "util/StringArrayFields.h"
#include "matrix/TimePointText.h"
#include "host/ProcessState.h"
#include "matrix/Matrix.h"

namespace {

// The whole number nearest to value, halves away from zero: the first
// decimal digit (of ten times the value, truncated) decides.
double RoundToWhole(double value) {
  const double tenths = std::trunc(value * 10.0);
  // For -2.5 the tenths are -25 and the digit is -5, so the value moves to -3.5 and truncates to
  // -3. For 2.46 the digit is 4 and the result is 2.
  const double firstDecimal = std::fmod(tenths, 10.0);
  if (firstDecimal >= 5.0) value += 1.0;
  else if (firstDecimal <= -5.0) value -= 1.0;
  return std::trunc(value) + 0.0;  // + 0.0: no "-0" for small negatives
}

// The format must take the digits through a `*` precision, followed by one double. An output error
// gives an empty text.
std::string Formatted(const char* format, int digits, double value) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, digits, value);
  if (length < 0) return std::string();
  if (static_cast<std::size_t>(length) < sizeof buffer) return std::string(buffer, length);
  // The first call returned the full length needed, so a second one into an exact buffer suffices:
  // 1e100 without decimals needs 101 characters, plus one for the terminator that resize drops
  // again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, digits, value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void TrimTrailingWhite(std::string& line) {
  const auto end = line.find_last_not_of(" \t\r\n");
  // A line of nothing but white space is emptied completely.
  line.erase(end == std::string::npos ? 0 : end + 1);
}

// Leading tabs stay, so the remaining items keep their columns; only empty items at the end
// vanish.
void EndLine(std::string& text, std::string line) {
  TrimTrailingWhite(line);
  text += line;
  text += '\n';
}

// A start year of -1 marks a matrix without dates. AppendDatedTable uses the labels without
// testing them and so depends on this check.
bool IsDated(const Matrix& matrix) {
  const MatrixLabels* labels = matrix.labels();
  return labels && labels->m_TimePeriod.startYear != -1 && labels->m_TimePeriod.frequency >= 1;
}

// The static empty array lets a matrix without labels return a valid reference, from which the
// callers read empty fields.
const CStringArray& ColumnTexts(const Matrix& matrix) {
  static const CStringArray kNone;
  return matrix.labels() ? matrix.labels()->m_ColumnTexts : kNone;
}

const CStringArray& RowNames(const Matrix& matrix) {
  static const CStringArray kNone;
  return matrix.labels() ? matrix.labels()->m_RowNames : kNone;
}

void AppendRowValues(std::string& line, const Matrix& matrix, int row, int digits) {
  const double* values = matrix.data();
  for (int column = 0; column < matrix.cols(); ++column) {
    line += NumberText(values[static_cast<std::size_t>(column) * matrix.rows() + row], digits);
    line += '\t';
  }
}

void AppendDatedTable(std::string& text, const Matrix& matrix, int digits) {
  const std::string& title = matrix.GetName();
  // The matrix name is printed only above two or more columns, after a blank line.
  if (!title.empty() && matrix.cols() >= 2) EndLine(text, "\n\t" + title);
  // Header lines of the column texts: the name, the next line, and a third
  // one when more than two digits are printed.
  const int headerLines = Process().options.floatDigits > 2 ? 3 : 2;
  for (int field = 0; field < headerLines; ++field) {
    std::string line;
    bool any = false;
    for (int column = 0; column < matrix.cols(); ++column) {
      const std::string item = GetArrayField(ColumnTexts(matrix), column, field);
      any = any || !item.empty();
      line += '\t';
      line += item;
    }
    // A header line whose items are all empty is left out, not printed blank.
    if (any) EndLine(text, std::move(line));
  }
  const TimePeriod& period = matrix.labels()->m_TimePeriod;
  for (int row = 0; row < matrix.rows(); ++row) {
    // Row 0 is the start of the period, and each further row lies one time point later.
    std::string line = ShiftTimePeriod(period, row).FormatStart();
    line += '\t';
    AppendRowValues(line, matrix, row, digits);
    EndLine(text, std::move(line));
  }
}

void AppendPlainTable(std::string& text, const Matrix& matrix, int digits) {
  std::string head = matrix.GetName();
  head += '\t';
  for (int column = 0; column < matrix.cols(); ++column) {
    std::string name = GetArrayField(ColumnTexts(matrix), column, 0);
    // Unnamed columns and rows are numbered from the matrix's own lower bound: with a bound of 0,
    // the third column is headed 2.
    head += name.empty() ? std::to_string(matrix.col_lower_bound() + column) : name;
    head += '\t';
  }
  EndLine(text, std::move(head));
  for (int row = 0; row < matrix.rows(); ++row) {
    std::string name = GetArrayField(RowNames(matrix), row, 0);
    std::string line = name.empty() ? std::to_string(matrix.row_lower_bound() + row) : name;
    line += '\t';
    AppendRowValues(line, matrix, row, digits);
    EndLine(text, std::move(line));
  }
}

}  // namespace

// Digits are significant digits, not decimals: with 3, the value 2.5 is written 2.50. Below 1 the
// number is rounded to a whole one.
std::string NumberText(double value, int digits) {
  // A zero is written 0 whatever its sign (m - t of equal values is -0 when
  // it is computed as -(t - m)); adding 0.0 turns -0.0 into 0.
  if (digits >= 1) return Formatted("%#.*G", std::min(digits, kMaxPrintedDigits), value + 0.0);
  return Formatted("%.*f", 0, RoundToWhole(value) + 0.0);
}

int PrintDigits(int digits) { return digits == -1 ? Process().options.floatDigits : digits; }

// Converting NaN or a value beyond the int range is undefined in C++, so these cases are settled
// before the cast: NaN gives 0 and values too large or too small give the nearest limit.
int TruncateTowardZero(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

std::string MatrixText(const Matrix& matrix, int digits) {
  if (!matrix.IsValid() || matrix.rows() < 1 || matrix.cols() < 1 || !matrix.data()) return std::string();
  // Resolved once here, so that the layouts below receive an actual count in place of the -1 that
  // asks for the option's value.
  digits = PrintDigits(digits);
  std::string text;
  if (IsDated(matrix)) AppendDatedTable(text, matrix, digits);
  else AppendPlainTable(text, matrix, digits);
  return text;
}
