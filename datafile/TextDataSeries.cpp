/*
 * Moves the matrices that data blocks loaded into an environment over to the caller's list, and
 * reads the period notes that go with them. A parsed note reaches the transfer through a map by
 * variable key, where it cuts a widened matrix back and sets its time period. The transfer then
 * reports blocks whose number count does not match their noted period, and empties both of the
 * environment's lists.
 */
#include "datafile/TextDataSeries.h"

#include <cstdio>

#include "util/FormatText.h"
#include "util/PathNames.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/SymbolHouse.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {
constexpr std::string_view kPeriodComment = "//Period: ";
}  // namespace

LoadedSeries::LoadedSeries() = default;
LoadedSeries::LoadedSeries(LoadedSeries&&) noexcept = default;
LoadedSeries& LoadedSeries::operator=(LoadedSeries&&) noexcept = default;
LoadedSeries::~LoadedSeries() = default;

std::optional<TimePeriod> ParsePeriodComment(std::string_view line) {
  if (line.substr(0, kPeriodComment.size()) != kPeriodComment) return std::nullopt;
  const std::string rest(line.substr(kPeriodComment.size()));
  // All five numbers must convert and the frequency must be above 1: "[1990.1 To 1992.4 #4]" gives
  // 1990, 1, 1992, 4 and 4, while "#1" gives no period.
  TimePeriod p{-1, 1, -1, 1, 0};
  if (std::sscanf(rest.c_str(), "[%d.%d To %d.%d #%d]", &p.startYear, &p.startSub, &p.endYear, &p.endSub,
                  &p.frequency) == 5 &&
      p.frequency > 1)
    return p;
  return std::nullopt;
}

void TakeBlockSeries(CEnvironment& env, const std::map<std::string, TimePeriod>& periods, const std::string& path,
                     std::vector<LoadedSeries>& out, std::vector<std::string>& said) {
  for (CVariable* variable : env.m_aLoadedVariables) {
    if (!variable || !variable->HasValue()) continue;
    if (variable->m_nKind != tok::MATRIX_NAME && variable->m_nKind != tok::PARAM_MATRIX_NAME &&
        variable->m_nKind != tok::MATRIX_DERIVATIVE_NAME)
      continue;
    Matrix* matrix = variable->GetMatrix();
    if (!matrix) continue;
    // The variable gives up its value before series takes ownership, so the matrix does not have
    // two holders.
    variable->StoreValue(VariableValue());
    LoadedSeries series;
    series.name = variable->GetName();
    series.matrix.reset(matrix);
    // The noted period is the series' own; the marks may have widened the
    // matrix with zero rows for points the series does not have.
    const auto period = periods.find(VariableKey(series.name));
    if (period != periods.end() && series.matrix->labels()) {
      const std::int32_t points = period->second.GetPointCount();
      // With 12 rows, a noted 10 points cuts the matrix to 10; a noted 14 leaves rows and period
      // alone.
      if (points >= 1 && points <= series.matrix->rows()) {
        if (points < series.matrix->rows()) series.matrix->resize(points, 1);
        series.matrix->labels()->m_TimePeriod = period->second;
      }
    }
    out.push_back(std::move(series));
  }
  env.m_aLoadedVariables.clear();
  for (const CEnvironment::DataBlockFill& fill : env.m_aBlockFills) {
    // A block whose numbers fill the period its writer noted was only
    // widened by its marks, and was cut back to that period above.
    const auto noted = periods.find(VariableKey(fill.firstName));
    // Two series over 10 noted points need 20 values; the product is taken in 64 bits so it cannot
    // overflow.
    if (noted != periods.end() &&
        static_cast<std::int64_t>(noted->second.GetPointCount()) * static_cast<std::int64_t>(fill.series) == fill.values)
      continue;
    said.push_back(FormatText(
        "\r\n\t%s: the data block of %s holds %lld numbers for %zu series, which do not fill its rows and "
        "period; it was read with frequency %d as %s, and %lld zeros that the file does not hold were added",
        GetPathFileTitle(path).c_str(), fill.firstName.c_str(), static_cast<long long>(fill.values), fill.series,
        fill.period.frequency, fill.period.Format().c_str(), static_cast<long long>(fill.zeros)));
  }
  env.m_aBlockFills.clear();
}
