#include "host/ProcessState.h"

ProcessState& Process() {
  static ProcessState state;
  return state;
}

void ProcessState::Reset() { *this = ProcessState{}; }
