// A cell's and a synapse's fields, their neighbours and the spikes in flight on them.
#include "history/Describe.h"

namespace zn::history {

// Builds the answers about one cell or synapse from the simulation's present state. synapseSources
// follows each cell's chain of synapses once, and describeSynapse then indexes that list by
// synapse id, which holds as long as list order runs cell by cell along the chains. describeCell
// calls describeSynapse for each synapse that reaches or leaves the cell. Ids are used as indexes
// unchecked.
std::vector<std::uint32_t> synapseSources(Network& network) {
    std::vector<std::uint32_t> sources;
    sources.reserve(network.synapseCount());
    for (const TZelle* cell : network.cellsInListOrder()) {
        for (const TSynapse* s = cell->synapses; s != nullptr; s = s->next)
            sources.push_back(cell->place);
    }
    return sources;
}

SynapseInfo describeSynapse(Simulation& simulation, const std::vector<std::uint32_t>& sources,
                            std::uint32_t id) {
    Network& network = simulation.network;
    const TSynapse& synapse = *network.synapsesInListOrder()[id];
    // A synapse whose place is noTarget gets neither a target nor a spike in the answer.
    const std::uint32_t target = network.targetPlaces()[id];
    const std::int32_t countdown = network.countdown(synapse);
    return {.id = id,
            .source = sources[id],
            .target = target != SpikesInFlight::noTarget ? std::optional(target) : std::nullopt,
            .w = synapse.w,
            .d = synapse.d,
            .i = synapse.i,
            .m = synapse.m,
            .l = synapse.l,
            .countdown = countdown,
            .spike = target != SpikesInFlight::noTarget
                         ? arrival(simulation.cycle, countdown, simulation.settings.transmitPercent)
                         : std::nullopt};
}

CellInfo describeCell(Simulation& simulation, const std::vector<std::uint32_t>& sources,
                      std::uint32_t id) {
    Network& network = simulation.network;
    const TZelle& cell = *network.cellsInListOrder()[id];
    // As the state dump writes it: the offsets of the load taken off again, a cell off the grid
    // with its marks as stored.
    const bool offGrid = cell.row == -1;
    // A stored 7 with offset 3 gives 4. The subtraction is unsigned so that extreme values wrap
    // instead of overflowing. Off the grid, the -1 in row passes through, and the column with it.
    const auto written = [offGrid](std::int32_t stored, std::int32_t offset) {
        return offGrid ? stored
                       : static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) -
                                                   static_cast<std::uint32_t>(offset));
    };
    CellInfo info{.id = id,
                  .name = cell.name().str(),
                  .row = written(cell.row, simulation.settings.rowOffset),
                  .column = written(cell.column, simulation.settings.columnOffset),
                  .potential = cell.potential(),
                  .s = cell.s,
                  .r = cell.r,
                  .refractoryLeft = cell.refractoryLeft(),
                  .a = cell.a,
                  .v = cell.v,
                  .vRest = cell.vRest,
                  .g = cell.g,
                  .h = cell.h,
                  .firedIn = {},
                  .outgoing = {},
                  .incoming = {}};
    const std::vector<TSynapse*>& synapses = network.synapsesInListOrder();
    const std::vector<std::uint32_t>& targets = network.targetPlaces();
    // The targets are known only by synapse, so finding the incoming ones means looking at all of
    // them; they come out in list order. A synapse from the cell to itself appears among both
    // incoming and outgoing.
    for (std::uint32_t k = 0; k < synapses.size(); ++k) {
        if (targets[k] == id)
            info.incoming.push_back(describeSynapse(simulation, sources, k));
    }
    for (const TSynapse* s = cell.synapses; s != nullptr; s = s->next)
        info.outgoing.push_back(describeSynapse(simulation, sources, s->place));
    return info;
}

}  // namespace zn::history
