// The available memory from /proc/meminfo, or the physical memory from sysconf.
#include "platform/Memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zn {

namespace {

std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

std::uint64_t availableMemory() {
    // Read through stdio: the browser build has it without the weight of iostream.
    std::FILE* info = std::fopen("/proc/meminfo", "r");
    if (info == nullptr)
        return physicalMemory();
    char line[256];
    constexpr char key[] = "MemAvailable:";
    bool found = false;
    std::uint64_t kilobytes = 0;
    while (!found && std::fgets(line, sizeof line, info) != nullptr) {
        found = std::strncmp(line, key, sizeof key - 1) == 0;
        if (found)
            kilobytes = std::strtoull(line + sizeof key - 1, nullptr, 10);
    }
    std::fclose(info);
    return found ? kilobytes * 1024 : physicalMemory();
}

}  // namespace zn
