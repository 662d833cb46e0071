// Products, inverses and determinants of square matrices through Matrix
// against the BLAS and LAPACK routines called directly on the same data,
// on one thread and on all the threads the library starts with. The first
// argument is the order, the second the thread count (0: all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "matrix/LapackRoutines.h"
#include "matrix/Matrix.h"

extern "C" {
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}

namespace {

// A well-conditioned random matrix: uniform entries plus n on the diagonal.
void FillRandom(double* data, int n, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int k = 0; k < n * n; ++k) data[k] = uniform(engine);
  for (int i = 0; i < n; ++i) data[i * n + i] += n;
}

// Sets the library's thread count for one benchmark and restores it after.
class Threads {
 public:
  explicit Threads(const benchmark::State& state) : all_(openblas_get_num_threads()) {
    const int wanted = static_cast<int>(state.range(1));
    openblas_set_num_threads(wanted > 0 ? wanted : all_);
  }
  ~Threads() { openblas_set_num_threads(all_); }
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;

 private:
  int all_;
};

void MatrixProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  Matrix a(n, n), b(n, n), c(n, n);
  FillRandom(a.data(), n, 1);
  FillRandom(b.data(), n, 2);
  for (auto _ : state) {
    c.assign_product(a, b);
    benchmark::DoNotOptimize(c.data());
  }
}

void BlasProduct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  std::vector<double> a(n * n), b(n * n), c(n * n);
  FillRandom(a.data(), n, 1);
  FillRandom(b.data(), n, 2);
  const double one = 1.0, zero = 0.0;
  for (auto _ : state) {
    dgemm_("N", "N", &n, &n, &n, &one, a.data(), &n, b.data(), &n, &zero, c.data(), &n);
    benchmark::DoNotOptimize(c.data());
  }
}

void MatrixInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  Matrix a(n, n), m(n, n);
  FillRandom(a.data(), n, 3);
  for (auto _ : state) {
    m = a;
    m.invert();
    benchmark::DoNotOptimize(m.data());
  }
}

// The same copy, factorisation and inverse with the workspace dgetri_
// asks for, allocated once.
void LapackInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  std::vector<double> a(n * n), m(n * n);
  std::vector<int> pivots(n);
  FillRandom(a.data(), n, 3);
  int info = 0, query = -1;
  double best = 0.0;
  dgetri_(&n, m.data(), &n, pivots.data(), &best, &query, &info);
  int size = std::max(n, static_cast<int>(best));
  std::vector<double> work(size);
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), m.begin());
    dgetrf_(&n, &n, m.data(), &n, pivots.data(), &info);
    dgetri_(&n, m.data(), &n, pivots.data(), work.data(), &size, &info);
    benchmark::DoNotOptimize(m.data());
  }
}

void MatrixDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  Matrix a(n, n);
  FillRandom(a.data(), n, 4);
  double det = 0.0;
  for (auto _ : state) {
    det += a.determinant();
    benchmark::DoNotOptimize(det);
  }
}

void LapackDeterminant(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Threads threads(state);
  std::vector<double> a(n * n), lu(n * n);
  std::vector<int> pivots(n);
  FillRandom(a.data(), n, 4);
  double det = 0.0;
  int info = 0;
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), lu.begin());
    dgetrf_(&n, &n, lu.data(), &n, pivots.data(), &info);
    double d = 1.0;
    for (int k = 0; k < n; ++k) d *= pivots[k] != k + 1 ? -lu[k * n + k] : lu[k * n + k];
    det += d;
    benchmark::DoNotOptimize(det);
  }
}

void Orders(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n", "threads"});
  for (int threads : {1, 0})
    for (int n : {100, 300, 1000}) b->Args({n, threads});
  b->Unit(benchmark::kMillisecond);
  b->MeasureProcessCPUTime();
  b->UseRealTime();
}

}  // namespace

BENCHMARK(MatrixProduct)->Apply(Orders);
BENCHMARK(BlasProduct)->Apply(Orders);
BENCHMARK(MatrixInverse)->Apply(Orders);
BENCHMARK(LapackInverse)->Apply(Orders);
BENCHMARK(MatrixDeterminant)->Apply(Orders);
BENCHMARK(LapackDeterminant)->Apply(Orders);
