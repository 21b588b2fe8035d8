// Adding a cycle's potential to the series, and the merge that keeps the buckets bounded.
#include "figures/PotentialSeries.h"

#include <algorithm>
#include <cmath>

namespace zn::batch {

namespace {

// Folds each cycle's potential into the newest bucket and, when a new bucket is due while 2048 are
// held, halves their number by merging pairs, so memory stays bounded however long the run. A
// bucket with no finite potential keeps its zero low and high out of the merge.
PotentialBucket merged(const PotentialBucket& a, const PotentialBucket& b) {
    PotentialBucket both;
    if (a.hasValue() && b.hasValue()) {
        both.low = std::min(a.low, b.low);
        both.high = std::max(a.high, b.high);
    } else if (a.hasValue() || b.hasValue()) {
        const PotentialBucket& one = a.hasValue() ? a : b;
        both.low = one.low;
        both.high = one.high;
    }
    both.sum = a.sum + b.sum;
    both.values = a.values + b.values;
    both.refractory = a.refractory + b.refractory;
    both.fired = a.fired || b.fired;
    return both;
}

}  // namespace

void PotentialSeries::add(double potential, bool refractory, bool fired) {
    if (cycles_ % cyclesPerBucket_ == 0) {
        // A full vector means cycles_ is 2048 times the width, so it is still a bucket boundary
        // once the width doubles: at cycle 2048 the width goes from 1 to 2 and 1024 buckets remain
        // before the new one.
        if (buckets_.size() == maxBuckets)
            mergeNeighbours();
        buckets_.emplace_back();
    }
    PotentialBucket sample;
    if (std::isfinite(potential)) {
        sample.low = potential;
        sample.high = potential;
        sample.sum = potential;
        sample.values = 1;
    }
    sample.refractory = refractory ? 1 : 0;
    sample.fired = fired;
    buckets_.back() = cycles_ % cyclesPerBucket_ == 0 ? sample : merged(buckets_.back(), sample);
    ++cycles_;
}

void PotentialSeries::mergeNeighbours() {
    for (std::size_t k = 0; k < buckets_.size() / 2; ++k)
        buckets_[k] = merged(buckets_[2 * k], buckets_[2 * k + 1]);
    buckets_.resize(buckets_.size() / 2);
    cyclesPerBucket_ *= 2;
}

}  // namespace zn::batch
