// Element-wise arithmetic of series, S = A + B * C over 10^6 monthly points,
// run as a program statement through the interpreter (parse once, run the
// assignment node per iteration) against a hand-written loop over the same
// data. Both report the time per point (time_per_point, in seconds).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/ProcessState.h"
#include "host/RecordingHost.h"
#include "lang/CurrentEnvironment.h"
#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "lang/NodeKinds.h"
#include "lang/ParseErrors.h"
#include "lang/ProgramNode.h"
#include "lang/TokenCodes.h"
#include "lang/grammar.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixLabels.h"
#include "matrix/RaiseError.h"
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

namespace {

constexpr int kPoints = 1000000;

// Items per second, and the seconds each point takes.
void ReportPerPoint(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["time_per_point"] =
      benchmark::Counter(kPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10^6 months from January of year 1.
TimePeriod MonthlyPeriod() { return TimePeriod(1, 1, 1 + (kPoints - 1) / 12, 1 + (kPoints - 1) % 12, 12); }

double InputValue(int series, int row) { return 1.0 + series + 0.001 * (row % 1000); }

// A program window environment over a fresh house, current while it lives,
// holding the series A, B and C.
class SeriesProgram {
 public:
  SeriesProgram() {
    Process().Reset();
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
    const char* names[] = {"A", "B", "C"};
    for (int s = 0; s < 3; ++s) {
      CVariable* variable = env_->m_pHouse->CreateVariable(names[s], tok::MATRIX_NAME);
      auto series = std::make_unique<Matrix>(kPoints, 1);
      for (int r = 0; r < kPoints; ++r) series->data()[r] = InputValue(s, r);
      series->set_name(names[s]);
      series->labels()->m_TimePeriod = MonthlyPeriod();
      variable->StoreValue(VariableValue(static_cast<const void*>(series.release())));
      variable->m_Period = MonthlyPeriod();
    }
  }

  // The newest statement of the parsed text; null when it did not compile.
  ProgramNode* Compile(const std::string& text) {
    env_->m_strProgramText = text;
    std::istringstream in(text);
    CLanguageScanner scanner(&in);
    env_->m_pScanner = &scanner;
    ResetTokenPosition(1);
    yyparse(scanner);
    env_->m_pScanner = nullptr;
    return env_->m_nCompileErrors == 0 ? env_->NewestStatement() : nullptr;
  }

  // Runs the statement as a run does; false after a run error.
  bool Run(ProgramNode* statement) {
    Process().runFlag = 1;
    bool ok = true;
    try {
      RunNode(*env_, statement);
    } catch (const CalcError&) {
      ok = false;
    }
    Process().runFlag = 0;
    return ok;
  }

  const Matrix* Result(const char* name) const {
    const CVariable* variable = env_->m_pHouse->GetVariable(name);
    return variable ? variable->GetMatrix() : nullptr;
  }

 private:
  RecordingHost host_;
  ScopedHost hostScope_{host_};
  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> scope_;
};

void InterpretedSeriesArithmetic(benchmark::State& state) {
  SeriesProgram program;
  ProgramNode* statement = program.Compile("S = A + B * C;");
  if (!statement || !program.Run(statement)) {
    state.SkipWithError("S = A + B * C did not run");
    return;
  }
  for (auto _ : state) {
    program.Run(statement);
    benchmark::DoNotOptimize(program.Result("S"));
  }
  const Matrix* s = program.Result("S");
  const int last = kPoints - 1;
  if (!s || s->rows() != kPoints ||
      s->data()[last] != InputValue(0, last) + InputValue(1, last) * InputValue(2, last))
    state.SkipWithError("S is not A + B * C at every point");
  ReportPerPoint(state);
}

void HandWrittenSeriesArithmetic(benchmark::State& state) {
  std::vector<double> a(kPoints), b(kPoints), c(kPoints), s(kPoints);
  for (int r = 0; r < kPoints; ++r) {
    a[r] = InputValue(0, r);
    b[r] = InputValue(1, r);
    c[r] = InputValue(2, r);
  }
  for (auto _ : state) {
    for (int r = 0; r < kPoints; ++r) s[r] = a[r] + b[r] * c[r];
    benchmark::DoNotOptimize(s.data());
    benchmark::ClobberMemory();
  }
  ReportPerPoint(state);
}

}  // namespace

BENCHMARK(InterpretedSeriesArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenSeriesArithmetic)->Unit(benchmark::kMillisecond);
