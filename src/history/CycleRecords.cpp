// The weight record: every weight compared with its last value after each cycle.
#include "history/CycleRecords.h"

#include "model/Network.h"
#include "model/RealBits.h"

namespace zn::history {

// Keeps the weights as a base copy, the latest values and the changes between them. start must
// come before close, which compares only as many synapses as were copied here, by their place in
// list order.
void WeightRecord::start(Network& network) {
    clear();
    for (const TSynapse* synapse : network.synapsesInListOrder())
        start_.push_back(synapse->w);
    last_ = start_;
}

void WeightRecord::close(Network& network, std::int32_t cycle) {
    const std::vector<TSynapse*>& synapses = network.synapsesInListOrder();
    for (std::size_t k = 0; k < synapses.size() && k < last_.size(); ++k) {
        const double w = synapses[k]->w;
        // Comparing bits keeps an unchanged NaN from being noted after every cycle.
        if (realBits(w) != realBits(last_[k])) {
            changes_.add({static_cast<std::uint32_t>(k), w});
            last_[k] = w;
        }
    }
    changes_.close(cycle);
}

void WeightRecord::dropFrom(std::int32_t cycle) {
    changes_.dropFrom(cycle);
    // last_ must go back as well, or the next close would compare with forgotten weights. The
    // remaining changes run in order, so the latest one for a place wins.
    last_ = start_;
    changes_.forEach(cycle, [this](std::int32_t, const Change& c) { last_[c.place] = c.w; });
}

void WeightRecord::dropBefore(std::int32_t cycle) {
    changes_.dropBefore(cycle, [this](const Change& c) { start_[c.place] = c.w; });
}

std::vector<WeightChange> WeightRecord::changesOf(std::uint32_t place, std::int32_t before) const {
    std::vector<WeightChange> out;
    changes_.forEach(before, [&](std::int32_t cycle, const Change& c) {
        if (c.place == place)
            out.push_back({cycle, c.w});
    });
    return out;
}

std::size_t WeightRecord::bytes() const {
    return (start_.capacity() + last_.capacity()) * sizeof(double) + changes_.bytes();
}

void WeightRecord::clear() {
    start_.clear();
    last_.clear();
    changes_.clear();
}

}  // namespace zn::history
