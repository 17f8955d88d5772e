// Large pages under big picture and cloud buffers, which the views fill on their own threads.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Asks for large pages under a big buffer: the system then faults it in 2 MB at a time instead
// of 4 kB, which is most of the cost of filling fresh memory where faults are dear (virtual
// machines). Only a hint; nothing changes where large pages are off.
inline void preferLargePages(void* block, std::size_t bytes) {
    constexpr std::size_t page = 4096;
    constexpr std::size_t worthIt = 8u << 20;
    if (bytes < worthIt) return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
