// The BLAS library may start worker threads only for kernels large enough
// to be split: a process whose matrices are small runs on its own thread
// alone, so a scalar program keeps one core busy, not one per core.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>

#include "matrix/Matrix.h"

namespace {

int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  int count = 0;
  while (dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

// Small products, an inverse and a determinant, as a scalar program's
// matrix statements make them.
void SmallKernels() {
  for (int n : {2, 8, 40}) {
    Matrix a(n, n), b(n, n), c(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        a.data()[i * n + j] = (i == j ? n : 0) + 0.25 * ((i * 7 + j) % 5);
        b.data()[i * n + j] = 1.0 / (1 + i + j);
      }
    c.assign_product(a, b);
    a.invert();
    (void)c.determinant();
  }
}

}  // namespace

// In a fresh process (the death test's threadsafe style runs the test
// program again for it), whatever larger kernels this test program ran
// before: a library that starts a pool of workers when it loads is caught.
TEST(BlasThreads, SmallKernelsRunOnTheCallingThreadAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SmallKernels();
        std::exit(ThreadCount() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
