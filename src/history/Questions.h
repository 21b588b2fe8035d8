// The answers about one cell or one synapse, from the state as it stands: their fields, the
// spikes in flight and when they arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/CycleRecords.h"

namespace zn::history {

// When the spike on a synapse with this countdown arrives, seen before the cycle numbered
// `cycle` runs. A spike arrives in the transmission of the cycle that finds its countdown at 1;
// each earlier cycle moves it on with the chance (P + 1) % of the transmission percentage P,
// always from 99 on. So it arrives in cycle + countdown - 1, exactly from 99 % on (and at
// countdown 1 whatever P); below that this is the earliest cycle it can arrive in. A spike
// replaced by the next firing of its source before then never arrives.
struct Arrival {
    std::int64_t cycle;
    bool exact;
};
// None when the synapse carries no spike (countdown 0), when the countdown is below 0 (it
// counts away from 1), or when no draw can pass (P below 0) and it is not arriving now.
std::optional<Arrival> arrival(std::int32_t cycle, std::int32_t countdown,
                               std::int32_t transmitPercent);

// Ids are places in list order, as the CSV tables number cells: id 0 is the first cell of the
// list, and synapse 0 the first synapse of that cell.
struct SynapseInfo {
    std::uint32_t id = 0;
    std::uint32_t source = 0;
    std::optional<std::uint32_t> target;  // none when the description named a missing cell
    double w = 0;
    std::int32_t d = 0;
    double i = 0;
    double m = 0;
    double l = 0;
    std::int32_t countdown = 0;
    // The spike in flight on it; a synapse to a missing cell never carries one anywhere.
    std::optional<Arrival> spike;
};

struct CellInfo {
    std::uint32_t id = 0;
    std::string name;
    // The grid place as the description gave it (-1: none), as the state dump writes it.
    std::int32_t row = 0;
    std::int32_t column = 0;
    double potential = 0;
    double s = 0;        // threshold
    std::int32_t r = 0;  // refractory period
    std::int32_t refractoryLeft = 0;
    double a = 0;
    double v = 0;
    double vRest = 0;
    double g = 0;
    double h = 0;
    // The cycles in which it fired, before the current one (numbered as --spikes numbers them).
    std::vector<std::int32_t> firedIn;
    std::size_t firings() const { return firedIn.size(); }
    std::vector<SynapseInfo> outgoing;
    // Every synapse that leads to it, each with its spike in flight, if any.
    std::vector<SynapseInfo> incoming;
};

struct SynapseDetail {
    SynapseInfo info;
    // Its weight when the history began, and after each cycle that changed it, before the
    // current cycle; the weight after cycle k is that of the last change at or before k.
    double startWeight = 0;
    std::vector<WeightChange> changes;
    double weightAfter(std::int32_t cycle) const;
};

}  // namespace zn::history
