/*
 * Finds the runner of a matrix expression node in a table indexed by subtype, runs it and checks
 * what it returns. The helpers move matrices owned by a value into the environment's temporaries,
 * so that later steps can hold plain pointers. Others resolve names built at run time through the
 * houses and cut series to the current period. The runner table, the table-making state and the
 * text-file flag are function statics shared by the whole program.
 */
#include "eval/MatrixExpress.h"

#include "eval/MatrixChains.h"

#include <algorithm>
#include <array>
#include <memory>

#include "eval/Weighting.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

// Both ends count: 343 - 143 + 1 = 201 slots, subtype 143 at index 0 and 343 at index 200.
constexpr std::size_t kSubtypeCount = kLastMatrixSubtype - kFirstMatrixSubtype + 1;

// A function-local static is built on first use, so runners registered by static initialisers of
// other files find the table ready whatever the initialisation order.
std::array<MatrixSubtypeRunner, kSubtypeCount>& SubtypeTable() {
  static std::array<MatrixSubtypeRunner, kSubtypeCount> table{};
  return table;
}

bool InRange(std::int32_t subtype) {
  return subtype >= kFirstMatrixSubtype && subtype <= kLastMatrixSubtype;
}

bool HasAnyModel(const CEnvironment& env) { return !env.m_aModels.empty() || !env.m_aPreviousModels.empty(); }

const bool registered = RegisterNodeRunner(RunnerId::MatrixExpress, &RunMatrixExpress);

}  // namespace

bool RegisterMatrixSubtype(std::int32_t subtype, MatrixSubtypeRunner runner) {
  if (!InRange(subtype)) return false;
  SubtypeTable()[static_cast<std::size_t>(subtype - kFirstMatrixSubtype)] = runner;
  return true;
}

MatrixSubtypeRunner FindMatrixSubtype(std::int32_t subtype) {
  if (!InRange(subtype)) return nullptr;
  return SubtypeTable()[static_cast<std::size_t>(subtype - kFirstMatrixSubtype)];
}

RunValue RunMatrixExpress(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  if (!node) return result;
  MatrixSubtypeRunner runner = FindMatrixSubtype(node->subtype);
  if (!runner) {
    RaiseError("missing code for matrix node type %d", node->subtype);
    return result;
  }
  return CheckMatrixResult(node, runner(env, node));
}

// Still fills in the result node and returns the value if RaiseError comes back, so a caller can
// receive a result without a matrix.
RunValue CheckMatrixResult(ProgramNode* node, RunValue result) {
  if (!result.GetMatrix() && !result.variable) RaiseError("Matrix is not created.");
  if (!result.resultNode) result.resultNode = node;
  return result;
}

Matrix* SetFreshResult(CEnvironment& env, RunValue& result, std::unique_ptr<Matrix> made) {
  Matrix* kept = made ? env.AddTempMatrix(std::move(made)) : nullptr;
  result.SetTempMatrix(kept);
  return kept;
}

void AdoptResult(CEnvironment& env, RunValue& result, RunValue made) {
  // The flag is read before TakeMatrix empties the value, because it decides below whether the
  // adopted matrix may be overwritten.
  const int isNew = made.IsNewMatrix();
  if (made.OwnsMatrix()) {
    result = made;
    result.SetTempMatrix(env.AddTempMatrix(made.TakeMatrix()));
    // SetTempMatrix has just marked the matrix as new; setting the same pointer through SetMatrix
    // brings the flag back to 0.
    if (!isNew) result.SetMatrix(result.GetMatrix());
    return;
  }
  result = made;
}

RunValue RunMatrixChild(CEnvironment& env, ProgramNode* child) { return KeepMatrixChild(env, RunNode(env, child)); }

// Only an owned matrix changes hands; a value that merely refers to a matrix passes through
// untouched, flag included.
RunValue KeepMatrixChild(CEnvironment& env, RunValue value) {
  if (value.OwnsMatrix()) {
    const int isNew = value.IsNewMatrix();
    Matrix* kept = env.AddTempMatrix(value.TakeMatrix());
    if (isNew) value.SetTempMatrix(kept);
    else value.SetMatrix(kept);
  }
  return value;
}

Matrix* PlaceholderColumnForName(CEnvironment& env, std::string_view name) { return NewSeriesForName(env, name); }

