#include "estim/RegressionSetup.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "util/StringArrayFields.h"
#include "util/TextCase.h"
#include "estim/EquationMatrices.h"
#include "estim/RegressEquation.h"
#include "eval/MatrixExpress.h"
#include "eval/MatrixJoin.h"
#include "eval/PeriodHelpers.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"
#include "matrix/Matrix.h"
#include "matrix/RaiseError.h"

namespace {

bool IsArColumn(const Matrix& m, int c) { return EqualIgnoringCase(ColumnName(m, c), "CB_AR"); }

Matrix* Keep(CEnvironment& env, RunValue value) {
  if (value.OwnsMatrix()) return env.AddTempMatrix(value.TakeMatrix());
  return value.GetMatrix();
}

bool IsDated(const Matrix* m) { return m && PeriodOf(*m).frequency >= 1 && PeriodOf(*m).startYear != -1; }

// The matrix cut to p when it is dated with another period.
Matrix* CutTo(CEnvironment& env, Matrix* m, const TimePeriod& p) {
  if (!IsDated(m) || !PeriodOf(*m).IsDifferent(p)) return m;
  std::unique_ptr<Matrix> cut = CutMatrixByTime(m, p);
  return cut ? env.AddTempMatrix(std::move(cut)) : m;
}

// The period start moved shift - 1 points (shift 1 - a moves it a points back).
TimePeriod ShiftStart(TimePeriod p, int points) {
  const int f = std::max(p.frequency, 1);
  int index = p.startYear * f + (std::max(p.startSub, 1) - 1) - points;
  p.startYear = index / f;
  p.startSub = index % f + 1;
  if (p.frequency <= 1) p.startSub = 1;
  return p;
}

// Whether the list is joined for plain OLS: no AR placeholder among the
// regressors, no weights, instruments or period of the statement that
// would cut or scale the data.
bool JoinsForPlainOls(ProgramNode* statement, const std::vector<Matrix*>& list, std::int32_t methodToken, int a,
                      const LinearRegressionData& out) {
  ProgramNode* proper = statement->child1.node();
  if (methodToken != method::OLS || a != 0 || out.weights || out.instruments || list.size() < 2 ||
      (proper && proper->child3.node()))
    return false;
  for (std::size_t m = 1; m < list.size(); ++m)
    for (int c = 0; c < list[m]->cols(); ++c)
      if (IsArColumn(*list[m], c)) return false;
  return true;
}

// R and r of the statement's restriction equation, when it has one.
void ReadRestrictions(CEnvironment& env, ProgramNode* statement, int regressors, LinearRegressionData& out) {
  if (!statement->child2.node() || !statement->child3.node()) return;
  Matrix* R = RunMatrixChild(env, statement->child2.node()).GetMatrix();
  Matrix* r = RunMatrixChild(env, statement->child3.node()).GetMatrix();
  if (!R || !r) return;
  if (R->cols() != regressors) {
    RaiseError("Columns (%d) of Left matrix (%s) of restriction equation not equals to the number (%d) of regressors",
               R->cols(), env.GetNodeSourceText(statement->child2.node()).c_str(), regressors);
    return;
  }
  if (R->rows() != r->rows()) {
    RaiseError("Number of rows of restricted equation are not equal, Left=%d , Right=%d", R->rows(), r->rows());
    return;
  }
  out.restrictLeft = R;
  out.restrictRight = r;
}

// The plain OLS join: the dependent column and the regressor columns
// written straight into their own matrices, each a fresh block of its
// shape as the estimate's copies were, and the labels of the joined data
// on one row; nothing of the data's size is made twice.
void PrepareJoinedForOls(CEnvironment& env, ProgramNode* statement, const std::vector<Matrix*>& list,
                         LinearRegressionData& out) {
  ColumnJoinPlan plan;
  if (!PlanColumnJoin(list, plan)) return;
  auto labels = std::make_unique<Matrix>(1, plan.columns);
  WriteJoinedLabels(list, plan, *labels);
  // Undated data are numbered 1 to N.
  if (PeriodOf(*labels).startYear == -1 || PeriodOf(*labels).endYear == -1)
    SetPeriod(*labels, TimePeriod(1, 1, plan.rows, 1, 1));
  const int regressors = plan.columns - 1;
  // Zeroed, as the joined matrix is, for rows a damaged source cannot give
  // (the join raises its bound error for them).
  auto y = std::make_unique<Matrix>(plan.rows, 1);
  auto x = std::make_unique<Matrix>(plan.rows, regressors);
  if (y->rows() != plan.rows || x->rows() != plan.rows) return;  // the memory error was raised (and returned)
  // A block of rows at a time, each tested for values that are not numbers
  // while it is still in the cache: the check costs no pass of its own.
  constexpr int kBlockRows = 4096;
  bool finite = true;
  for (int from = 0; from < plan.rows; from += kBlockRows) {
    const int rows = std::min(kBlockRows, plan.rows - from);
    WriteJoinedColumnRows(list, plan, 1, 1, from, rows, *y);
    WriteJoinedColumnRows(list, plan, 2, regressors, from, rows, *x);
    if (!finite) continue;
    finite = AllFinite(y->data() + from, rows);
    for (int j = 0; j < regressors && finite; ++j)
      finite = AllFinite(x->data() + static_cast<std::ptrdiff_t>(j) * plan.rows + from, rows);
  }
  out.dataFinite = finite;
  out.dependent = std::move(y);
  out.regressors = std::move(x);
  out.refillRegressors = [list, plan, regressors](Matrix& target) {
    WriteJoinedColumns(list, plan, 2, regressors, target);
  };
  out.data = env.AddTempMatrix(std::move(labels));
  ReadRestrictions(env, statement, regressors, out);
}

}  // namespace

