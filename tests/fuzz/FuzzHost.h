#pragma once
// The host of the fuzz targets: output and messages are dropped, questions
// get the runner's fixed answers, and a budget of cancel polls ends a run
// the way a user's cancel would. The core polls before every statement and
// every loop round, so the budget bounds how long any input runs.
#include <ostream>

#include "host/HeadlessHost.h"
#include "host/Host.h"
#include "host/ProcessState.h"

class FuzzHost : public HeadlessHost {
 public:
  explicit FuzzHost(int pollBudget) : HeadlessHost(dropped_, dropped_), budget_(pollBudget) {}
  bool CheckCancel() override { return ++polls_ > budget_; }

 private:
  // A stream without a buffer discards what is written to it.
  static inline std::ostream dropped_{nullptr};
  int budget_;
  int polls_ = 0;
};

// The cancel polls an input of a data-file target may take.
inline constexpr int kDataPollBudget = 100000;

// One input's run: the process state reset, then a FuzzHost installed until
// the run ends.
class FuzzRun {
 public:
  explicit FuzzRun(int pollBudget) : host_(pollBudget) {}

 private:
  struct FreshProcess {
    FreshProcess() { Process().Reset(); }
  } fresh_;
  FuzzHost host_;
  ScopedHost installed_{host_};
};
