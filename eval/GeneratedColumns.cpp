/*
 * Builds regressor columns that are computed from time periods instead of read from data. The
 * runners are registered by node subtype for the dispatcher; they choose a period, allocate a zero
 * matrix over it, fill in values or column texts and hand the matrix to the environment through
 * SetFreshResult. When a check fails they return a result with no matrix set. The error-term
 * runner also depends on a shared flag, so a RegressionStatementGuard must be alive while a
 * regression's terms are run.
 */
#include "eval/GeneratedColumns.h"

#include <algorithm>
#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "eval/DefinitionChooser.h"
#include "eval/Lags.h"
#include "eval/MatrixExpress.h"
#include "eval/NumberText.h"
#include "eval/PeriodHelpers.h"
#include "eval/TimeAccess.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/NodeKinds.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"

namespace {

// The one flag behind InRegressionStatement and the guard. As a function-local static it is
// initialised on first use, whatever the order of static initialisation elsewhere.
bool& RegressionFlag() {
  static bool inRegression = false;
  return inRegression;
}

TimePeriod CurrentPeriod(const CEnvironment& env) {
  return env.m_pHouse ? env.m_pHouse->m_tpCommon : TimePeriod{};
}

bool CarriesNoTime(const TimePeriod& p) { return p.IsEqual(1, 1, 1, 1, 1) != 0; }

// A zero matrix of the period's points and the given columns, dated with the
// period; null when the size error was raised and returned.
std::unique_ptr<Matrix> ZeroColumnsOver(const TimePeriod& period, std::int32_t cols) {
  const std::int32_t rows = period.GetPointCount();
  // The size is checked before the allocation, so a refused size reserves no memory.
  if (!CheckMatrixSize(rows, cols)) return nullptr;
  auto made = std::make_unique<Matrix>(rows, cols);
  made->labels()->m_TimePeriod = period;
  return made;
}

// Used where no real period gives a row count. No period is written to the labels here.
std::unique_ptr<Matrix> UndatedColumns(std::int32_t cols) {
  if (!CheckMatrixSize(kUndatedGeneratedRows, cols)) return nullptr;
  return std::make_unique<Matrix>(kUndatedGeneratedRows, cols);
}

struct ErrorTermForm {
  std::int32_t subtype;
  // Tells the two spellings of a term apart: with a lag of 3, AR makes a single column for lag 3,
  // while Ar1To makes three columns for lags 1 to 3.
  bool oneColumnPerLag;
  const char* columnName;
  // A format string that must keep exactly one %d, which receives the refused lag; positionMessage
  // is raised without arguments.
  const char* lagMessage;
  const char* positionMessage;
};

constexpr ErrorTermForm kErrorTermForms[] = {
    {AR_Term_Node, false, "CB_AR",
     "Please assign positive lag to Auto-Regressive process. current lag = %d",
     "AR( ) or Ar1To( ) could not be used alone or at first position"},
    {AR1TO_Term_Node, true, "CB_AR",
     "Please assign positive lag to Auto-Regressive process. current lag = %d",
     "AR( ) or Ar1To( ) could not be used alone or at first position"},
    {MA_Term_Node, false, "CB_MA",
     "Please assign positive lag to Moving Average process. current lag = %d",
     "MA( ) or MA1To( ) could not be used alone or at first position"},
    {MA1TO_Term_Node, true, "CB_MA",
     "Please assign positive lag to Moving Average process. current lag = %d",
     "MA( ) or MA1To( ) could not be used alone or at first position"},
};

const ErrorTermForm* FindErrorTermForm(std::int32_t subtype) {
  for (const ErrorTermForm& form : kErrorTermForms)
    if (form.subtype == subtype) return &form;
  return nullptr;
}

// The && chain stops at the first registration that returns false, and the ones after it are then
// not made.
const bool registered = RegisterMatrixSubtype(Constant_Matrix_Node, &RunConstantColumn) &&
                        RegisterMatrixSubtype(Time_Matrix_Node, &RunTimeTrendColumn) &&
                        RegisterMatrixSubtype(Dummy_At_Time_Node, &RunDummyColumn) &&
                        RegisterMatrixSubtype(Dummy_In_Period_Node, &RunDummyColumn) &&
                        RegisterMatrixSubtype(AR_Term_Node, &RunErrorTermColumns) &&
                        RegisterMatrixSubtype(AR1TO_Term_Node, &RunErrorTermColumns) &&
                        RegisterMatrixSubtype(MA_Term_Node, &RunErrorTermColumns) &&
                        RegisterMatrixSubtype(MA1TO_Term_Node, &RunErrorTermColumns);

}  // namespace

bool InRegressionStatement() { return RegressionFlag(); }

// The old flag is saved before the new one is set. Restoring that value instead of false lets
// guards nest: when an inner one ends, the outer statement still counts as a regression.
RegressionStatementGuard::RegressionStatementGuard() : saved_(RegressionFlag()) {
  RegressionFlag() = true;
}
RegressionStatementGuard::~RegressionStatementGuard() { RegressionFlag() = saved_; }

