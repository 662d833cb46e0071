#pragma once
// Safe release of a compiled program's environment.
#include <memory>

class CEnvironment;

// Deletes the environment and leaves p null; a null p does nothing. When
// it is the current environment or the application's evaluation
// environment, the process forgets it first. An exception
// raised while the environment is torn down is swallowed: callers release
// environments on paths (window close, a fresh evaluation) that must go on.
void DestroyEnvironment(std::unique_ptr<CEnvironment>& p);
