// The synapse transmission: spikes in flight advance by a random draw and arrive, changing the
// weight by the target's modulation value and the target's potential by the weight.
#include "sim/CycleSteps.h"
#include "sim/ParallelCycle.h"
#include "sim/Simulation.h"

namespace zn {

void Simulation::transmitSpikes() {
    network.countPlaces();
    if (runsInParallel()) {
        parallel_->transmitSpikes(*this);
        return;
    }
    // Every draw lies in 0 .. 99, so from 99 on every one passes: then the draws are only
    // counted, and the generator moves on by their number at the end.
    const bool everyDrawPasses = settings.transmitPercent >= steps::drawRange - 1;
    std::uint64_t passed = 0;
    const std::vector<std::uint32_t>& targets = network.targetPlaces();
    TSynapse* const* synapses = network.synapsesInListOrder().data();
    // Every synapse of every cell in list order, passing over those without a spike: the
    // random draws come in the same order as they would in a walk over all of them.
    network.spikesInFlight().visit([&](std::int32_t& countdown, std::size_t place) {
        if (countdown == 1) {
            countdown = 0;
            const std::uint32_t target = targets[place];
            TSynapse& synapse = *synapses[place];
            CellState& state = network.stateAt(target);
            if (steps::arrive(synapse, state, synapse.target->v)) {
                steps::addToPotential(state, synapse.target->s, synapse.w);
                network.activeCells().wakeAt(target);
            }
        } else if (everyDrawPasses) {
            ++passed;
            countdown = wrappingSub(countdown, 1);
        } else if (random.next(steps::drawRange) <= settings.transmitPercent) {
            countdown = wrappingSub(countdown, 1);
        }
    });
    random.skip(passed);
}

}  // namespace zn
