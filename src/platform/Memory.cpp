// The available memory from /proc/meminfo, or the physical memory from sysconf, bounded by the
// address-space limit and the control group's limit.
#include "platform/Memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zn {

namespace {

constexpr std::uint64_t megabyte = 1 << 20;
constexpr std::uint64_t gigabyte = 1 << 30;

std::uint64_t physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// The number after `key` on its line of a file such as /proc/meminfo; read through stdio: the
// browser build has it without the weight of iostream.
bool figureOf(const char* file, const char* key, std::uint64_t& value) {
    std::FILE* info = std::fopen(file, "r");
    if (info == nullptr)
        return false;
    char line[256];
    const std::size_t length = std::strlen(key);
    bool found = false;
    while (!found && std::fgets(line, sizeof line, info) != nullptr) {
        found = std::strncmp(line, key, length) == 0;
        if (found)
            value = std::strtoull(line + length, nullptr, 10);
    }
    std::fclose(info);
    return found;
}

// What is left of a limit and what is taken of it; none where the limit is "max" or missing.
std::uint64_t leftOf(std::uint64_t limit, std::uint64_t taken) {
    return limit > taken ? limit - taken : 0;
}

std::uint64_t leftOfAddressSpace() {
    rlimit limit{};
    std::uint64_t kilobytes = 0;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        !figureOf("/proc/self/status", "VmSize:", kilobytes))
        return UINT64_MAX;
    return leftOf(limit.rlim_cur, kilobytes * 1024);
}

std::uint64_t leftOfControlGroup() {
    std::uint64_t limit = 0;
    std::uint64_t taken = 0;
    // memory.max holds "max" where nothing limits it, which reads as no figure.
    if (!figureOf("/sys/fs/cgroup/memory.max", "", limit) || limit == 0 ||
        !figureOf("/sys/fs/cgroup/memory.current", "", taken))
        return UINT64_MAX;
    return leftOf(limit, taken);
}

// A rounded figure: down for what is there, up for what is needed.
std::string amount(std::uint64_t bytes, bool up) {
    const auto scaled = [&](std::uint64_t unit) {
        return up ? (bytes + unit - 1) / unit : bytes / unit;
    };
    if (bytes < gigabyte)
        return std::to_string(scaled(megabyte)) + " MB";
    if (bytes < 10 * gigabyte) {
        const std::uint64_t tenths = scaled(gigabyte / 10);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB";
    }
    return std::to_string(scaled(gigabyte)) + " GB";
}

}  // namespace

std::uint64_t availableMemory() {
    std::uint64_t kilobytes = 0;
    const std::uint64_t machine =
        figureOf("/proc/meminfo", "MemAvailable:", kilobytes) ? kilobytes * 1024 : physicalMemory();
    return std::min({machine, leftOfAddressSpace(), leftOfControlGroup()});
}

std::string memoryNeeds(std::uint64_t needed, std::uint64_t available) {
    return "needs about " + amount(needed, true) + " of memory; " + amount(available, false) +
           " are available";
}

}  // namespace zn
