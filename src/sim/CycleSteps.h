// The steps of the cell update and the transmission that the one-thread cycle and the cycle
// split over threads share, so that both compute every value the same way.
#pragma once

#include "model/Network.h"
#include "model/Wrapping.h"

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

// The firing of a cell without its hook; the v update only where it can change v.
inline void fire(TZelle& cell) {
    if (!cell.state.vFixed)
        cell.v = firedV(cell.v, cell.h);
    cell.potential = 0;
    cell.refractoryLeft = cell.r;
    // A spike still in flight is replaced by the new one.
    for (TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next)
        synapse->countdown = wrappingAdd(synapse->d, 1);
}

inline void relax(TZelle& cell) {
    cell.v = relaxedV(cell.v, cell.g, cell.h, cell.vRest);
}

// One synapse's weight modulation, with the target's v as the cell update has left it so far.
inline void modulate(TSynapse& synapse, double targetV, double targetH) {
    if (targetH >= 0) {
        synapse.w = synapse.w * synapse.i;
    } else {
        synapse.w = ((1 - targetV) + synapse.i * targetV) * synapse.w;
    }
}

// A spike's arrival up to the addition: false when it is lost at a refractory target.
inline bool arrive(TSynapse& synapse, const CellState& target, double targetV) {
    synapse.countdown = 0;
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
inline void addToPotential(CellState& target, double weight) {
    target.potential = target.potential + weight;
    if (-target.s >= target.potential)
        target.potential = -target.s;
}

}  // namespace zn::steps
