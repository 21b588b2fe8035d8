// The network records: cells (TZelle) and their outgoing synapses (TSynapse) in singly linked
// lists, newest first, and the Network that owns every record of one load.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/RecordArena.h"

namespace zn {

struct TSynapse;

// What the cell update reads of a cell in every cycle, in one cache line. The network keeps them
// densely in a store of their own, so that a cycle over a large network reads 64 bytes per cell
// and leaves the rest of each cell's record where it is.
struct alignas(64) CellState {
    double potential = 0.0;
    double s = -1.0;
    double a = -1.0;
    double v = -1.0;
    double vRest = -1.0;
    double g = -1.0;
    double h = -1.0;
    std::int32_t refractoryLeft = 0;
    // Not a description value: set after a load when the cell update leaves every outgoing
    // weight as it is (each factor i is 1 and each target's h is 0 or more, all fixed after the
    // load), so that update can pass over the cell's synapses unless the cell fires.
    bool weightsFixed = false;
};

// A field holding -1 (or -1.0) has been given by no description line. The fields of the cell
// update stand here as names for the cell's CellState, so everything else reads and writes them
// as the cell's own.
struct TZelle {
    explicit TZelle(CellState& cellState) : state(cellState) {}
    TZelle(const TZelle&) = delete;
    TZelle& operator=(const TZelle&) = delete;

    CellState& state;
    double& potential{state.potential};
    double& s{state.s};
    double& a{state.a};
    double& v{state.v};
    double& vRest{state.vRest};
    double& g{state.g};
    double& h{state.h};
    std::int32_t& refractoryLeft{state.refractoryLeft};
    bool& weightsFixed{state.weightsFixed};

    std::string name;  // at most 4 bytes, Windows-1252
    TZelle* next = nullptr;
    TSynapse* synapses = nullptr;
    std::int32_t row = -1;
    std::int32_t column = -1;
    std::int32_t r = -1;
    std::int32_t gaugeLevel = 0;
};

struct TSynapse {
    TSynapse* next = nullptr;
    TZelle* target = nullptr;  // empty when the description named a missing cell
    double w = -1.0;
    std::int32_t d = -1;
    std::int32_t countdown = 0;
    double w0 = -1.0;
    double i = -1.0;
    double m = -1.0;
    double l = -1.0;
    std::int32_t gaugeLevel = 0;
    // Not a description value: the synapse's place in list order once the network has counted
    // it (four billion synapses would not fit in memory).
    std::uint32_t place = 0;
};

// Owns the records of one load; dropping it frees them all at once, never recursively.
class Network {
  public:
    Network() = default;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    TZelle* cells = nullptr;  // head of the cell list, newest first

    // A fresh cell with the given name, put at the front of the list.
    TZelle& addCell(std::string_view name);
    // A fresh synapse put at the front of the cell's synapse list.
    TSynapse& addSynapse(TZelle& source);
    // The first cell in list order whose name equals the text exactly.
    TZelle* findCell(std::string_view name) const;
    void clear();

    std::size_t cellCount() const { return cellStore_.size(); }
    std::size_t synapseCount() const { return synapseStore_.size(); }

    // Every cell, and every synapse of every cell, in list order: flattened so that a pass over
    // all of them does not wait on each `next` in turn. Rebuilt (the only allocation) after the
    // lists changed.
    const std::vector<TZelle*>& cellsInListOrder();
    // The cells' states in the same order, one for one.
    const std::vector<CellState*>& statesInListOrder();
    const std::vector<TSynapse*>& synapsesInListOrder();

    // The synapses that may carry a spike are kept as one bit per place in list order, so that
    // the transmission passes over idle synapses 64 at a time. The bits are read from the
    // countdowns when the order is rebuilt; after that, the cell update reports each spike it
    // sends, and a countdown set by anything else is seen once the lists change again.
    void spikeSent(const TSynapse& synapse);
    // Calls visit for each synapse whose countdown is not 0, in list order; a synapse whose
    // countdown visit leaves at 0 is idle from then on.
    template <typename Visit>
    void visitSpikesInFlight(Visit visit);

  private:
    RecordArena<CellState> stateStore_;
    RecordArena<TZelle> cellStore_;
    RecordArena<TSynapse> synapseStore_;
    // The newest cell of each name, which is the first in list order.
    std::unordered_map<std::string, TZelle*> byName_;
    void rebuildOrder();

    std::vector<TZelle*> cellOrder_;
    std::vector<CellState*> stateOrder_;
    std::vector<TSynapse*> synapseOrder_;
    std::vector<std::uint64_t> inFlight_;      // bit k of word w: place 64 w + k may carry a spike
    std::vector<std::size_t> inFlightPlaces_;  // the set bits of one visit, in list order
    bool orderStale_ = true;
};

template <typename Visit>
void Network::visitSpikesInFlight(Visit visit) {
    if (orderStale_)
        rebuildOrder();
    inFlightPlaces_.clear();
    for (std::size_t word = 0; word < inFlight_.size(); ++word) {
        for (std::uint64_t bits = inFlight_[word]; bits != 0; bits &= bits - 1)
            inFlightPlaces_.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    // In a large network the synapses with spikes and their targets lie anywhere in memory:
    // the entry in the order, the synapse, and the target's record and state are asked for in
    // turn, some way ahead of the visit, each once the one before it has had time to arrive. A
    // spike reaches its target only when its countdown is 1, and only then is the target asked
    // for.
    constexpr std::size_t entryAhead = 64;
    constexpr std::size_t synapseAhead = 48;
    constexpr std::size_t targetAhead = 32;
    constexpr std::size_t stateAhead = 16;
    const std::size_t count = inFlightPlaces_.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + entryAhead < count)
            __builtin_prefetch(&synapseOrder_[inFlightPlaces_[k + entryAhead]]);
        if (k + synapseAhead < count)
            __builtin_prefetch(synapseOrder_[inFlightPlaces_[k + synapseAhead]]);
        if (k + targetAhead < count) {
            const TSynapse& soon = *synapseOrder_[inFlightPlaces_[k + targetAhead]];
            if (soon.countdown == 1)
                __builtin_prefetch(soon.target);
        }
        if (k + stateAhead < count) {
            const TSynapse& soon = *synapseOrder_[inFlightPlaces_[k + stateAhead]];
            if (soon.countdown == 1 && soon.target)
                __builtin_prefetch(&soon.target->state, 1);
        }
        const std::size_t place = inFlightPlaces_[k];
        TSynapse& synapse = *synapseOrder_[place];
        if (synapse.countdown != 0)
            visit(synapse);
        if (synapse.countdown == 0)
            inFlight_[place / 64] &= ~(std::uint64_t{1} << (place % 64));
    }
}

}  // namespace zn
