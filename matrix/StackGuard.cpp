#include "matrix/StackGuard.h"

#include <pthread.h>

#include <algorithm>

#include "matrix/RaiseError.h"

namespace stack_guard_detail {

constinit thread_local std::uintptr_t t_lowestFrame = 0;

namespace {

// Stacks grow down on every platform we build for.
constexpr std::size_t kAssumedStack = 512 * 1024;  // when the thread's stack cannot be read
constexpr std::size_t kLeastReserve = 64 * 1024;
constexpr std::size_t kMostReserve = 1024 * 1024;

std::uintptr_t CurrentFrame() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

}  // namespace

std::uintptr_t MeasureLowestFrame() {
  std::uintptr_t low = 0;
  std::size_t size = 0;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* address = nullptr;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0) low = reinterpret_cast<std::uintptr_t>(address);
    pthread_attr_destroy(&attributes);
  }
  const std::uintptr_t here = CurrentFrame();
  if (low == 0 || size == 0 || here <= low) {
    // Unknown: assume a small stack below the current frame.
    size = kAssumedStack;
    low = here > kAssumedStack ? here - kAssumedStack : 0;
  }
  // An eighth of the stack, within bounds, stays for the work past the last check.
  const std::size_t reserve = std::clamp(size / 8, kLeastReserve, kMostReserve);
  t_lowestFrame = std::max<std::uintptr_t>(low + reserve, 1);
  return t_lowestFrame;
}

bool RaiseNestedTooDeeply() {
  RaiseErrorText(kNestedTooDeeply);
  return false;
}

}  // namespace stack_guard_detail

std::size_t StackBytesBeforeLimit() {
  std::uintptr_t lowest = stack_guard_detail::t_lowestFrame;
  if (lowest == 0) lowest = stack_guard_detail::MeasureLowestFrame();
  const std::uintptr_t here = stack_guard_detail::CurrentFrame();
  return here > lowest ? here - lowest : 0;
}

void SetStackAllowanceForTesting(std::size_t bytes) {
  if (bytes == 0) {
    stack_guard_detail::MeasureLowestFrame();
    return;
  }
  const std::uintptr_t here = stack_guard_detail::CurrentFrame();
  stack_guard_detail::t_lowestFrame = here > bytes ? here - bytes : 1;
}