RunValue RunConstantColumn(CEnvironment& env, ProgramNode* node) {
  (void)registered;
  RunValue result;
  TimePeriod period;
  // Over the period the statement's latest series is read over: a series
  // stored at another frequency (an undated data block dated at the
  // frequency that holds its rows) is read at the program's.
  if (!FindStatementMatrixPeriod(node, &period))
    period = CurrentPeriod(env);
  else
    period = PeriodReadAtCurrentFrequency(env, period);
  // A period without points is an error, whereas the undated marker period goes on to get its
  // fixed number of rows.
  if (period.GetPointCount() < 1) {
    RaiseError("Time is not correctly set. %s", period.Format().c_str());
    return result;
  }
  std::unique_ptr<Matrix> made = CarriesNoTime(period) ? UndatedColumns(1) : ZeroColumnsOver(period, 1);
  if (!made) return result;
  std::fill(made->data(), made->data() + made->element_count(), 1.0);
  SetMatrixColumnTexts(made.get(), "Const");
  SetFreshResult(env, result, std::move(made));
  return result;
}

RunValue RunTimeTrendColumn(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  TimePeriod period = CurrentPeriod(env);
  // Frequency and starting sub-period are raised to at least 1, because the frequency is a divisor
  // below and the row arithmetic counts sub-periods from 1.
  period.frequency = std::max(period.frequency, 1);
  period.startSub = std::max(period.startSub, 1);
  std::unique_ptr<Matrix> made = ZeroColumnsOver(period, 1);
  if (!made) return result;
  const std::int64_t f = period.frequency;
  double* column = made->data();
  for (std::int32_t i = 1; i <= made->rows(); ++i) {
    // step counts sub-periods from the first one of startYear. With frequency 4 and a start at
    // 2000, sub-period 3, row 1 has step 2 and value 2000*4+3 = 8003; row 3 has step 4, which
    // carries into 2001 and gives 8005. The trend so rises by 1 per row across year ends.
    const std::int64_t step = std::int64_t{period.startSub} + i - 2;
    const std::int64_t year = period.startYear + step / f;
    const std::int64_t sub = step % f + 1;
    // At frequency 1 the value is the plain year, without the sub-period that would add 1 to it.
    column[i - 1] = static_cast<double>(f == 1 ? year : year * f + sub);
  }
  MakeColumnTextsFromSource(env, made.get(), node);
  SetFreshResult(env, result, std::move(made));
  return result;
}

RunValue RunDummyColumn(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  // The child is run for the time period in its result; its numeric value is not used.
  const TimePeriod span = RunNode(env, node->child1.node()).timePeriod;
  TimePeriod whole = CurrentPeriod(env);
  MergeTimePeriod(whole, span);
  const std::int32_t points = whole.GetPointCount();
  const std::int32_t first = TimePointIndex(whole, span);
  const std::int32_t endOffset = EndPointOffset(whole, span);
  // These checks come before the fill loop, which uses first as a 1-based row and would write
  // ahead of the column if it were below 1.
  if (first < 1 || first > points || endOffset > 1) {
    RaiseError("Dummy Index is out of data range.");
    return result;
  }
  std::unique_ptr<Matrix> made = ZeroColumnsOver(whole, 1);
  if (!made) return result;
  // Both ends count: a span of 3 points with first at 5 sets rows 5 to 7. The minimum keeps the
  // loop inside the matrix.
  const std::int32_t last = std::min(made->rows(), first + span.GetPointCount() - 1);
  for (std::int32_t row = first; row <= last; ++row) made->data()[row - 1] = 1.0;
  MakeColumnTextsFromSource(env, made.get(), node);
  SetFreshResult(env, result, std::move(made));
  return result;
}

RunValue RunErrorTermColumns(CEnvironment& env, ProgramNode* node) {
  RunValue result;
  const ErrorTermForm* form = FindErrorTermForm(node->subtype);
  if (!form) return result;
  // This exit comes before the lag is run, so outside a regression the lag is neither evaluated
  // nor checked.
  if (!InRegressionStatement()) {
    SetFreshResult(env, result, ZeroColumnsOver(CurrentPeriod(env), 1));
    return result;
  }
  // Truncation precedes the test: 2.9 becomes lag 2, and 0.5 becomes 0 and is refused.
  const std::int32_t lag = TruncateTowardZero(RunNode(env, node->child1.node()).value);
  if (lag <= 0) {
    RaiseError(form->lagMessage, lag);
    return result;
  }
  TimePeriod period;
  // The rows are dated by a matrix of the same statement, so a term with no such matrix to follow
  // is an error.
  if (!FindStatementMatrixPeriod(node, &period)) {
    RaiseError(form->positionMessage);
    return result;
  }
  const std::int32_t cols = form->oneColumnPerLag ? lag : 1;
  std::unique_ptr<Matrix> made = period.GetPointCount() >= 1 && !CarriesNoTime(period)
                                     ? ZeroColumnsOver(period, cols)
                                     : UndatedColumns(cols);
  if (!made) return result;
  CStringArray& texts = made->labels()->m_ColumnTexts;
  // Field 0 holds the name and field 1 the lag, which is what distinguishes columns that share a
  // name.
  for (std::int32_t c = 0; c < cols; ++c) {
    SetArrayField(texts, c, 0, form->columnName);
    SetArrayField(texts, c, 1, std::to_string(form->oneColumnPerLag ? c + 1 : lag));
  }
  SetFreshResult(env, result, std::move(made));
  return result;
}
