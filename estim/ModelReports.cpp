/*
 * Compares the solved values of a model with the actual data, and prints the constant adjustments
 * of a forecast. Both reports walk the left series of the model record and share the model value
 * in their labels: one stores an error rate there, the other reads it as an adjustment.
 * Adjustments must therefore be printed before the error report runs on the same record.
 */
#include "estim/ModelReports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "estim/ModelPoints.h"
#include "eval/TimeAccess.h"
#include "host/StringTable.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ModelRecord.h"
#include "lang/OutputLines.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kEstimateText = 6221;
constexpr int kErrorText = 6223;
constexpr int kConstantTitle = 6224;

// Pads a name to a width of 12, but with at least two blanks: a name of 5 characters gets 7, one
// of 10 or more gets 2.
std::string Blanks(const std::string& name) {
  return std::string(static_cast<std::size_t>(std::max(12 - static_cast<int>(name.size()), 2)), ' ');
}

// Replaces the text up to the first newline and keeps what follows it; a text without a newline is
// replaced whole and then ends in one.
void SetFirstLine(MatrixLabels& labels, std::size_t column, const std::string& text) {
  if (labels.m_ColumnTexts.size() <= column) labels.m_ColumnTexts.resize(column + 1);
  std::string& texts = labels.m_ColumnTexts[column];
  const std::size_t end = texts.find('\n');
  texts = text + (end == std::string::npos ? std::string("\n") : texts.substr(end));
}

}  // namespace

void ReportModelErrorRates(CEnvironment& env, ModelRecord& model, const TimePeriod& period) {
  // Lines written meanwhile point at no statement; an error raised after
  // the report points at the statement again.
  const SourceLocation location = env.m_CurrentLocation;
  env.m_CurrentLocation.line = 0;
  ResourceLine(env, "\n", 63020, ", \t" + period.Format() + "\n-------------------------------------------\n");
  for (CVariable* own : model.m_aLeftSeries) {
    Matrix* series = own->GetMatrix();
    if (!series || !series->labels()) continue;
    const std::int32_t rows = series->rows();
    if (series->cols() < 3) series->resize(rows, 3);
    SetFirstLine(*series->labels(), 1, LoadResourceString(kEstimateText));
    SetFirstLine(*series->labels(), 2, LoadResourceString(kErrorText));
    // Without a separate series of that name that covers the model period, the computed value
    // stands in for the actual one, so error and rate come out as 0.
    CVariable* data = FindSymbol(env, own->GetName());
    Matrix* actualSeries = data && data != own ? data->GetMatrix() : nullptr;
    const bool hasActual = actualSeries && actualSeries->labels() &&
                           TimePeriodCovers(actualSeries->labels()->m_TimePeriod, env.m_CurrentModelTimePoint);
    double sumError = 0.0, sumActual = 0.0;
    TimePeriod point = FirstPointOf(period);
    for (;;) {
      env.m_EvaluationTimePoint = point;
      const TimePeriod at = OnlyThePoint(point);
      // Column 0 holds the computed value only until the actual one is written over it below, so
      // both are read first.
      const double computed = GetMatrixValueAtTime(env, series, at, 0, own->GetName(), 0);
      const double actual = hasActual ? GetMatrixValueAtTime(env, actualSeries, at, 0, own->GetName(), 0) : computed;
      const double error = computed - actual;
      sumError += std::fabs(error);
      sumActual += std::fabs(actual);
      SetMatrixValueAtTime(env, series, at, actual, 0);
      SetMatrixValueAtTime(env, series, at, computed, 1);
      SetMatrixValueAtTime(env, series, at, error, 2);
      if (IsLastPoint(period, point)) break;
      StepToNextPoint(point);
    }
    // Summed errors over summed actuals: actuals 10 and 20 with computed 11 and 18 give 3 / 30 =
    // 0.1, printed as 10.000000.
    const double rate = sumActual == 0.0 ? 0.0 : sumError / sumActual;
    series->labels()->m_dModelValue = rate;
    OutputTextF(env, "\t%s,%s\t%f\n", own->GetName().c_str(), Blanks(own->GetName()).c_str(), rate * 100.0);
  }
  env.m_CurrentLocation = location;
}

void PrintConstantAdjustments(CEnvironment& env, ModelRecord* model) {
  if (!model || !model->m_SimulationSettings.ShowSummary) return;
  OutputText(env, LoadResourceString(kConstantTitle) + "\n-------------------------------------------------------------\n");
  for (CVariable* own : model->m_aLeftSeries) {
    const std::string& name = own->GetName();
    if (own->m_bDefinition) {
      OutputText(env, "\t" + name + Blanks(name) + "\t 0 \t(Definition Equation)\n");
      continue;
    }
    const Matrix* series = own->GetMatrix();
    const double adjustment = series && series->labels() ? series->labels()->m_dModelValue : 0.0;
    OutputTextF(env, "\t%s%s\t %f\n", name.c_str(), Blanks(name).c_str(), adjustment);
  }
}
