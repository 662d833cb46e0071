#pragma once
// The storage of large matrix blocks in huge pages where the system offers
// them on request: a fresh block's pages are faulted in when first written,
// and in pages of 4 KB that costs more than writing the values (about
// 0.45 ms per MB here, for a regression of 10^6 x 10 a third of its time).
// In pages of 2 MB the same block takes a few hundred faults instead of
// tens of thousands. Only a hint: the block, its address and its contents
// stay as the allocator made them, so every result is the same.
#include <cstddef>

// Blocks of at least this many bytes are always a mapping of their own in
// the C library's allocator (its largest automatic threshold for mapping a
// block by itself is 32 MB; nothing here sets it by hand), so the hint
// touches no memory another block shares, and the pages go back to the
// system when the block is freed.
inline constexpr std::size_t kHugePageBlockBytes = std::size_t{32} << 20;

// Asks for huge pages for the whole 2 MB pages inside a block just taken
// from malloc or calloc and not written yet; nothing for smaller blocks or
// where the system has no such pages.
void AdviseHugePages(void* block, std::size_t bytes);
