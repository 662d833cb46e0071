#pragma once
// The most heap a measured call holds at once beyond what was held when it
// began: the C allocator's entry points are replaced by ones that keep the
// live byte count (the usable size of each block) and its high-water mark,
// so that every block counts, whether the matrices, Eigen, the standard
// library or a shared library took it. A benchmark program includes this in
// its one source file only, and reads HeapHighWater::Peak after a call
// begun with HeapHighWater::Start.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace HeapHighWater {

inline std::atomic<long long> live{0};
inline std::atomic<long long> high{0};

inline void Add(void* block) {
  if (!block) return;
  const long long now = live.fetch_add(static_cast<long long>(malloc_usable_size(block)),
                                       std::memory_order_relaxed) +
                        static_cast<long long>(malloc_usable_size(block));
  long long seen = high.load(std::memory_order_relaxed);
  while (now > seen && !high.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}
inline void Remove(void* block) {
  if (block) live.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

// The mark starts again from the bytes held now; Start returns them.
inline long long Start() {
  const long long now = live.load();
  high.store(now);
  return now;
}
// Bytes held at the most since Start beyond the bytes held at Start.
inline long long Peak(long long atStart) { return high.load() - atStart; }

}  // namespace HeapHighWater

extern "C" {
void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  HeapHighWater::Add(block);
  return block;
}
void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  HeapHighWater::Add(block);
  return block;
}
void* realloc(void* old, std::size_t size) {
  const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
  void* block = __libc_realloc(old, size);
  if (block || size == 0) HeapHighWater::live.fetch_sub(before, std::memory_order_relaxed);
  HeapHighWater::Add(block);
  return block;
}
void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  HeapHighWater::Add(block);
  return block;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  if (!block) return 12;  // ENOMEM
  HeapHighWater::Add(block);
  *out = block;
  return 0;
}
void free(void* block) {
  HeapHighWater::Remove(block);
  __libc_free(block);
}
}
