// The pseudo-random generator: a fixed start seed, uniform integers in 0 .. n - 1, and jumps
// over any number of draws at once.
#pragma once

#include <cstdint>

namespace zn {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    // Uniform in 0 .. n - 1; 0 when n is 0 or below. Every call is one draw.
    std::int32_t next(std::int32_t n);

    // Moves on as `draws` calls of next would, whatever their ranges: a run split into parts
    // can give each part a generator that starts at the part's first draw.
    void skip(std::uint64_t draws) { state_ += draws * step; }

  private:
    // splitmix64: the state walks by a fixed odd step, and each draw mixes the state it reached.
    static constexpr std::uint64_t step = 0x9E3779B97F4A7C15ull;
    std::uint64_t state_;
};

}  // namespace zn
