// Memory for large record stores, asked of the system in 2 MB pages where it offers them: a
// pass over a large network then misses the address cache far less often.
#pragma once

#include <cstddef>

namespace zn {

inline constexpr std::size_t largePageBytes = std::size_t{2} << 20;

// A region of the given size (a multiple of largePageBytes) that starts on a large-page
// boundary, or nullptr when the system has no memory for it.
void* allocateLargePages(std::size_t bytes);
void freeLargePages(void* region, std::size_t bytes);

}  // namespace zn
