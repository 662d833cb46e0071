#pragma once
// What the core reads of the application object and the project: the
// project's data house, the environment behind the result window and the
// main frame's chosen time period.
class CEnvironmentCore;
class CSymbolHouse;
struct TimePeriod;

class IAppHost {
 public:
  virtual ~IAppHost() = default;

  // The symbol house of the current project's data, null when none.
  virtual CSymbolHouse* ProjectDataHouse() { return nullptr; }
  // The run environment of the current result window, null when none.
  virtual CEnvironmentCore* ResultWindowEnvironment() { return nullptr; }
  // The period chosen with the main frame's time setting; false when the
  // application has none (period is then left alone).
  virtual bool GetMainFramePeriod(TimePeriod& period) { return false; }
};
