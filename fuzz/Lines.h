// Fuzzer input as a text of lines: split at line feeds, as a description or schedule would hold,
// the piece after the last line feed a line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Text.h"

namespace zn {

inline Text splitLines(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.push_back('\n');
    return Text::ofEndedLines(std::move(bytes));
}

}  // namespace zn
