// Large-page regions from anonymous mappings: map a page more than asked, cut the mapping to a
// boundary and advise the kernel to back it with large pages (a hint it may ignore).
#include "model/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace zn {

void* allocateLargePages(std::size_t bytes) {
    const std::size_t mapped = bytes + largePageBytes;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + largePageBytes - 1) & ~(largePageBytes - 1);
    const std::size_t head = aligned - start;
    if (head != 0)
        munmap(raw, head);
    const std::size_t tail = mapped - head - bytes;
    if (tail != 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* region = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(region, bytes, MADV_HUGEPAGE);
#endif
    return region;
}

void freeLargePages(void* region, std::size_t bytes) {
    if (region)
        munmap(region, bytes);
}

}  // namespace zn
