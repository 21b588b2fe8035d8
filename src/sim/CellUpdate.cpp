// The cell update: firing, decay, the refractory countdown, the relaxation of the modulation
// value and the weight modulation, one cell with all its synapses after the other.
#include "model/RealBits.h"
#include "sim/CycleSteps.h"
#include "sim/ParallelCycle.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

bool sameBits(double x, double y) {
    return realBits(x) == realBits(y);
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
        CellKind kind{cell->s, cell->a};
        // Times 1 leaves any weight exactly as it is, NaN and infinities included.
        kind.weightsFixed = true;
        for (const TSynapse* synapse = cell->synapses; synapse && kind.weightsFixed;
             synapse = synapse->next) {
            kind.weightsFixed =
                synapse->target == nullptr || (synapse->i == 1.0 && synapse->target->h >= 0);
        }
        // v changes only by these two steps; where both give back the very same bits, it never
        // changes.
        kind.vFixed = sameBits(steps::firedV(cell->v, cell->h), cell->v) &&
                      sameBits(steps::relaxedV(cell->v, cell->g, cell->h, cell->vRest), cell->v);
        network.setKind(*cell, kind);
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
    // ends its refractory period, relaxes its v or modulates its weights. Resting cells, most
    // of a large network, are passed over.
    TZelle* const* cells = network.cellsInListOrder().data();
    const CellKind* kinds = network.kinds().data();
    network.visitAwakeStates(
        0, network.cellCount(), false,
        [&](CellState& state, std::size_t place) {
            const CellKind& kind = kinds[state.kind];
            if (steps::onlyDecays(state, kind))
                return steps::decay(state, kind);
            steps::updateCell(
                state, kind, cells, place,
                [&](TZelle& cell) {
                    network.sendSpikes(static_cast<std::uint32_t>(place), false);
                    hooks_->cellFired(cell);
                },
                [&](TZelle& cell) { hooks_->drawRefractoryEnd(cell); });
            if (!kind.weightsFixed)
                modulateWeights(*cells[place]);
            return steps::nextUpdate(state, kind);
        },
        steps::DecayVisit{kinds});
}

}  // namespace zn
