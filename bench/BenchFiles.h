// What the benchmarks share: a scratch file name of their own, a description written as the
// window's files are (CRLF), and the time since a start.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include "model/Text.h"
#include "platform/OutputFile.h"

namespace zn::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline std::string tempPath(const char* name) {
    return "/tmp/zn-bench-" + std::to_string(::getpid()) + "-" + name;
}

inline void writeFile(const Text& lines, const std::string& path) {
    OutputFile file(path, OutputFile::Mode::Truncate);
    for (const std::string_view line : lines) {
        file.write(line);
        file.write("\r\n");
    }
    file.close();
}

}  // namespace zn::bench
