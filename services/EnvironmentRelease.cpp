#include "services/EnvironmentRelease.h"

#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/ScalarOperators.h"

void DestroyEnvironment(std::unique_ptr<CEnvironment>& p) {
  if (!p) return;
  try {
    if (CurrentEnvironment() == p.get()) SetCurrentEnvironment(nullptr);
    if (IsApplicationEvaluationEnvironment(*p)) SetApplicationEvaluationEnvironment(nullptr);
    p.reset();
  } catch (...) {
    // The environment is gone or half gone either way; the pointer must not
    // be used again.
    p.release();
  }
}
