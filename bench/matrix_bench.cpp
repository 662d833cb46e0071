// Products and inverses of square matrices through Matrix against Eigen
// called directly on the same data.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <random>

#include "matrix/Matrix.h"

namespace {

// A well-conditioned random matrix: uniform entries plus n on the diagonal.
void FillRandom(double* data, int n, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int k = 0; k < n * n; ++k) data[k] = uniform(engine);
  for (int i = 0; i < n; ++i) data[i * n + i] += n;
}

void MatrixProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Matrix a(n, n), b(n, n), c(n, n);
  FillRandom(a.data(), n, 1);
  FillRandom(b.data(), n, 2);
  for (auto _ : state) {
    c.assign_product(a, b);
    benchmark::DoNotOptimize(c.data());
  }
}

void EigenProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::MatrixXd a(n, n), b(n, n), c(n, n);
  FillRandom(a.data(), n, 1);
  FillRandom(b.data(), n, 2);
  for (auto _ : state) {
    c.noalias() = a * b;
    benchmark::DoNotOptimize(c.data());
  }
}

void MatrixInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Matrix a(n, n), m(n, n);
  FillRandom(a.data(), n, 3);
  for (auto _ : state) {
    m = a;
    m.invert();
    benchmark::DoNotOptimize(m.data());
  }
}

void EigenInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::MatrixXd a(n, n), m(n, n);
  FillRandom(a.data(), n, 3);
  for (auto _ : state) {
    m = a.inverse();
    benchmark::DoNotOptimize(m.data());
  }
}

}  // namespace

BENCHMARK(MatrixProduct)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(EigenProduct)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixInverse)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(EigenInverse)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
