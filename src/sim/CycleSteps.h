// The steps of the cell update and the transmission that the one-thread cycle and the cycle
// split over threads share, so that both compute every value the same way.
#pragma once

#include "model/Network.h"
#include "model/RealBits.h"

namespace zn::steps {

constexpr std::int32_t drawRange = 100;
constexpr double noLearningIncrement = -1.0;

inline double firedV(double v, double h) {
    if (h >= 0)
        return (1 - v) * h + v;
    return v * h + v;
}

inline double relaxedV(double v, double g, double h, double vRest) {
    if (g < 1) {
        v = v * g;
        if (h > 0 && v < vRest)
            v = vRest;
    } else {
        v = ((1 - v) * (g - 1) + 1) * v;
        if (v > vRest)
            v = vRest;
    }
    return v;
}

inline void relax(TZelle& cell) {
    cell.v = relaxedV(cell.v, cell.g, cell.h, cell.vRest);
}

// One cell's own steps of the update (all but the weight modulation), with the cell's kind;
// fired(cell) follows a firing and sends its spikes, ended(cell) follows the end of a
// refractory period. The cell's record is read only where the state and kind do not suffice.
template <typename Fired, typename Ended>
inline void updateCell(CellState& state, const CellKind& kind, TZelle* const* cells,
                       std::size_t place, Fired fired, Ended ended) {
    const bool ownRecord = state.kind == 0;
    const double s = ownRecord ? cells[place]->s : kind.s;
    if (state.potential >= s) {
        TZelle& cell = *cells[place];
        if (!kind.vFixed)
            cell.v = firedV(cell.v, cell.h);
        state.potential = 0;
        state.refractoryLeft = ownRecord ? cell.r : kind.r;
        fired(cell);
    } else {
        state.potential = state.potential * (ownRecord ? cells[place]->a : kind.a);
        if (state.refractoryLeft > 0) {
            --state.refractoryLeft;
            if (state.refractoryLeft == 0)
                ended(*cells[place]);
        }
    }
    if (state.refractoryLeft == 0 && !kind.vFixed)
        relax(*cells[place]);
}

// Most awake cells of a large network only decay: below their threshold, past their
// refractory period, with v and weights fixed. Their update is the decay alone.
inline bool onlyDecays(const CellState& state, const CellKind& kind) {
    return kind.vFixed && kind.weightsFixed && state.refractoryLeft == 0 &&
           !(state.potential >= kind.s);
}

// What follows a decay, for a cell past its refractory period with v and weights fixed: a full
// update once the potential has reached the threshold (where a is above 1), else a decay, or
// rest once the decay gives back the very same bits. Only an arrival or a stimulus changes a
// resting cell.
inline ActiveCells::Next afterDecay(const CellState& state, const CellKind& kind) {
    if (state.potential >= kind.s)
        return ActiveCells::Next::update;
    return realBits(state.potential * kind.a) == realBits(state.potential)
               ? ActiveCells::Next::rest
               : ActiveCells::Next::decay;
}

// What a cell's next update is, as its state stands after a full update.
inline ActiveCells::Next nextUpdate(const CellState& state, const CellKind& kind) {
    if (kind.vFixed && kind.weightsFixed && state.refractoryLeft == 0)
        return afterDecay(state, kind);
    return ActiveCells::Next::update;
}

// The update of a cell that only decays.
inline ActiveCells::Next decay(CellState& state, const CellKind& kind) {
    state.potential = state.potential * kind.a;
    return afterDecay(state, kind);
}

// One synapse's weight modulation, with the target's v as the cell update has left it so far.
inline void modulate(TSynapse& synapse, double targetV, double targetH) {
    if (targetH >= 0) {
        synapse.w = synapse.w * synapse.i;
    } else {
        synapse.w = ((1 - targetV) + synapse.i * targetV) * synapse.w;
    }
}

// The weight modulation of each synapse of the cell with a target, with the target's v as
// targetV(target) gives it.
template <typename TargetV>
inline void modulateWeights(TZelle& cell, TargetV targetV) {
    for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next) {
        const TZelle* target = synapse->target;
        if (target)
            modulate(*synapse, targetV(*target), target->h);
    }
}

// A spike's arrival up to the addition (its countdown already 0): false when it is lost at a
// refractory target.
inline bool arrive(TSynapse& synapse, const CellState& target, double targetV) {
    if (target.refractoryLeft != 0)
        return false;
    if (synapse.l != noLearningIncrement) {
        synapse.w = synapse.l * targetV + synapse.w;
    } else if (synapse.w > 0) {
        synapse.w = (synapse.m - synapse.w) * targetV + synapse.w;
    }
    if (synapse.w > synapse.m)
        synapse.w = synapse.m;
    return true;
}

// The floor after each addition makes the order of a target's arrivals matter.
inline void addToPotential(CellState& target, double s, double weight) {
    target.potential = target.potential + weight;
    if (-s >= target.potential)
        target.potential = -s;
}

}  // namespace zn::steps
