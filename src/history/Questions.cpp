// The fields of a cell or synapse, its neighbours and the arrival of spikes in flight.
#include "history/Questions.h"

#include "sim/Simulation.h"

namespace zn::history {

namespace {

// The fewest points that let every draw pass (see Simulation::transmitSpikes).
constexpr std::int32_t everyDrawPasses = 99;

}  // namespace

std::optional<Arrival> arrival(std::int32_t cycle, std::int32_t countdown,
                               std::int32_t transmitPercent) {
    if (countdown <= 0)
        return std::nullopt;
    const std::int64_t earliest = static_cast<std::int64_t>(cycle) + countdown - 1;
    if (countdown == 1 || transmitPercent >= everyDrawPasses)
        return Arrival{earliest, true};
    if (transmitPercent < 0)
        return std::nullopt;
    return Arrival{earliest, false};
}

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
    const std::uint32_t target = network.targetPlaces()[id];
    const std::int32_t countdown = network.countdown(synapse);
    return {.id = id,
            .source = sources[id],
            .target = target != Network::noTarget ? std::optional(target) : std::nullopt,
            .w = synapse.w,
            .d = synapse.d,
            .i = synapse.i,
            .m = synapse.m,
            .l = synapse.l,
            .countdown = countdown,
            .spike = target != Network::noTarget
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
    for (std::uint32_t k = 0; k < synapses.size(); ++k) {
        if (targets[k] == id)
            info.incoming.push_back(describeSynapse(simulation, sources, k));
    }
    for (const TSynapse* s = cell.synapses; s != nullptr; s = s->next)
        info.outgoing.push_back(describeSynapse(simulation, sources, s->place));
    return info;
}

double SynapseDetail::weightAfter(std::int32_t cycle) const {
    double w = startWeight;
    for (const WeightChange& change : changes) {
        if (change.cycle > cycle)
            break;
        w = change.w;
    }
    return w;
}

}  // namespace zn::history
