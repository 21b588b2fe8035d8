// The cell list and its owner: records in stable storage, the list threaded through them, and
// a name index that answers findCell without walking the list.
#include "model/Network.h"

namespace zn {

TZelle& Network::addCell(std::string_view name) {
    TZelle& cell = cellStore_.emplace_back();
    cell.name.assign(name);
    cell.next = cells;
    cells = &cell;
    // The newest cell of a name comes first in list order, so it is the one findCell finds.
    byName_.insert_or_assign(cell.name, &cell);
    return cell;
}

TSynapse& Network::addSynapse(TZelle& source) {
    TSynapse& synapse = synapseStore_.emplace_back();
    synapse.next = source.synapses;
    source.synapses = &synapse;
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
}

}  // namespace zn
