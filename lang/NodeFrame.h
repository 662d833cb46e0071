#pragma once
// The frame RunNode puts around a node's runner, for runners that evaluate
// some child nodes themselves: while locations are tracked the node is the
// current location as it runs and the caller's again after a normal
// return; a fault inside (a std::exception) ends the run as an orderly run
// error, and an allocation that fails raises "memory not enough.". On any
// exception the location stays at the innermost node, so the error line
// names it.
#include <exception>
#include <new>

#include "lang/Dispatcher.h"
#include "lang/Environment.h"
#include "lang/ProgramNode.h"
#include "matrix/RaiseError.h"
#include "matrix/SizeLimits.h"

namespace node_frame {
// See TracksLocationOf; inline for the frames of every node run.
inline bool Tracks(const CEnvironment& env, const ProgramNode* node) {
  return env.m_bTrackLocation && node->location.line != kGeneratedNodeLine &&
         !node->Is(Statement_Type, Statement_List_Node);
}

// Puts the caller's location back when the runner returns normally.
class LocationRestorer {
 public:
  LocationRestorer(CEnvironment& env, const ProgramNode* node) : env_(env), armed_(Tracks(env, node)) {
    if (armed_) {
      outer_ = env.m_CurrentLocation;
      env.m_CurrentLocation = node->location;
    }
  }
  ~LocationRestorer() {
    if (armed_) env_.m_CurrentLocation = outer_;
  }
  LocationRestorer(const LocationRestorer&) = delete;
  LocationRestorer& operator=(const LocationRestorer&) = delete;
  void Disarm() { armed_ = false; }

 private:
  CEnvironment& env_;
  bool armed_;
  SourceLocation outer_;
};
}  // namespace node_frame

template <class Result, class Run>
Result RunInNodeFrame(CEnvironment& env, const ProgramNode* node, Run run) {
  node_frame::LocationRestorer location(env, node);
  try {
    return run();
  } catch (const CalcError&) {
    location.Disarm();
    throw;
  } catch (const std::bad_alloc&) {
    location.Disarm();
    RaiseErrorText(kMemoryNotEnough);
    return Result{};
  } catch (const std::exception&) {
    location.Disarm();
    RaiseRunnerFault();
    return Result{};
  } catch (...) {
    location.Disarm();
    throw;
  }
}