void PrepareLinearRegression(CEnvironment& env, ProgramNode* statement, const std::vector<Matrix*>& list,
                             std::int32_t methodToken, int a, LinearRegressionData& out) {
  if (JoinsForPlainOls(statement, list, methodToken, a, out)) {
    PrepareJoinedForOls(env, statement, list, out);
    return;
  }
  ProgramNode* proper = statement->child1.node();
  RunValue joinedValue = JoinMatricesByColumns(list);
  const bool made = joinedValue.IsNewMatrix();
  Matrix* joined = Keep(env, std::move(joinedValue));
  if (!joined) return;
  if (PeriodOf(*joined).startYear == -1 || PeriodOf(*joined).endYear == -1) {
    // Undated data are numbered 1 to N; a matrix not made here is copied first.
    if (!made) joined = env.AddTempMatrix(CopyOf(joined));
    SetPeriod(*joined, TimePeriod(1, 1, joined->rows(), 1, 1));
  }

  // AR terms become lags; their placeholder columns leave the data.
  int arColumns = 0;
  for (int c = 1; c < joined->cols(); ++c) {
    if (!IsArColumn(*joined, c)) continue;
    ++arColumns;
    const std::string lag = GetArrayField(joined->labels()->m_ColumnTexts, c, 1);
    out.arLags.push_back(static_cast<std::uint16_t>(std::strtol(lag.c_str(), nullptr, 10)));
  }
  // A statement's period reaches back by the largest AR lag, where the data
  // go back that far, so that the first point of the period keeps its
  // lagged residuals as the lags of the regressors keep their values (as
  // AR1CORC reaches back one point).
  for (const std::uint16_t lag : out.arLags) a = std::max(a, static_cast<int>(lag));
  Matrix* data = joined;
  if (arColumns > 0) {
    const int rows = joined->rows();
    auto d = std::make_unique<Matrix>(rows, joined->cols() - arColumns, kUnsetElements);
    d->SetLabels(new MatrixLabels(), true);
    SetPeriod(*d, PeriodOf(*joined));
    int to = 0;
    for (int c = 0; c < joined->cols(); ++c) {
      if (c >= 1 && IsArColumn(*joined, c)) continue;
      std::copy(joined->data() + static_cast<std::ptrdiff_t>(c) * rows,
                joined->data() + static_cast<std::ptrdiff_t>(c + 1) * rows,
                d->data() + static_cast<std::ptrdiff_t>(to) * rows);
      // The whole column text stays, so PDL terms keep their restrictions
      // beside AR terms.
      CopyColumnText(*joined, c, *d, to, 8);
      SetWordAtGrow(d->labels()->m_ColumnCodes, to, GetWordAtOrDefault(joined->labels()->m_ColumnCodes, c));
      ++to;
    }
    data = env.AddTempMatrix(std::move(d));
  }

  // The instruments are counted with the column of ones the estimation
  // adds to them, as the regressors are with theirs: an exactly identified
  // equation has as many of each.
  const int regressors = data->cols() - 1;
  const int instruments =
      out.instruments ? out.instruments->cols() + (HasConstantInstrument(*out.instruments) ? 0 : 1) : 0;
  if (out.instruments && instruments < regressors) {
    RaiseError(
        "Number of instrument variables (curr=%d) must be at least as large as explanantory variables (curr=%d)",
        instruments, regressors);
    return;
  }

  TimePeriod sample = PeriodOf(*data);
  TimePeriod requested;
  const bool hasPeriod = proper && proper->child3.node();
  if (hasPeriod) {
    requested = RunNode(env, proper->child3.node()).timePeriod;
    requested.frequency = sample.frequency;
  }
  // Undated instruments and weights cannot narrow a period; their rows must
  // match the data's.
  if (IsDated(out.instruments)) sample = GetCommonTimePeriod(sample, PeriodOf(*out.instruments), 1);
  if (IsDated(out.weights)) sample = GetCommonTimePeriod(sample, PeriodOf(*out.weights), 1);
  if (hasPeriod) {
    if (a >= 1) requested = ShiftStart(requested, a);
    sample = GetCommonTimePeriod(sample, requested, 1);
  }
  if (PeriodOf(*data).IsDifferent(sample)) {
    std::unique_ptr<Matrix> cut = CutMatrixByTime(data, sample);
    if (cut) data = env.AddTempMatrix(std::move(cut));
  }
  out.instruments = CutTo(env, out.instruments, sample);
  out.weights = CutTo(env, out.weights, sample);
  out.data = data;
  ReadRestrictions(env, statement, regressors, out);
}

