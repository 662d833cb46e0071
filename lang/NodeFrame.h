#pragma once
// The frame RunNode puts around a node's runner, for runners that evaluate
// some child nodes themselves: while locations are tracked the node is the
// current location as it runs and the caller's again after a normal
// return; a fault inside (a std::exception) ends the run as an orderly run
// error, and an allocation that fails raises "memory not enough.".
#include <exception>
#include <new>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"

template <class Result, class Run>
Result RunInNodeFrame(CEnvironment& env, const ProgramNode* node, Run run) {
  const bool track = TracksLocationOf(env, node);
  const SourceLocation outer = env.m_CurrentLocation;
  if (track) env.m_CurrentLocation = node->location;
  Result result{};
  try {
    result = run();
  } catch (const CalcError&) {
    throw;
  } catch (const std::bad_alloc&) {
    RaiseErrorText(kMemoryNotEnough);
    return Result{};
  } catch (const std::exception&) {
    RaiseRunnerFault();
    return Result{};
  }
  if (track) env.m_CurrentLocation = outer;
  return result;
}
