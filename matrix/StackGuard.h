#pragma once
// A guard for code that recurses over program trees (running nodes,
// compiling, printing): before going one level deeper it checks how much of
// the current thread's stack is left, so a program nested too deeply ends
// with an error line well before the stack overflows.
//
// The limit is the stack the code runs on (the main thread's or a worker's),
// less a reserve for the work below the last check: library calls, error
// messages, unwinding.
#include <cstddef>
#include <cstdint>

namespace stack_guard_detail {
// The lowest frame address allowed on this thread; 0 until first measured.
extern constinit thread_local std::uintptr_t t_lowestFrame;
std::uintptr_t MeasureLowestFrame();
bool RaiseNestedTooDeeply();
}  // namespace stack_guard_detail

// The error raised when the stack is nearly used up.
inline constexpr char kNestedTooDeeply[] =
    "Program nested too deeply: expressions, blocks or calls go deeper than the stack allows";

// True while enough stack is left; otherwise raises kNestedTooDeeply and
// returns false (when the error routine returns), and the caller must not
// go deeper.
inline bool CheckStackDepth() {
  std::uintptr_t lowest = stack_guard_detail::t_lowestFrame;
  if (lowest == 0) lowest = stack_guard_detail::MeasureLowestFrame();
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here >= lowest) return true;
  return stack_guard_detail::RaiseNestedTooDeeply();
}

// Bytes of stack between the caller and the guard's limit (0 when past it).
std::size_t StackBytesBeforeLimit();

// Test hook: moves this thread's limit so that only bytes more of stack may
// be used below the caller; 0 measures the real limit again.
void SetStackAllowanceForTesting(std::size_t bytes);
