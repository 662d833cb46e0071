#pragma once
// Process-wide state of the core, kept in one object that tests can reset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "host/AppOptions.h"

class IHost;
struct ProgramNode;

// The part of a run environment that the kernel (error routine, matrix
// library) reads. The language's CEnvironment derives from it.
class CEnvironmentCore {
 public:
  // The message buffer holds 999 characters of UTF-8 and the terminator.
  static constexpr std::size_t kMessageChars = 999;

  virtual ~CEnvironmentCore() = default;
  int m_bSilent = 0;                          // 1: built without windows
  std::array<char, kMessageChars * 4 + 1> m_szMessage{};  // text of the error that ends a run

  // True for the language's environment (the class deriving from this one),
  // so that the current environment is told apart from a bare core without a
  // dynamic cast: the scanner asks for it at every word it reads.
  bool IsLanguageEnvironment() const { return m_bLanguageEnvironment; }

 protected:
  bool m_bLanguageEnvironment = false;
};

// Operations that layers above the kernel register so that the kernel can
// call them without depending on those layers. Each is optional.
struct ProcessHooks {
  // Closes whatever workbook is open, discarding nothing already written;
  // harmless when none is open.
  std::function<void()> closeOpenWorkbook;
};

struct ProcessState {
  CEnvironmentCore* currentEnvironment = nullptr;  // program being compiled or run
  int runFlag = 0;                                 // nonzero while compiling or running
  std::uintptr_t lockedWindow = 0;                 // window whose updating a pane locked
  int stopOnZeroDivision = 0;                      // application option, not kept in the profile
  std::array<int, 3> tableNameCounters{};          // 2D, 3D, 4D default-name counters
  // The project's report formats, numbered from 0 ("1980,1990,1980^1990,...");
  // the project fills them, a command-line run takes the defaults.
  std::map<int, std::string> reportFormats;

  // A run stopped at a stop point: its node and environment (null when no
  // run is stopped) and the command word of the stop-point bar (-1 none,
  // 0 continue, 1 step, 2 stop).
  ProgramNode* stoppedNode = nullptr;
  CEnvironmentCore* stoppedEnvironment = nullptr;
  int stopCommand = -1;

  // The answer (kSameNameReplace, Join, Keep or Cancel) that a command-line
  // run gives every name its loads meet with a value, the program's own
  // houses included, which otherwise decide by their rule; 0: no such answer.
  int sameNameAnswer = 0;

  int currentDataKind = 0;         // data the panes show: 0 project, 1 result, 2 model
  int selectedAttributeLine = 0;   // line of the column texts list views show; 0 none
  AppOptions options;              // the application's settings
  ProcessHooks hooks;              // wiring of the layers; kept by Reset

  // Back to the state of a fresh process (the host and the hooks are kept).
  void Reset();
};

ProcessState& Process();

// The run flag set for the duration of a compile, a run or an evaluation,
// put back on every way out.
class RunFlagScope {
 public:
  RunFlagScope() : saved_(Process().runFlag) { Process().runFlag = 1; }
  ~RunFlagScope() { Process().runFlag = saved_; }
  RunFlagScope(const RunFlagScope&) = delete;
  RunFlagScope& operator=(const RunFlagScope&) = delete;

 private:
  int saved_;
};
