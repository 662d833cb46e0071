/*
 * Maps time points to rows of series matrices and reads or writes the element found there. The
 * setter and both getters pick an indexing period, turn the point into a row counted from 1 and
 * then reach the element. For a row outside the series the setter relies on the element access,
 * one getter raises an error and the other yields 0.0. The remaining functions step a point back,
 * find the period of a matrix named in a statement, and clear an environment's temporary matrices
 * unless its flag in a shared map is set.
 */
#include "eval/TimeAccess.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/MatrixViews.h"
#include "matrix/RaiseError.h"
#include "matrix/Variable.h"

namespace {

// The keep-temporaries flag of each environment that asked for it. Entries
// are never removed, so a reference handed out stays valid.
std::map<const CEnvironment*, int>& KeepFlags() {
  static std::map<const CEnvironment*, int> flags;
  return flags;
}

}  // namespace

std::int32_t RowOfTimePoint(const TimePeriod& seriesPeriod, const TimePeriod& point) {
  // For a series of frequency 4 from 2000 sub-period 1, the point 2001 sub-period 3 gives 1 x 4 -
  // 1 + 3 + 1 = row 7. The 64-bit arithmetic keeps distant years from overflowing before the
  // clamp.
  const std::int64_t row = (static_cast<std::int64_t>(point.startYear) - seriesPeriod.startYear) *
                               std::max(seriesPeriod.frequency, 1) -
                           std::max(seriesPeriod.startSub, 1) + point.startSub + 1;
  // Rows far outside any matrix stay outside after the narrowing.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, INT32_MIN / 2, INT32_MAX / 2));
}

// An undated series borrows the current model time point, so that point itself falls on row 1 and
// an offset of 2 reaches row 3.
TimePeriod IndexingPeriod(const CEnvironment& env, const Matrix& series) {
  const MatrixLabels* labels = series.labels();
  if (labels && labels->m_TimePeriod.frequency >= 1) return labels->m_TimePeriod;
  return env.m_CurrentModelTimePoint;
}

void SetMatrixValueAtTime(CEnvironment& env, Matrix* series, TimePeriod point, double value,
                          std::int32_t column) {
  if (!series) return;
  const std::int32_t row = RowOfTimePoint(IndexingPeriod(env, *series), point);
  MatrixDirectAccess access(*series);
  access.element(series->row_lower_bound() + row - 1, series->col_lower_bound() + column) = value;
}

double GetMatrixValueAtTime(CEnvironment& env, Matrix* series, TimePeriod point, std::int32_t offset,
                            std::string_view name, std::int32_t column) {
  // The name is made a C string only for a message.
  if (point.frequency < 1) {
    RaiseError("Matrix %s lacks of Time Peoriod.", std::string(name).c_str());
    return 0.0;
  }
  if (!series || !series->labels()) {
    RaiseError("Matrix %s has not data.", std::string(name).c_str());
    return 0.0;
  }
  // Summed in 64 bits, so a large offset cannot wrap round into the valid range before the test.
  const std::int64_t row =
      static_cast<std::int64_t>(RowOfTimePoint(IndexingPeriod(env, *series), point)) + offset;
  if (row < 1 || row > series->rows()) {
    RaiseError("%s, Time index %s is out of Matrix's time period %s", std::string(name).c_str(),
               point.FormatStart().c_str(), series->labels()->m_TimePeriod.Format().c_str());
    return 0.0;
  }
  MatrixDirectAccess access(*series);
  return access.element(series->row_lower_bound() + static_cast<std::int32_t>(row) - 1,
                        series->col_lower_bound() + column);
}

double GetMatrixValueAtTimeOrZero(const CEnvironment& env, const Matrix* series, TimePeriod point,
                                  std::int32_t offset, std::string_view /*name*/) {
  if (!series || !series->IsValid() || series->cols() < 1) return 0.0;
  const std::int64_t row =
      static_cast<std::int64_t>(RowOfTimePoint(IndexingPeriod(env, *series), point)) + offset;
  if (row < 1 || row > series->rows()) return 0.0;
  // Shared access for the read, as every element read takes.
  if (!series->watchdog().get_shared()) return 0.0;
  // The first column starts the data, so row - 1 alone is its index.
  const double value = series->data()[row - 1];
  // Pairs with get_shared; the earlier returns happen without the access held.
  series->watchdog().release_shared();
  return value;
}

// With frequency 4, (2001, 3) becomes (2001, 2) and (2001, 1) becomes (2000, 4).
std::int32_t StepToPreviousSubPeriod(std::int32_t* point, TimePeriod period) {
  if (!point) return 1;
  if (point[1] > 1) {
    --point[1];
  } else {
    --point[0];
    point[1] = period.frequency;
  }
  return 1;
}

std::int32_t FindStatementMatrixPeriod(ProgramNode* node, TimePeriod* period) {
  if (!node || !period) return 0;
  ProgramNode* n = node->subtype == Matrix_Name_Node ? node : node->allocationLink;
  for (; n; n = n->allocationLink) {
    // Stopping here keeps names outside this statement from supplying the period.
    if (n->subtype == Statement_List_Node) return 0;
    if (n->type == MatrixExpr_Type && n->subtype == Matrix_Name_Node) {
      CVariable* variable = n->child1.variable();
      Matrix* matrix = variable ? variable->GetMatrix() : nullptr;
      if (!matrix || !matrix->labels()) return 0;  // the latest name has no period to give
      *period = matrix->labels()->m_TimePeriod;
      return 1;
    }
  }
  return 0;
}

// The first call for an environment adds an entry of 0, which means not kept.
int& KeepTemporaryMatrices(CEnvironment& env) { return KeepFlags()[&env]; }

// Uses find, so that asking adds no entry.
bool TemporaryMatricesKept(const CEnvironment& env) {
  const auto kept = KeepFlags().find(&env);
  return kept != KeepFlags().end() && kept->second;
}

void FreeTemporaryMatrices(CEnvironment& env) {
  if (TemporaryMatricesKept(env)) return;
  env.m_TempMatrices.clear();
}
