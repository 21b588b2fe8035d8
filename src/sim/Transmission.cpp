// The synapse transmission: spikes in flight advance by a random draw and arrive, changing the
// weight by the target's modulation value and the target's potential by the weight.
#include "model/Wrapping.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

constexpr std::int32_t drawRange = 100;
constexpr double noLearningIncrement = -1.0;

void deliver(TSynapse& synapse, CellState& target) {
    synapse.countdown = 0;
    // A spike that reaches a refractory cell is lost.
    if (target.refractoryLeft != 0)
        return;
    if (synapse.l != noLearningIncrement) {
        synapse.w = synapse.l * target.v + synapse.w;
    } else if (synapse.w > 0) {
        synapse.w = (synapse.m - synapse.w) * target.v + synapse.w;
    }
    if (synapse.w > synapse.m)
        synapse.w = synapse.m;
    target.potential = target.potential + synapse.w;
    if (-target.s >= target.potential)
        target.potential = -target.s;
}

}  // namespace

void Simulation::transmitSpikes() {
    // Every synapse of every cell in list order, passing over those without a spike: the
    // random draws come in the same order as they would in a walk over all of them.
    network.visitSpikesInFlight([this](TSynapse& synapse) {
        TZelle* target = synapse.target;
        if (!target)
            return;
        if (synapse.countdown == 1) {
            deliver(synapse, target->state);
        } else if (random.next(drawRange) <= settings.transmitPercent) {
            synapse.countdown = wrappingSub(synapse.countdown, 1);
        }
    });
}

}  // namespace zn
