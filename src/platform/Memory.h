// How much memory the machine can still give this process, for refusing work that could never
// fit before it takes the machine's memory away from everything else, and the words that say so.
#pragma once

#include <cstdint>
#include <string>

namespace zn {

// The memory the system reports as available (free and reclaimable), in bytes; its physical
// memory where it reports no such figure. Less where the process's address space is limited
// (ulimit -v) or its control group's memory is: what is left of those.
std::uint64_t availableMemory();

// "needs about 97 GB of memory; 22 GB are available" (MB below a gigabyte, tenths below ten).
std::string memoryNeeds(std::uint64_t needed, std::uint64_t available);

}  // namespace zn
