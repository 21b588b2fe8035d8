// When a spike in flight arrives, and a synapse's weight after a cycle.
#include "history/Questions.h"

namespace zn::history {

namespace {

// The fewest points that let every draw pass (see Simulation::transmitSpikes).
constexpr std::int32_t everyDrawPasses = 99;

}  // namespace

std::optional<Arrival> arrival(std::int32_t cycle, std::int32_t countdown,
                               std::int32_t transmitPercent) {
    if (countdown <= 0)
        return std::nullopt;
    const std::int64_t earliest = static_cast<std::int64_t>(cycle) + countdown - 1;
    if (countdown == 1 || transmitPercent >= everyDrawPasses)
        return Arrival{earliest, true};
    if (transmitPercent < 0)
        return std::nullopt;
    return Arrival{earliest, false};
}

double SynapseDetail::weightAfter(std::int32_t cycle) const {
    double w = startWeight;
    for (const WeightChange& change : changes) {
        if (change.cycle > cycle)
            break;
        w = change.w;
    }
    return w;
}

}  // namespace zn::history