int AddPdlRestrictions(CEnvironment& env, LinearRegressionData& out) {
  Matrix* data = out.data;
  if (!data || !data->labels()) return 1;
  const int regressors = data->cols() - 1;
  for (int j = 2; j <= data->cols();) {
    const std::string line = GetArrayField(data->labels()->m_ColumnTexts, j - 1, 1);
    const bool pdl = line.rfind("PDL(", 0) == 0 && line.size() > 4 && line.back() == ')' &&
                     line.find(',') != std::string::npos;
    if (!pdl) {
      ++j;
      continue;
    }
    // Fields after the name: Lag, Order, Option.
    std::vector<long> fields;
    for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', at + 1))
      fields.push_back(std::strtol(line.c_str() + at + 1, nullptr, 10));
    const long lag = fields.size() > 0 ? fields[0] : 0;
    const long order = fields.size() > 1 ? fields[1] : 0;
    const long option = fields.size() > 2 ? fields[2] : 0;
    if (option < 1 || option > 3) {
      ++j;
      continue;
    }
    const int k = option == 3 ? 2 : 1;
    int row = 0;
    const int oldRows = out.restrictLeft ? out.restrictLeft->rows() : 0;
    auto R = std::make_unique<Matrix>(oldRows + k, regressors);
    auto r = std::make_unique<Matrix>(oldRows + k, 1);
    if (out.restrictLeft) {
      for (int c = 0; c < regressors && c < out.restrictLeft->cols(); ++c)
        for (int t = 0; t < oldRows; ++t) R->data()[c * (oldRows + k) + t] = out.restrictLeft->data()[c * oldRows + t];
      for (int t = 0; t < oldRows; ++t) r->data()[t] = out.restrictRight->data()[t];
    }
    row = oldRows;
    const int rows = oldRows + k;
    const int first = j - 1;  // regressor number of the term's first column
    for (int i = first; i <= first + order && i <= regressors; ++i) {
      if (option == 1 || option == 3) R->data()[(i - 1) * rows + row] = (i % 2 == 1) ? 1.0 : -1.0;
    }
    if (option == 3) ++row;
    if (option == 2 || option == 3)
      for (int i = first; i <= first + order && i <= regressors; ++i)
        R->data()[(i - 1) * rows + row] = IntegerPower(double(lag + 1), i - first);
    out.restrictLeft = env.AddTempMatrix(std::move(R));
    out.restrictRight = env.AddTempMatrix(std::move(r));
    j += static_cast<int>(order) + 1;
  }
  return 1;
}
