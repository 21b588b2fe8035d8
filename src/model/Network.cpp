// The cell list and its owner: records in stable storage, the list threaded through them, and
// a name index that answers findCell without walking the list.
#include "model/Network.h"

namespace zn {

TZelle& Network::addCell(std::string_view name) {
    TZelle& cell = cellStore_.make();
    cell.name.assign(name);
    cell.next = cells;
    cells = &cell;
    // The newest cell of a name comes first in list order, so it is the one findCell finds.
    byName_.insert_or_assign(cell.name, &cell);
    synapseOrderStale_ = true;
    return cell;
}

TSynapse& Network::addSynapse(TZelle& source) {
    TSynapse& synapse = synapseStore_.make();
    synapse.next = source.synapses;
    source.synapses = &synapse;
    synapseOrderStale_ = true;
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
    synapseOrderStale_ = true;
}

const std::vector<TSynapse*>& Network::synapsesInListOrder() {
    if (synapseOrderStale_) {
        synapseOrder_.clear();
        for (TZelle* cell = cells; cell; cell = cell->next) {
            for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
                synapseOrder_.push_back(synapse);
            }
        }
        synapseOrderStale_ = false;
    }
    return synapseOrder_;
}

}  // namespace zn
