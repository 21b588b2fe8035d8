// The cell list and its owner: records in stable storage, the list threaded through them, and
// a name index that answers findCell without walking the list.
#include "model/Network.h"

namespace zn {

TZelle& Network::addCell(std::string_view name) {
    TZelle& cell = cellStore_.make(stateStore_.make());
    cell.name.assign(name);
    cell.next = cells;
    cells = &cell;
    // The newest cell of a name comes first in list order, so it is the one findCell finds.
    byName_.insert_or_assign(cell.name, &cell);
    orderStale_ = true;
    return cell;
}

TSynapse& Network::addSynapse(TZelle& source) {
    TSynapse& synapse = synapseStore_.make();
    synapse.next = source.synapses;
    source.synapses = &synapse;
    orderStale_ = true;
    return synapse;
}

TZelle* Network::findCell(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

void Network::clear() {
    cells = nullptr;
    byName_.clear();
    synapseStore_.clear();
    cellStore_.clear();
    stateStore_.clear();
    orderStale_ = true;
}

const std::vector<TZelle*>& Network::cellsInListOrder() {
    if (orderStale_)
        rebuildOrder();
    return cellOrder_;
}

const std::vector<CellState*>& Network::statesInListOrder() {
    if (orderStale_)
        rebuildOrder();
    return stateOrder_;
}

const std::vector<TSynapse*>& Network::synapsesInListOrder() {
    if (orderStale_)
        rebuildOrder();
    return synapseOrder_;
}

void Network::spikeSent(const TSynapse& synapse) {
    // A stale order reads every countdown when it is rebuilt.
    if (!orderStale_)
        inFlight_[synapse.place / 64] |= std::uint64_t{1} << (synapse.place % 64);
}

void Network::rebuildOrder() {
    cellOrder_.clear();
    stateOrder_.clear();
    synapseOrder_.clear();
    inFlight_.clear();
    for (TZelle* cell = cells; cell; cell = cell->next) {
        cellOrder_.push_back(cell);
        stateOrder_.push_back(&cell->state);
        for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
            synapse->place = static_cast<std::uint32_t>(synapseOrder_.size());
            if (synapse->place % 64 == 0)
                inFlight_.push_back(0);
            if (synapse->countdown != 0)
                inFlight_.back() |= std::uint64_t{1} << (synapse->place % 64);
            synapseOrder_.push_back(synapse);
        }
    }
    orderStale_ = false;
}

}  // namespace zn
