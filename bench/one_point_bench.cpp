// The one-point evaluation against hand-written loops over the same data:
// a recursive series over 10^6 points, and 10^5 one-point evaluations of a
// 20-node expression, called one by one and as a dated assignment runs
// them. Counters report the time per point.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "eval/OnePointEvaluation.h"
#include "host/ProcessState.h"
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
#include "matrix/SymbolHouse.h"
#include "matrix/Variable.h"

// Every allocation through operator new is counted, so that the benchmarks
// can report allocations per point.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFirstYear = 1;

void CountPerPoint(benchmark::State& state, long long points, long long allocationsBefore) {
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * points,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_point"] =
      static_cast<double>(allocations.load() - allocationsBefore) / (static_cast<double>(state.iterations()) * points);
}

// A window environment over its own project house, with yearly series.
class Workbench {
 public:
  Workbench() {
    Process().Reset();
    env_ = std::make_unique<CEnvironment>(&project_, 0, 0, 0, "", 0);
    scope_ = std::make_unique<CurrentEnvironmentScope>(env_.get());
  }
  ~Workbench() {
    scope_.reset();
    env_.reset();
  }

  Matrix* Define(const std::string& name, int rows, double (*value)(int)) {
    CVariable* variable = env_->m_pHouse->CreateVariable(name, tok::MATRIX_NAME);
    auto matrix = std::make_unique<Matrix>(rows, 1);
    for (int r = 0; r < rows; ++r) matrix->data()[r] = value(r);
    matrix->set_name(name);
    matrix->labels()->m_TimePeriod = TimePeriod(kFirstYear, 1, kFirstYear + rows - 1, 1, 1);
    Matrix* raw = matrix.release();
    variable->StoreValue(VariableValue(static_cast<const void*>(raw)));
    return raw;
  }

  // The newest statement of the parsed text.
  ProgramNode* Parse(const std::string& text) {
    env_->m_strProgramText = text;
    std::istringstream in(text);
    CLanguageScanner scanner(&in);
    env_->m_pScanner = &scanner;
    ResetTokenPosition(1);
    yyparse(scanner);
    env_->m_pScanner = nullptr;
    return env_->NewestStatement();
  }

  CEnvironment& env() { return *env_; }

 private:
  CSymbolHouse project_;
  std::unique_ptr<CEnvironment> env_;
  std::unique_ptr<CurrentEnvironmentScope> scope_;
};

double Ramp(int r) { return 1.0 + (r % 97) * 0.25; }
double Wave(int r) { return 2.0 + (r % 13) * 0.5; }
double One(int) { return 1.0; }

// The statement list's only statement.
ProgramNode* FirstStatement(ProgramNode* list) {
  while (list && list->Is(Statement_Type, Statement_List_Node) && list->child2.node()) list = list->child2.node();
  return list;
}

void RecursiveSeries(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Workbench bench;
  Matrix* x = bench.Define("X", points, One);
  ProgramNode* statement = FirstStatement(bench.Parse("X = X(-1) * 0.5 + 1;"));
  Process().runFlag = 1;
  const long long before = allocations.load();
  for (auto _ : state) {
    RunNode(bench.env(), statement);
    benchmark::DoNotOptimize(x->data());
  }
  Process().runFlag = 0;
  CountPerPoint(state, points, before);
}

void RecursiveSeriesLoop(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<double> x(points, 1.0);
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int i = 1; i < points; ++i) x[i] = x[i - 1] * 0.5 + 1;
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  CountPerPoint(state, points, before);
}

// Twenty nodes: five names, five lags with their lag numbers, five
// constants, parentheses and eight operators.
const char* const kExpression = "(X(-1) * 0.5 + Y - X(-2) / 2 + Y(-1) * 3) * 0.25 - X / (Y(-3) + 1)";

void OnePointExpression(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Workbench bench;
  bench.Define("X", points + 3, Ramp);
  bench.Define("Y", points + 3, Wave);
  ProgramNode* print = FirstStatement(bench.Parse(std::string("PRINT ") + kExpression + ";"));
  ProgramNode* item = print ? print->child1.node() : nullptr;
  if (!item || item->type != 142) {
    state.SkipWithError(("the expression did not parse: " + std::to_string(print ? print->type : -1) + "/" + std::to_string(print ? print->subtype : -1) + " errors " + std::to_string(bench.env().m_nCompileErrors)).c_str());
    return;
  }
  CEnvironment& env = bench.env();
  env.m_bSimulationMode = 1;
  Process().runFlag = 1;
  double sum = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < points; ++i) {
      item->evaluationPoint = {kFirstYear + 3 + i, 1, kFirstYear + 3 + i, 1, 1};
      sum += RunNode(env, item).value;
    }
    benchmark::DoNotOptimize(sum);
  }
  Process().runFlag = 0;
  env.m_bSimulationMode = 0;
  CountPerPoint(state, points, before);
}

// The same 10^5 evaluations as a dated assignment runs them: W over the
// period of the points, each point evaluated in turn.
void DatedExpression(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  Workbench bench;
  bench.Define("X", points + 3, Ramp);
  bench.Define("Y", points + 3, Wave);
  const std::string period =
      "[" + std::to_string(kFirstYear + 3) + " TO " + std::to_string(kFirstYear + 2 + points) + "] ";
  ProgramNode* statement = FirstStatement(bench.Parse(period + "W = " + kExpression + ";"));
  if (!statement || bench.env().m_nCompileErrors != 0) {
    state.SkipWithError("the dated assignment did not parse");
    return;
  }
  Process().runFlag = 1;
  const long long before = allocations.load();
  for (auto _ : state) RunNode(bench.env(), statement);
  Process().runFlag = 0;
  CountPerPoint(state, points, before);
}

void OnePointExpressionLoop(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<double> x(points + 3), y(points + 3);
  for (int r = 0; r < points + 3; ++r) {
    x[r] = Ramp(r);
    y[r] = Wave(r);
  }
  double sum = 0;
  const long long before = allocations.load();
  for (auto _ : state) {
    for (int i = 3; i < points + 3; ++i)
      sum += (x[i - 1] * 0.5 + y[i] - x[i - 2] / 2 + y[i - 1] * 3) * 0.25 - x[i] / (y[i - 3] + 1);
    benchmark::DoNotOptimize(sum);
  }
  CountPerPoint(state, points, before);
}

}  // namespace

BENCHMARK(RecursiveSeries)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecursiveSeriesLoop)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePointExpression)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DatedExpression)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePointExpressionLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
