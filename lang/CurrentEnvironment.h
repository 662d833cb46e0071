#pragma once
// The process-wide current environment: the one every parser action and
// every node runner works on. Whoever compiles or runs a program makes its
// environment current first, preferably through CurrentEnvironmentScope.
class CEnvironment;

// The current environment, or null when none is current (or when the
// current one is only a kernel record, as in tests of the error routine).
CEnvironment* CurrentEnvironment();

// Makes env current (null: none). Returns the environment current before,
// whatever its class.
class CEnvironmentCore;
CEnvironmentCore* SetCurrentEnvironment(CEnvironment* env);

// Makes an environment current for the guard's lifetime and puts the one
// current before back on every path out, exceptions included.
class CurrentEnvironmentScope {
 public:
  explicit CurrentEnvironmentScope(CEnvironment* env);
  ~CurrentEnvironmentScope();
  CurrentEnvironmentScope(const CurrentEnvironmentScope&) = delete;
  CurrentEnvironmentScope& operator=(const CurrentEnvironmentScope&) = delete;

 private:
  CEnvironmentCore* previous_;
};
