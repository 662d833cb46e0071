/*
 * Filters variables down to those with a valid matrix, then joins their matrices or works out how
 * they relate in time. The join yields either a borrowed matrix or one it owns, and a calculation
 * error on the way ends as an empty result. The span computation is run afterwards on the joined
 * matrix with the same variables, because it matches columns to variables by order. The frequency
 * filter can narrow the choice before a join.
 */
#include "windows/logic/VariableMatrixJoin.h"

#include <algorithm>
#include <cstdint>

#include "eval/MatrixJoin.h"
#include "lang/RunValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// Series of one frequency whose periods do not meet have no common period
// to be shown over: said with their names and periods, not as a matrix of
// a negative size.
void RefuseWithoutCommonPeriod(const std::vector<CVariable*>& variables, const std::vector<Matrix*>& matrices) {
  const TimePeriod& first = matrices.front()->labels()->m_TimePeriod;
  // Only dated series of one frequency can be compared here; for others the check steps aside and
  // the join decides.
  if (first.frequency < 1) return;
  std::size_t latestStart = 0, earliestEnd = 0;
  for (std::size_t i = 0; i < matrices.size(); ++i) {
    const TimePeriod& p = matrices[i]->labels()->m_TimePeriod;
    if (p.frequency != first.frequency) return;
    const TimePeriod& s = matrices[latestStart]->labels()->m_TimePeriod;
    const TimePeriod& e = matrices[earliestEnd]->labels()->m_TimePeriod;
    if (p.startYear > s.startYear || (p.startYear == s.startYear && p.startSub > s.startSub)) latestStart = i;
    if (p.endYear < e.endYear || (p.endYear == e.endYear && p.endSub < e.endSub)) earliestEnd = i;
  }
  const TimePeriod& s = matrices[latestStart]->labels()->m_TimePeriod;
  const TimePeriod& e = matrices[earliestEnd]->labels()->m_TimePeriod;
  // A common period exists when the latest start is not after the earliest end. Yearly series over
  // 1990-1995 and 2000-2005 give 2000 against 1995, so the error names those two.
  if (s.startYear < e.endYear || (s.startYear == e.endYear && s.startSub <= e.endSub)) return;
  // Finds the name by matrix identity, since the filtered matrices no longer line up with the
  // variables by index.
  auto nameOf = [&](const Matrix* m) {
    for (const CVariable* v : variables)
      if (v && v->HasValue() && v->GetMatrix() == m) return v->GetName();
    return std::string("?");
  };
  RaiseError("%s %s and %s %s have no period in common: they cannot be shown together over their common period",
             nameOf(matrices[latestStart]).c_str(), s.Format().c_str(), nameOf(matrices[earliestEnd]).c_str(),
             e.Format().c_str());
}

}  // namespace

JoinedMatrix MakeMatrixFromVariables(const std::vector<CVariable*>& variables, bool byColumns) {
  JoinedMatrix out;
  std::vector<Matrix*> matrices;
  for (CVariable* v : variables) {
    if (!v || !v->HasValue()) continue;
    if (v->m_nKind != tok::MATRIX_NAME && v->m_nKind != tok::PARAM_MATRIX_NAME) continue;
    Matrix* m = v->GetMatrix();
    if (m && m->IsValid()) matrices.push_back(m);
  }
  if (matrices.empty()) return out;
  if (matrices.size() == 1) {
    // Borrowed from the variable: owned stays null, and the pointer is good only as long as the
    // variable keeps this matrix.
    out.matrix = matrices.front();
    return out;
  }
  try {
    // Must come before the join, which would otherwise be asked for a period of negative length;
    // it stays inside the try so that its error also ends as an empty result.
    if (byColumns) RefuseWithoutCommonPeriod(variables, matrices);
    RunValue joined = byColumns ? JoinMatricesByColumns(matrices) : JoinVariablesByColumns(matrices);
    if (!joined.GetMatrix()) return out;
    if (joined.IsNewMatrix()) {
      // Ownership has to move out before joined goes out of scope, or the returned pointer would
      // dangle.
      out.owned = joined.TakeMatrix();
      out.matrix = out.owned.get();
    } else {
      out.matrix = joined.GetMatrix();
    }
  } catch (const CalcError&) {
    // The core has told the user why the matrices do not join.
  }
  return out;
}

namespace {

bool IsDatedMatrix(const Matrix& m) { return m.labels() && m.labels()->m_TimePeriod.frequency > 0; }

// Row of a time point in a period: 1 for the start; frequency and start
// sub-period count as at least 1.
std::int64_t RowOfPoint(const TimePeriod& period, int year, int sub) {
  const std::int64_t f = std::max(period.frequency, 1);
  const std::int64_t startSub = std::max(period.startSub, 1);
  return (static_cast<std::int64_t>(year) - period.startYear) * f - startSub + sub + 1;
}

}  // namespace

std::vector<std::pair<int, int>> ValueSpans(const std::vector<CVariable*>& variables, const Matrix& shown) {
  std::vector<std::pair<int, int>> spans;
  if (!IsDatedMatrix(shown)) return spans;
  const TimePeriod& period = shown.labels()->m_TimePeriod;
  for (const CVariable* var : variables) {
    if (!var || !var->HasValue()) continue;
    if (var->m_nKind != tok::MATRIX_NAME && var->m_nKind != tok::PARAM_MATRIX_NAME) continue;
    const Matrix* m = var->GetMatrix();
    if (!m || !m->IsValid()) continue;
    // One unsuitable variable discards all spans, as the columns could then not be matched by row.
    if (&shown == m || !IsDatedMatrix(*m) || m->labels()->m_TimePeriod.frequency != period.frequency) return {};
    const TimePeriod& own = m->labels()->m_TimePeriod;
    const std::int64_t first = RowOfPoint(period, own.startYear, own.startSub);
    const std::int64_t last = RowOfPoint(period, own.endYear, own.endSub);
    // Rows 0 and rows + 1 stand for before and after the matrix, so a variable wholly outside gets
    // a span that touches no real row.
    const auto clamp = [&](std::int64_t row) {
      return static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(row, shown.rows() + 1)));
    };
    // A matrix of several columns repeats its span, keeping one entry per shown column.
    for (int j = 0; j < m->cols(); ++j) spans.emplace_back(clamp(first), clamp(last));
  }
  if (static_cast<int>(spans.size()) != shown.cols()) return {};
  return spans;
}

std::vector<CVariable*> SeriesOfFirstFrequency(const std::vector<CVariable*>& variables) {
  std::vector<CVariable*> out;
  int frequency = 0;
  for (CVariable* var : variables) {
    if (!var || !var->HasValue()) continue;
    if (var->m_nKind != tok::MATRIX_NAME && var->m_nKind != tok::PARAM_MATRIX_NAME) continue;
    const Matrix* m = var->GetMatrix();
    if (!m || !m->IsValid()) continue;
    const int own = IsDatedMatrix(*m) ? m->labels()->m_TimePeriod.frequency : 0;
    // The first accepted variable sets the frequency and is itself added, so this happens once;
    // undated matrices count as 0, which no dated one has.
    if (out.empty()) frequency = own;
    if (own == frequency) out.push_back(var);
  }
  return out;
}
