// The cell update: firing, decay, the refractory countdown, the relaxation of the modulation
// value and the weight modulation, one cell with all its synapses after the other.
#include <bit>

#include "sim/CycleSteps.h"
#include "sim/ParallelCycle.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

bool sameBits(double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// Reads the target's v as it stands now: already updated for cells earlier in the list.
void modulateWeights(TZelle& cell) {
    for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next) {
        const TZelle* target = synapse->target;
        if (target)
            steps::modulate(*synapse, target->v, target->h);
    }
}

}  // namespace

void markFixedCells(Network& network) {
    for (TZelle* cell = network.cells; cell; cell = cell->next) {
        // Times 1 leaves any weight exactly as it is, NaN and infinities included.
        bool fixed = true;
        for (const TSynapse* synapse = cell->synapses; synapse && fixed; synapse = synapse->next)
            fixed = synapse->target == nullptr || (synapse->i == 1.0 && synapse->target->h >= 0);
        cell->state.weightsFixed = fixed;
        // v changes only by these two steps; where both give back the very same bits, it never
        // changes.
        cell->state.vFixed =
            sameBits(steps::firedV(cell->v, cell->h), cell->v) &&
            sameBits(steps::relaxedV(cell->v, cell->g, cell->h, cell->vRest), cell->v);
    }
}

void Simulation::updateCells() {
    pacingPause();
    network.countPlaces();
    if (runsInParallel()) {
        parallel_->updateCells(*this);
        return;
    }
    // The states lie densely in memory: the record of a cell is needed only when it fires,
    // ends its refractory period, relaxes its v or modulates its weights.
    const std::vector<TZelle*>& cells = network.cellsInListOrder();
    network.visitStates(0, cells.size(), [&](CellState& state, std::size_t place) {
        if (state.potential >= state.s) {
            TZelle& cell = *cells[place];
            steps::fire(cell);
            for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next)
                network.spikeSent(*synapse);
            hooks_.cellFired(cell);
        } else {
            state.potential = state.potential * state.a;
            if (state.refractoryLeft > 0) {
                --state.refractoryLeft;
                if (state.refractoryLeft == 0)
                    hooks_.drawRefractoryEnd(*cells[place]);
            }
        }
        if (state.refractoryLeft == 0 && !state.vFixed)
            steps::relax(*cells[place]);
        if (!state.weightsFixed)
            modulateWeights(*cells[place]);
    });
}

}  // namespace zn
