// Non-linear least squares on Gauss1 (250 points, 8 parameters): the LSQ
// statement with an iteration limit of 1 and of 3 from the first NIST
// start, against evaluating the model expression and its 8 derivative
// columns once through the evaluator.
//
//   build/bin/nls_bench
// One iteration costs (BM_LsqStatement/3 - BM_LsqStatement/1) / 2 (4 and 2
// iterations); the aim is at most twice BM_ModelAndDerivatives
// (the solve and the step are small next to the evaluation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "estim/RegressEquation.h"
#include "eval/Deriv.h"
#include "eval/MatrixExpress.h"

namespace {

const char* const kModel =
    "b1*Exp(-b2*x) + b3*Exp(-(x-b4)^2/b5^2) + b6*Exp(-(x-b7)^2/b8^2)";
const double kStart[] = {97.0, 0.009, 100.0, 65.0, 20.0, 70.0, 178.0, 16.5};

// Gauss1's shape without its noise: two Gaussian peaks on an exponential.
double Gauss(double x) {
  return 98.778 * std::exp(-0.0105 * x) + 100.49 * std::exp(-std::pow(x - 67.481, 2) / std::pow(23.129, 2)) +
         71.994 * std::exp(-std::pow(x - 178.998, 2) / std::pow(18.389, 2)) + 2.0 * std::sin(0.7 * x);
}

std::string ParameterSetup() {
  std::string text = "PARAM b1, b2, b3, b4, b5, b6, b7, b8;\n";
  for (int i = 0; i < 8; ++i) text += "b" + std::to_string(i + 1) + " = " + std::to_string(kStart[i]) + ";\n";
  return text;
}

void DefineData(BenchProgram& program) {
  const TimePeriod period(1, 1, 250, 1, 1);
  program.Define("x", 250, period, [](int r) { return r + 1.0; });
  program.Define("y", 250, period, [](int r) { return Gauss(r + 1.0); });
}

// Compiles and runs a whole text (a statement list).
bool RunText(BenchProgram& program, const std::string& text) {
  return program.Compile(text) && program.Run(program.env().NewestStatement());
}

void BM_LsqStatement(benchmark::State& state) {
  BenchProgram program;
  DefineData(program);
  Process().options.olsOptions.m_iOlsMaxIter = static_cast<int>(state.range(0));
  // No step test ends the run early: every run makes limit + 1 iterations
  // (the counter shows them).
  Process().options.olsOptions.m_dOlsTolerance = 1e-15;
  Process().options.fastCalculation = 1;
  if (!RunText(program, ParameterSetup())) {
    state.SkipWithError("the parameters did not compile");
    return;
  }
  ProgramNode* statement = program.Compile(std::string("RUN e LSQ y = ") + kModel + ";");
  if (!statement) {
    state.SkipWithError("the statement did not compile");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 8; ++i)
      program.env().m_pHouse->GetVariable("b" + std::to_string(i + 1))->SetScalar(kStart[i]);
    state.ResumeTiming();
    if (!program.Run(statement)) {
      state.SkipWithError("the estimate failed");
      return;
    }
    program.env().m_TempMatrices.clear();
  }
  const CVariable* e = program.env().m_pHouse->GetVariable("e");
  const auto* equation = e ? static_cast<const CRegressEquation*>(e->GetValuePointer()) : nullptr;
  state.counters["iterations"] = equation ? equation->m_nIterations : 0;
}

void BM_ModelAndDerivatives(benchmark::State& state) {
  BenchProgram program;
  DefineData(program);
  if (!RunText(program, ParameterSetup())) {
    state.SkipWithError("the parameters did not compile");
    return;
  }
  ProgramNode* assignment = program.Compile(std::string("f = ") + kModel + ";");
  if (!assignment) {
    state.SkipWithError("the model did not compile");
    return;
  }
  ProgramNode* model = assignment->child2.node();
  CDeriv engine(model, &program.env());
  engine.CollectParameters();
  engine.DeriveByEachParameter();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunMatrixChild(program.env(), model).GetMatrix());
    for (ProgramNode* d : engine.m_arFirstDerivs) benchmark::DoNotOptimize(RunMatrixChild(program.env(), d).GetMatrix());
    program.env().m_TempMatrices.clear();
  }
}

BENCHMARK(BM_LsqStatement)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelAndDerivatives)->Unit(benchmark::kMicrosecond);

}  // namespace
