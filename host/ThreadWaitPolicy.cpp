#include "host/ThreadWaitPolicy.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace {

// Whether a tool hosts the program: valgrind runs its own file in the
// process and preloads its helpers into the program, and starting the
// program's file again would leave the tool.
bool HostedByATool() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::string_view(preload).find("vgpreload") != std::string_view::npos;
}

}  // namespace

void UsePassiveThreadWait(char** argv) {
  if (std::getenv("OMP_WAIT_POLICY") != nullptr) return;
  if (!argv || HostedByATool()) return;
  if (setenv("OMP_WAIT_POLICY", "passive", 1) != 0) return;
  // The running program's own file, whatever path or name started it; the
  // restarted program finds the setting and runs on.
  execv("/proc/self/exe", argv);
}
