// The cell update: firing, decay, the refractory countdown, the relaxation of the modulation
// value and the weight modulation, one cell with all its synapses after the other.
#include "model/RealBits.h"
#include "sim/CycleSteps.h"
#include "sim/CycleVisits.h"
#include "sim/ParallelCycle.h"
#include "sim/Simulation.h"

namespace zn {

namespace {

bool sameBits(double x, double y) {
    return realBits(x) == realBits(y);
}

// The one-thread update's reactions: the hooks at once, in list order, and each cell's weights
// right after its own steps, with each target's v as it stands then (already updated for the
// cells earlier in the list).
class AtOnce {
  public:
    AtOnce(Network& network, SimulationHooks& hooks)
        : network_(network), cells_(network.cellsInListOrder().data()), hooks_(hooks) {}

    void keepV(std::size_t) {}
    void fired(TZelle& cell, std::size_t place) {
        network_.sendSpikes(static_cast<std::uint32_t>(place), false);
        hooks_.cellFired(cell);
    }
    void ended(TZelle& cell, std::size_t) { hooks_.drawRefractoryEnd(cell); }
    void modulating(std::size_t place) {
        steps::modulateWeights(*cells_[place], [](const TZelle& target) { return target.v; });
    }

  private:
    Network& network_;
    TZelle* const* cells_;
    SimulationHooks& hooks_;
};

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
    network.activeCells().visitAwakeStates(0, network.cellCount(), false,
                                           steps::CellVisit(network, AtOnce(network, *hooks_)),
                                           steps::DecayVisit{network.kinds().data()});
}

}  // namespace zn
