// The synapse transmission: spikes in flight advance by a random draw and arrive, changing the
// weight by the target's modulation value and the target's potential by the weight.
#include "sim/CycleVisits.h"
#include "sim/ParallelCycle.h"
#include "sim/Simulation.h"

namespace zn {

void Simulation::transmitSpikes() {
    network.countPlaces();
    if (runsInParallel()) {
        parallel_->transmitSpikes(*this);
        return;
    }
    ActiveCells& active = network.activeCells();
    Random first = random;
    steps::Draws draws(first, settings.transmitPercent);
    // Every synapse of every cell in list order, passing over those without a spike: the
    // random draws come in the same order as they would in a walk over all of them.
    network.spikesInFlight().visit(steps::SpikeVisit(
        network, draws, [&](std::uint32_t target, CellState& state, const TSynapse& synapse) {
            steps::addArrival(active, state, target, synapse.target->s, synapse.w, false);
        }));
    random.skip(draws.count());
}

}  // namespace zn
