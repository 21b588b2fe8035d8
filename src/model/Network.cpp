// The cell list and its owner: records in stable storage, the list threaded through them, and
// a name index that answers findCell without walking the list.
#include "model/Network.h"

#include <stdexcept>
#include <utility>

#include "model/RealBits.h"

namespace zn {

// Puts the new cell at the head, so cells made A, B, C are listed C, B, A. The index is updated on
// every call, even once a repeat is known: assign stands left of the "||", which would otherwise
// skip it.
TZelle& Network::addCell(std::string_view name) {
    // The number must stay below none, which means "no cell"; the index also stores it plus one,
    // and that would wrap to 0, its mark for an empty slot.
    if (cellStore_.size() >= NameIndex::none)
        throw std::length_error("more cells than the name index can number");
    const auto made = static_cast<std::uint32_t>(cellStore_.size());
    TZelle& cell = cellStore_.make(states_.make());
    cell.setName(name);
    cell.next = cells;
    cells = &cell;
    // The newest cell of a name comes first in list order, so it is the one findCell finds.
    namesRepeat_ = byName_.assign(cell.name(), made) || namesRepeat_;
    orderStale_ = true;
    return cell;
}

// New synapses also go in front, so a cell's list runs from the newest to the oldest.
TSynapse& Network::addSynapse(TZelle& source) {
    TSynapse& synapse = synapseStore_.make();
    synapse.next = source.synapses;
    source.synapses = &synapse;
    orderStale_ = true;
    return synapse;
}

void Network::setCountdown(TSynapse& synapse, std::int32_t value) {
    // Comes first because the place read next is an index into the current order, and adding a
    // cell or synapse makes that order stale.
    countPlaces();
    spikes_.set(synapse.place, value);
}

void Network::setGaugeLevel(TSynapse& synapse, std::int32_t level) {
    countPlaces();
    // The levels take no memory until one is set; an empty vector stands for all zero, and
    // rebuildOrder keeps it empty.
    if (gaugeLevels_.empty())
        gaugeLevels_.resize(synapseOrder_.size(), 0);
    gaugeLevels_[synapse.place] = level;
}

void Network::setKind(TZelle& cell, const CellKind& kind) {
    CellKind own = kind;
    // The cell's own r replaces the one passed in, so cells given the same kind but differing in r
    // end up with different entries.
    own.r = cell.r;
    const KindBits bits{realBits(own.s), realBits(own.a), own.r,
                        static_cast<std::uint8_t>(own.weightsFixed | (own.vFixed << 1))};
    // The number offered is the index the new entry will get. If an equal kind exists, its number
    // is returned and nothing is added. Entry 0 is kept for cells without a kind, so the first one
    // made here is 1.
    const auto [found, made] =
        kindIndex_.try_emplace(bits, static_cast<std::uint32_t>(kinds_.size()));
    if (made)
        kinds_.push_back(own);
    cell.state().kind = found->second;
    // An order built before may hold delays that were changed since.
    if (!orderStale_) {
        for (const TSynapse* synapse = cell.synapses; synapse; synapse = synapse->next)
            delays_[synapse->place] = synapse->d;
    }
    wake(cell);
}

// Needs an order that is up to date. The starts have one entry more than there are cells: for
// cells with 2, 0 and 3 synapses they are 0, 2, 2, 5, so place 1 sends an empty range and place 2
// sends 2 to 5.
void Network::sendSpikes(std::uint32_t place, bool shared) {
    const std::uint32_t from = synapseStarts_[place];
    const std::uint32_t to = synapseStarts_[place + 1];
    // A cell without a kind may still have its delays changed: they are read from its synapses.
    if (stateAt(place).kind == 0) {
        TSynapse* const* synapses = synapseOrder_.data();
        spikes_.send(
            from, to, [synapses](std::size_t k) { return synapses[k]->d; }, shared);
    } else {
        // For a cell with a kind the copied delays are read, without touching the synapse records.
        // A later change of d takes effect here after another setKind or a rebuild.
        const std::int32_t* delays = delays_.data();
        spikes_.send(
            from, to, [delays](std::size_t k) { return delays[k]; }, shared);
    }
}

void Network::clear() {
    cells = nullptr;
    // Keeps entry 0, the mark of no kind. The index is emptied with the rest, or it would hand out
    // numbers of entries that are gone.
    kinds_.resize(1);
    kindIndex_.clear();
    byName_.clear();
    namesRepeat_ = false;
    synapseStore_.clear();
    spikes_.clear();
    gaugeLevels_.clear();
    cellStore_.clear();
    states_.clear();
    // The order vectors still point at the dropped records until they are rebuilt.
    orderStale_ = true;
}

void Network::rebuildOrder() {
    cellOrder_.clear();
    synapseOrder_.clear();
    targetPlaces_.clear();
    synapseStarts_.clear();
    delays_.clear();
    cellOrder_.reserve(cellStore_.size());
    synapseOrder_.reserve(synapseStore_.size());
    targetPlaces_.reserve(synapseStore_.size());
    synapseStarts_.reserve(cellStore_.size() + 1);
    delays_.reserve(synapseStore_.size());
    // All cells get their places before any synapse is visited, since a target may come later in
    // the list than its source.
    for (TZelle* cell = cells; cell; cell = cell->next) {
        cell->place = static_cast<std::uint32_t>(cellOrder_.size());
        cellOrder_.push_back(cell);
    }
    activeCells_.wakeAll(cellOrder_.size());
    // The old values are taken out whole, still arranged by the old places, so that they can
    // follow their synapses to the new ones.
    const std::vector<std::int32_t> oldCountdowns = spikes_.takeCountdowns();
    const std::vector<std::int32_t> oldGaugeLevels = std::exchange(gaugeLevels_, {});
    std::vector<std::int32_t> countdowns;
    countdowns.reserve(synapseStore_.size());
    if (!oldGaugeLevels.empty())
        gaugeLevels_.reserve(synapseStore_.size());
    const auto oldValue = [](const std::vector<std::int32_t>& values, std::uint32_t place) {
        return place < values.size() ? values[place] : 0;
    };
    for (TZelle* cell : cellOrder_) {
        synapseStarts_.push_back(static_cast<std::uint32_t>(synapseOrder_.size()));
        for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
            // Must be read before the next line overwrites it. A synapse moving from place 3 to 5
            // takes old value 3 along; a place beyond the old values gives 0.
            const std::uint32_t oldPlace = synapse->place;
            synapse->place = static_cast<std::uint32_t>(synapseOrder_.size());
            countdowns.push_back(oldValue(oldCountdowns, oldPlace));
            if (!oldGaugeLevels.empty())
                gaugeLevels_.push_back(oldValue(oldGaugeLevels, oldPlace));
            synapseOrder_.push_back(synapse);
            targetPlaces_.push_back(synapse->target ? synapse->target->place
                                                    : SpikesInFlight::noTarget);
            delays_.push_back(synapse->d);
        }
    }
    // Closes the last cell's range, so that place + 1 is valid for it too.
    synapseStarts_.push_back(static_cast<std::uint32_t>(synapseOrder_.size()));
    spikes_.setCountdowns(std::move(countdowns));
    orderStale_ = false;
}

}  // namespace zn
