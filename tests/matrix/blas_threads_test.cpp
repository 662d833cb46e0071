// The BLAS library may start worker threads only for kernels large enough
// to be split: a process whose matrices are small runs on its own thread
// alone, so a scalar program keeps one core busy, not one per core.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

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

// In a child process, which starts with the forking thread alone (a library
// that keeps a pool of workers starts it again in the child), whatever
// larger kernels this test program ran before.
TEST(BlasThreads, SmallKernelsRunOnTheCallingThreadAlone) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SmallKernels();
    _exit(ThreadCount() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "worker threads were running after small kernels only";
}
