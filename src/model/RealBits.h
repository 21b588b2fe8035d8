// The 64 bits of a real, for telling values apart exactly (0.0 from -0.0, one NaN from another).
#pragma once

#include <cstdint>
#include <cstring>

namespace zn {

// The browser toolchain's library has no std::bit_cast, so the bits are copied.
inline std::uint64_t realBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace zn
