// How much memory the machine can still give this process, for refusing work that could never
// fit before it takes the machine's memory away from everything else.
#pragma once

#include <cstdint>

namespace zn {

// The memory the system reports as available (free and reclaimable), in bytes; its physical
// memory where it reports no such figure.
std::uint64_t availableMemory();

}  // namespace zn
