// The Network that owns every record of one load (model/Records.h), the kinds its cells share,
// the flat orders built from its lists, and the stores of the cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/ActiveCells.h"
#include "model/CellStates.h"
#include "model/NameIndex.h"
#include "model/RecordArena.h"
#include "model/Records.h"
#include "model/SpikesInFlight.h"

namespace zn {

// What the update reads of a cell and never changes after a load, shared by the cells that
// have all of it alike: most cells of a large network are of a handful of kinds.
struct CellKind {
    double s = -1.0;
    double a = -1.0;
    // weightsFixed: the cell update leaves every outgoing weight as it is (each factor i is 1
    // and each target's h is 0 or more, all fixed after the load), so it can pass over the
    // cell's synapses unless the cell fires.
    bool weightsFixed = false;
    // vFixed: neither a firing nor a relaxation can change the cell's v (its g, h and vRest
    // map its v onto itself, bit for bit), so v stays as loaded.
    bool vFixed = false;
    // The cell's r, which setKind takes from the cell itself.
    std::int32_t r = -1;
};

// Owns the records of one load; dropping it frees them all at once, never recursively.
class Network {
  public:
    Network() = default;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    TZelle* cells = nullptr;  // head of the cell list, newest first

    // A fresh cell with the given name (its first 4 bytes), put at the front of the list. Throws
    // std::length_error past four billion cells, which the name index cannot number.
    TZelle& addCell(std::string_view name);
    // A fresh synapse put at the front of the cell's synapse list.
    TSynapse& addSynapse(TZelle& source);
    // The first cell in list order whose name equals the text exactly.
    TZelle* findCell(std::string_view name) const {
        const std::uint32_t made = byName_.find(name);
        return made == NameIndex::none ? nullptr : &cellStore_[made];
    }
    // Makes a later findCell or addCell of the name wait less on memory; changes nothing.
    void prefetchName(std::string_view name) const { byName_.prefetch(name); }
    // Whether some name was given to more than one cell since the list was last emptied.
    bool namesRepeat() const { return namesRepeat_; }
    void clear();

    std::size_t cellCount() const { return cellStore_.size(); }
    // The k-th cell made since the list was last emptied (k below cellCount()).
    TZelle& cellMade(std::size_t k) { return cellStore_[k]; }
    std::size_t synapseCount() const { return synapseStore_.size(); }
    // The k-th synapse made since the list was last emptied (k below synapseCount()).
    TSynapse& synapseMade(std::size_t k) { return synapseStore_[k]; }

    // Every cell, and every synapse of every cell, in list order: flattened so that a pass over
    // all of them does not wait on each `next` in turn, and each record told its place. Rebuilt
    // (the only allocation) after the lists changed.
    const std::vector<TZelle*>& cellsInListOrder() {
        countPlaces();
        return cellOrder_;
    }
    const std::vector<TSynapse*>& synapsesInListOrder() {
        countPlaces();
        return synapseOrder_;
    }
    // Brings the orders up to date now, before a pass that must not change them (one split
    // over several threads).
    void countPlaces() {
        if (orderStale_)
            rebuildOrder();
    }

    // The cells whose update may change anything, walked by the cell update: every cell is
    // awake once the order is rebuilt, which activeCells() does first where it is stale.
    ActiveCells& activeCells() {
        countPlaces();
        return activeCells_;
    }
    // Wakes the cell; nothing while the order is stale, since a new one wakes every cell.
    void wake(const TZelle& cell) {
        if (!orderStale_)
            activeCells_.wakeAt(cell.place);
    }
    CellState& stateAt(std::size_t place) { return states_.at(place); }
    // Gives the cell its kind after a load, with the cell's own r: the cycle then reads s, a, r
    // and the two flags from the kind, and the delays of the cell's synapses from the network's
    // own copy. None of them may change any more.
    void setKind(TZelle& cell, const CellKind& kind);
    // Index 0 stands for no kind: its flags are off, and its s and a are not to be read.
    const std::vector<CellKind>& kinds() const { return kinds_; }
    const CellKind& kindOf(const TZelle& cell) const { return kinds_[cell.state().kind]; }

    // The synapse's countdown (see SpikesInFlight); 0 for a synapse not yet placed.
    std::int32_t countdown(const TSynapse& synapse) const {
        return spikes_.countdown(synapse.place);
    }
    void setCountdown(TSynapse& synapse, std::int32_t value);
    // Sends a spike down each synapse of the cell at the place, which may then carry it: its
    // countdown becomes d + 1, and a spike still in flight is replaced. A cell with a kind
    // needs no record for it. With shared, cells whose synapses' bits share a word may fire on
    // several threads at once. The orders must be up to date.
    void sendSpikes(std::uint32_t place, bool shared);
    // The level the synapse's weight gauge shows now (0 before it is first drawn).
    std::int32_t gaugeLevel(const TSynapse& synapse) const {
        return synapse.place < gaugeLevels_.size() ? gaugeLevels_[synapse.place] : 0;
    }
    void setGaugeLevel(TSynapse& synapse, std::int32_t level);

    // The place of each synapse's target in list order; SpikesInFlight::noTarget for a
    // missing one.
    const std::vector<std::uint32_t>& targetPlaces() const { return targetPlaces_; }
    // The countdowns of the synapses and the spikes they carry, visited by the transmission;
    // spikesInFlight() brings the orders up to date first where they are stale.
    SpikesInFlight& spikesInFlight() {
        countPlaces();
        return spikes_;
    }

  private:
    CellStates states_;
    RecordArena<TZelle> cellStore_;
    RecordArena<TSynapse> synapseStore_;
    // The newest cell of each name, which is the first in list order.
    NameIndex byName_;
    bool namesRepeat_ = false;
    std::vector<CellKind> kinds_ = std::vector<CellKind>(1);
    // The kinds by their bits (s, a, the flags), so that -0.0 and 0.0, or two NaNs, differ
    // exactly when their arithmetic does.
    struct KindBits {
        std::uint64_t s;
        std::uint64_t a;
        std::int32_t r;
        std::uint8_t flags;
        bool operator==(const KindBits&) const = default;
    };
    struct KindHash {
        std::size_t operator()(const KindBits& k) const {
            const auto r = static_cast<std::uint32_t>(k.r);
            return static_cast<std::size_t>((k.s * 0x9E3779B97F4A7C15ull) ^ (k.a + k.flags) ^
                                            (std::uint64_t{r} << 40));
        }
    };
    std::unordered_map<KindBits, std::uint32_t, KindHash> kindIndex_;
    void rebuildOrder();

    std::vector<TZelle*> cellOrder_;
    std::vector<TSynapse*> synapseOrder_;
    std::vector<std::uint32_t> targetPlaces_;
    // By cell place (one more at the end): the place of the cell's first synapse, so that its
    // synapses lie from there up to the next cell's first.
    std::vector<std::uint32_t> synapseStarts_;
    // Each synapse's d by place, as it was when the order was built or its cell given its
    // kind: read for the cells with a kind only.
    std::vector<std::int32_t> delays_;
    // By place in list order, as the countdowns are; a new order takes each synapse's values
    // from its old place. Networks that are never drawn keep no gauge levels.
    std::vector<std::int32_t> gaugeLevels_;
    ActiveCells activeCells_{states_};
    SpikesInFlight spikes_{synapseOrder_, targetPlaces_, states_};
    bool orderStale_ = true;
};

}  // namespace zn
