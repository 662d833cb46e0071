#pragma once
// The host of the fuzz targets: output and messages are dropped, questions
// get the runner's fixed answers, and a budget of cancel polls ends a run
// the way a user's cancel would. The core polls before every statement and
// every loop round, so the budget bounds how long any input runs.
#include <ostream>

#include "host/HeadlessHost.h"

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