Matrix* ResolveMatrixName(CEnvironment& env, std::string_view name) {
  CSymbolHouse* house = env.m_pHouse.get();
  CVariable* variable = nullptr;
  if (house) {
    // Variables built on demand from the models' results are kept in the
    // house's on-demand map; a plain lookup of the house covers them.
    if (HasAnyModel(env)) {
      const auto found = house->m_mapOnDemand.find(VariableKey(name));
      if (found != house->m_mapOnDemand.end()) variable = found->second;
    }
    if (!variable) variable = house->GetVariable(name);
    // A variable found here but without a matrix does not hide one of the same name in the parent
    // house that has a matrix.
    if ((!variable || !variable->GetMatrix()) && house->m_pParent) {
      CVariable* parent = house->m_pParent->FindVariable(name);
      if (parent && parent->GetMatrix()) variable = parent;
    }
  }
  if (variable && variable->GetMatrix()) return variable->GetMatrix();
  return PlaceholderColumnForName(env, name);
}

namespace {

// The overlap of a matrix's period m with the current period h, at h's
// frequency: the period a name is read over once cut.
TimePeriod CutPeriod(const TimePeriod& m, const TimePeriod& h) {
  TimePeriod c;
  c.startYear = std::max(h.startYear, m.startYear);
  // The later start wins as a year and sub-period pair; sub-periods are compared only when the
  // years are equal. Starts 1990:3 and 1995:1 give 1995:1, not 1995:3.
  c.startSub = h.startYear > m.startYear   ? h.startSub
               : m.startYear > h.startYear ? m.startSub
                                           : std::max(h.startSub, m.startSub);
  c.endYear = std::min(h.endYear, m.endYear);
  c.endSub = h.endYear < m.endYear   ? h.endSub
             : m.endYear < h.endYear ? m.endSub
                                     : std::min(h.endSub, m.endSub);
  // An undated current period, with frequency 0, counts as frequency 1.
  c.frequency = std::max(h.frequency, 1);
  return c;
}

TimePeriod CurrentCommonPeriod(const CEnvironment& env) {
  return env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod{};
}

}  // namespace

TimePeriod PeriodReadAtCurrentFrequency(const CEnvironment& env, const TimePeriod& stored) {
  // Text file reading, a program that is not time-checked and an undated series all leave the
  // stored period as it is.
  if (ReadingTextDataFile() || !env.m_bTimeChecked || stored.frequency <= 0) return stored;
  const TimePeriod h = CurrentCommonPeriod(env);
  if (stored.frequency == std::max(h.frequency, 1)) return stored;
  return CutPeriod(stored, h);
}

Matrix* CutToCurrentPeriod(CEnvironment& env, Matrix* matrix, int& isNew) {
  if (!matrix || !matrix->labels()) return matrix;
  const TimePeriod m = matrix->labels()->m_TimePeriod;
  const TimePeriod h = CurrentCommonPeriod(env);
  if (m.frequency <= 0 || m == h) return matrix;
  const TimePeriod c = CutPeriod(m, h);
  const std::int32_t rows = c.GetPointCount();
  // Periods that do not overlap give an end before the start, hence no valid row count; the matrix
  // then comes back uncut with isNew unchanged.
  if (!CheckMatrixSize(rows, matrix->cols())) return matrix;
  // The 1-based source row where the cut starts. A quarterly source from 2000:1 cut at 2001:2
  // gives 1 * 4 - 1 + 2 + 1 = 6.
  const std::int32_t first =
      (c.startYear - m.startYear) * std::max(m.frequency, 1) - std::max(m.startSub, 1) + c.startSub + 1;
  auto cut = std::make_unique<Matrix>(rows, matrix->cols());
  cut->labels()->m_TimePeriod = c;
  cut->labels()->m_ColumnTexts = matrix->labels()->m_ColumnTexts;
  const std::int32_t sourceRows = matrix->rows();
  for (std::int32_t column = 0; column < matrix->cols(); ++column) {
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t source = first + r;  // 1-based source row of 0-based row r
      // A cut can only lie inside the source; rows outside stay 0 rather
      // than reading past the elements.
      if (source < 1 || source > sourceRows) continue;
      // Elements lie column after column, so each side multiplies by its own row count: source row
      // 6 of the second column in a 40-row matrix is at offset 45.
      cut->data()[static_cast<std::size_t>(column) * rows + r] =
          matrix->data()[static_cast<std::size_t>(column) * sourceRows + source - 1];
    }
  }
  isNew = 1;
  return env.AddTempMatrix(std::move(cut));
}

TableMakingState& CurrentTableMaking() {
  static TableMakingState state;
  return state;
}

// The old state is saved before the new one is written, so guards can nest and each puts back the
// state of the enclosing table.
TableMakingGuard::TableMakingGuard(Matrix* matrix, std::int32_t column) : saved_(CurrentTableMaking()) {
  CurrentTableMaking() = TableMakingState{matrix, column};
}

TableMakingGuard::~TableMakingGuard() { CurrentTableMaking() = saved_; }

bool& ReadingTextDataFile() {
  static bool reading = false;
  return reading;
}
