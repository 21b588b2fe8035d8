// The cell update: firing, decay, the refractory countdown, the relaxation of the modulation
// value and the weight modulation, one cell with all its synapses after the other.
#include "model/Wrapping.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

void fire(TZelle& cell, Network& network) {
    if (cell.h >= 0) {
        cell.v = (1 - cell.v) * cell.h + cell.v;
    } else {
        cell.v = cell.v * cell.h + cell.v;
    }
    cell.potential = 0;
    cell.refractoryLeft = cell.r;
    // A spike still in flight is replaced by the new one.
    for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next) {
        synapse->countdown = wrappingAdd(synapse->d, 1);
        network.spikeSent(*synapse);
    }
}

void relax(CellState& cell) {
    if (cell.g < 1) {
        cell.v = cell.v * cell.g;
        if (cell.h > 0 && cell.v < cell.vRest)
            cell.v = cell.vRest;
    } else {
        cell.v = ((1 - cell.v) * (cell.g - 1) + 1) * cell.v;
        if (cell.v > cell.vRest)
            cell.v = cell.vRest;
    }
}

// Reads the target's v as it stands now: already updated for cells earlier in the list.
void modulateWeights(TZelle& cell) {
    for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next) {
        const TZelle* target = synapse->target;
        if (!target)
            continue;
        if (target->h >= 0) {
            synapse->w = synapse->w * synapse->i;
        } else {
            synapse->w = ((1 - target->v) + synapse->i * target->v) * synapse->w;
        }
    }
}

}  // namespace

void markFixedWeights(Network& network) {
    for (TZelle* cell = network.cells; cell; cell = cell->next) {
        // Times 1 leaves any weight exactly as it is, NaN and infinities included.
        bool fixed = true;
        for (const TSynapse* synapse = cell->synapses; synapse && fixed; synapse = synapse->next)
            fixed = synapse->target == nullptr || (synapse->i == 1.0 && synapse->target->h >= 0);
        cell->weightsFixed = fixed;
    }
}

void Simulation::updateCells() {
    pacingPause();
    // The states lie densely in memory: the record of a cell is needed only when it fires,
    // ends its refractory period or modulates its weights.
    const std::vector<TZelle*>& cells = network.cellsInListOrder();
    const std::vector<CellState*>& states = network.statesInListOrder();
    // A large network does not fit the caches: asking early for a state some way down the list
    // lets it arrive while the cells before it are updated.
    constexpr std::size_t lookAhead = 32;
    for (std::size_t k = 0; k < states.size(); ++k) {
        if (k + lookAhead < states.size())
            __builtin_prefetch(states[k + lookAhead], 1);
        CellState& state = *states[k];
        if (state.potential >= state.s) {
            fire(*cells[k], network);
            hooks_.cellFired(*cells[k]);
        } else {
            state.potential = state.potential * state.a;
            if (state.refractoryLeft > 0) {
                --state.refractoryLeft;
                if (state.refractoryLeft == 0)
                    hooks_.drawRefractoryEnd(*cells[k]);
            }
        }
        if (state.refractoryLeft == 0)
            relax(state);
        if (!state.weightsFixed)
            modulateWeights(*cells[k]);
    }
}

}  // namespace zn
