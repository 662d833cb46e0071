#pragma once
// Process-wide state of the core, kept in one object that tests can reset.
#include <array>
#include <cstdint>

class IHost;

// The part of a run environment that the kernel (error routine, matrix
// library) reads. The language's CEnvironment derives from it.
class CEnvironmentCore {
 public:
  virtual ~CEnvironmentCore() = default;
  int m_bSilent = 0;                          // 1: built without windows
  std::array<char, 1000> m_szMessage{};       // text of the error that ends a run
};

struct ProcessState {
  CEnvironmentCore* currentEnvironment = nullptr;  // program being compiled or run
  int runFlag = 0;                                 // nonzero while compiling or running
  std::uintptr_t lockedWindow = 0;                 // window whose updating a pane locked
  int stopOnZeroDivision = 0;                      // application option, not kept in the profile
  std::array<int, 3> tableNameCounters{};          // 2D, 3D, 4D default-name counters

  // Back to the state of a fresh process (the host is kept).
  void Reset();
};

ProcessState& Process();
