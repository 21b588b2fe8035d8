// One cell's potential after every cycle of a run, kept in a bounded number of buckets: while
// the run is short each bucket holds one cycle, and whenever the buckets run out, neighbours
// merge and each then spans twice as many cycles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zn::batch {

struct PotentialBucket {
    double low = 0.0;  // the lowest and highest finite potential of its cycles
    double high = 0.0;
    double sum = 0.0;             // of its finite potentials
    std::int64_t values = 0;      // its cycles with a finite potential
    std::int64_t refractory = 0;  // its cycles after which the cell was refractory
    bool fired = false;           // fired in one of its cycles

    bool hasValue() const { return values > 0; }
    double mean() const { return sum / static_cast<double>(values); }
};

class PotentialSeries {
  public:
    static constexpr std::size_t maxBuckets = 2048;

    void add(double potential, bool refractory, bool fired);

    std::int64_t cycles() const { return cycles_; }
    std::int64_t cyclesPerBucket() const { return cyclesPerBucket_; }
    const std::vector<PotentialBucket>& buckets() const { return buckets_; }

  private:
    void mergeNeighbours();

    std::vector<PotentialBucket> buckets_;
    std::int64_t cycles_ = 0;
    std::int64_t cyclesPerBucket_ = 1;
};

}  // namespace zn::batch
