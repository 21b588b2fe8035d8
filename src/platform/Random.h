// The pseudo-random generator: a fixed start seed, uniform integers in 0 .. n - 1.
#pragma once

#include <cstdint>

namespace zn {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : state_(seed) {}

    // Uniform in 0 .. n - 1; 0 when n is 0 or below.
    std::int32_t next(std::int32_t n);

  private:
    std::uint64_t state_;
};

}  // namespace zn
