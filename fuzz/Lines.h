// Splits fuzzer input into text lines at line feeds, as a description or schedule would hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zn {

inline std::vector<std::string> splitLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[k]));
        }
    }
    return lines;
}

}  // namespace zn
