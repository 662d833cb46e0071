#include "host/ThreadWaitPolicy.h"

#include <cstdlib>

#include <unistd.h>

void UsePassiveThreadWait(char** argv) {
  if (std::getenv("OMP_WAIT_POLICY") != nullptr) return;
  if (setenv("OMP_WAIT_POLICY", "passive", 1) != 0) return;
  // The running program's own file, whatever path or name started it; the
  // restarted program finds the setting and runs on.
  execv("/proc/self/exe", argv);
}
