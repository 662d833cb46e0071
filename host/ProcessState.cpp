/*
 * Builds the shared state on first use; Reset carries the hooks across.
 */
#include "host/ProcessState.h"

#include <utility>

ProcessState& Process() {
  static ProcessState state;
  return state;
}

void ProcessState::Reset() {
  ProcessHooks kept = std::move(hooks);
  *this = ProcessState{};
  hooks = std::move(kept);
}
