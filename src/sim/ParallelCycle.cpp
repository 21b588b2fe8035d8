// The split cycle: the cell update in two passes (the cells' own steps, then the weights), the
// transmission in runs of synapses with their own draws, then the arrivals by target.
#include "sim/ParallelCycle.h"

#include <algorithm>

#include "sim/CycleSteps.h"
#include "sim/Simulation.h"

namespace zn {

void ParallelCycle::prepare(std::size_t cells) {
    const std::size_t count = pool_.parts();
    parts_.resize(count);
    starts_.resize(count + 1);
    for (std::size_t part = 0; part <= count; ++part)
        starts_[part] = cells * part / count;
    for (Part& part : parts_)
        part.arrivals.resize(count);
    oldV_.resize(cells);
}

std::size_t ParallelCycle::partOfCell(std::uint32_t place) const {
    const auto first = starts_.begin() + 1;
    const auto last = starts_.end() - 1;
    return static_cast<std::size_t>(std::upper_bound(first, last, std::size_t{place}) - first);
}

// The first pass keeps each cell's v from before the cycle; the second reads a target's v as
// the one-thread update would have found it (new up to the cell itself, old after it). The
// hooks are called in list order between the passes.
void ParallelCycle::updateCells(Simulation& simulation) {
    Network& network = simulation.network;
    TZelle* const* cells = network.cellsInListOrder().data();
    const CellKind* kinds = network.kinds().data();
    prepare(network.cellCount());
    pool_.run([&](std::size_t p) {
        Part& part = parts_[p];
        part.events.clear();
        part.modulating.clear();
        const auto update = [&](CellState& state, std::size_t place) {
            const CellKind& kind = kinds[state.kind];
            if (steps::onlyDecays(state, kind))
                return steps::decay(state, kind);
            const auto at = static_cast<std::uint32_t>(place);
            if (!kind.vFixed)
                oldV_[place] = cells[place]->v;
            steps::updateCell(
                state, kind, cells, place,
                [&](TZelle&) {
                    network.sendSpikes(at, true);
                    part.events.push_back({at, true});
                },
                [&](TZelle&) {
                    part.events.push_back({at, false});
                });
            if (!kind.weightsFixed)
                part.modulating.push_back(at);
            return steps::nextUpdate(state, kind);
        };
        network.activeCells().visitAwakeStates(starts_[p], starts_[p + 1], true, update,
                                               steps::DecayVisit{kinds});
    });

    bool anyModulating = false;
    SimulationHooks& hooks = simulation.hooks();
    // The cells of the events lie anywhere in the order: their entries are asked for ahead.
    constexpr std::size_t eventsAhead = 16;
    for (const Part& part : parts_) {
        anyModulating = anyModulating || !part.modulating.empty();
        const std::size_t count = part.events.size();
        for (std::size_t k = 0; k < count; ++k) {
            if (k + eventsAhead < count)
                __builtin_prefetch(&cells[part.events[k + eventsAhead].place]);
            const Event& event = part.events[k];
            if (event.fired)
                hooks.cellFired(*cells[event.place]);
            else
                hooks.drawRefractoryEnd(*cells[event.place]);
        }
    }
    if (!anyModulating)
        return;
    pool_.run([&](std::size_t p) {
        for (const std::uint32_t place : parts_[p].modulating) {
            for (TSynapse* synapse = cells[place]->synapses; synapse; synapse = synapse->next) {
                const TZelle* target = synapse->target;
                if (!target)
                    continue;
                const bool updated = target->place <= place || network.kindOf(*target).vFixed;
                const double v = updated ? target->v : oldV_[target->place];
                steps::modulate(*synapse, v, target->h);
            }
        }
    });
}

// Each run of synapses takes the draws that fall to it in list order; the arrivals at each
// target are added in list order.
void ParallelCycle::transmitSpikes(Simulation& simulation) {
    Network& network = simulation.network;
    prepare(network.cellCount());
    const std::size_t count = pool_.parts();
    const std::size_t words = network.spikesInFlight().words();
    const auto firstWord = [&](std::size_t part) { return words * part / count; };
    const std::vector<std::uint32_t>& targets = network.targetPlaces();
    TSynapse* const* synapses = network.synapsesInListOrder().data();
    const std::int32_t percent = simulation.settings.transmitPercent;
    const bool everyDrawPasses = percent >= steps::drawRange - 1;

    // Where every draw passes they are only counted; otherwise each run first counts the draws
    // it will make, and the counts before it tell it where its draws begin.
    std::vector<std::uint64_t> firstDraw(count, 0);
    if (!everyDrawPasses) {
        pool_.run([&](std::size_t p) {
            Part& part = parts_[p];
            part.draws = 0;
            network.spikesInFlight().visit(firstWord(p), firstWord(p + 1), part.places,
                                           [&](const std::int32_t& countdown, std::size_t) {
                                               if (countdown != 1)
                                                   ++part.draws;
                                           });
        });
        for (std::size_t p = 1; p < count; ++p)
            firstDraw[p] = firstDraw[p - 1] + parts_[p - 1].draws;
    }

    pool_.run([&](std::size_t p) {
        Part& part = parts_[p];
        for (Bucket& bucket : part.arrivals)
            bucket.arrivals.clear();
        Random random = simulation.random;
        random.skip(firstDraw[p]);
        std::uint64_t draws = 0;
        network.spikesInFlight().visit(
            firstWord(p), firstWord(p + 1), part.places,
            [&](std::int32_t& countdown, std::size_t place) {
                if (countdown == 1) {
                    countdown = 0;
                    const std::uint32_t target = targets[place];
                    TSynapse& synapse = *synapses[place];
                    if (steps::arrive(synapse, network.stateAt(target), synapse.target->v))
                        part.arrivals[partOfCell(target)].arrivals.push_back(
                            {target, synapse.w, synapse.target->s});
                    return;
                }
                ++draws;
                if (everyDrawPasses || random.next(steps::drawRange) <= percent)
                    countdown = wrappingSub(countdown, 1);
            });
        part.draws = draws;
    });
    std::uint64_t draws = 0;
    for (const Part& part : parts_)
        draws += part.draws;
    simulation.random.skip(draws);

    // Each run of targets takes the arrivals at its cells from every run of synapses in turn.
    pool_.run([&](std::size_t j) {
        for (const Part& part : parts_) {
            for (const Arrival& arrival : part.arrivals[j].arrivals) {
                steps::addToPotential(network.stateAt(arrival.target), arrival.threshold,
                                      arrival.weight);
                network.activeCells().wakeAtShared(arrival.target);
            }
        }
    });
}

}  // namespace zn
