/*
 * Keeps one environment pointer in the process state, which scope guards swap and put back, so
 * guards must end in reverse order.
 */
#include "lang/CurrentEnvironment.h"

#include "host/ProcessState.h"
#include "lang/Environment.h"

CEnvironment* CurrentEnvironment() {
  CEnvironmentCore* core = Process().currentEnvironment;
  return core && core->IsLanguageEnvironment() ? static_cast<CEnvironment*>(core) : nullptr;
}

CEnvironmentCore* SetCurrentEnvironment(CEnvironment* env) {
  CEnvironmentCore* previous = Process().currentEnvironment;
  Process().currentEnvironment = env;
  return previous;
}

CurrentEnvironmentScope::CurrentEnvironmentScope(CEnvironment* env)
    : previous_(SetCurrentEnvironment(env)) {}

// Written directly because SetCurrentEnvironment accepts only a CEnvironment, while the saved
// pointer may be a plain core.
CurrentEnvironmentScope::~CurrentEnvironmentScope() { Process().currentEnvironment = previous_; }
