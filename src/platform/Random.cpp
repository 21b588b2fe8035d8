// splitmix64: any seed, 0 included, gives a full-period sequence.
#include "platform/Random.h"

namespace zn {

std::int32_t Random::next(std::int32_t n) {
    state_ += step;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    if (n <= 0)
        return 0;
    // The high 32 bits scaled into the range: no modulo bias worth the name for n ≤ 2^31.
    return static_cast<std::int32_t>(((z >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

}  // namespace zn
