// The spikes in flight across a new order: the countdowns handed out and taken back, the bits
// read from them.
#include "model/SpikesInFlight.h"

#include <utility>

namespace zn {

std::vector<std::int32_t> SpikesInFlight::takeCountdowns() {
    return std::exchange(countdowns_, {});
}

void SpikesInFlight::setCountdowns(std::vector<std::int32_t> countdowns) {
    countdowns_ = std::move(countdowns);
    inFlight_.assign(countdowns_.size(), false);
    for (std::size_t place = 0; place < countdowns_.size(); ++place)
        set(place, countdowns_[place]);
}

void SpikesInFlight::clear() {
    countdowns_.clear();
    inFlight_.assign(0, false);
}

}  // namespace zn
