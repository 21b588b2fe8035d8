// The split cycle: the cell update in two passes (the cells' own steps, then the weights), the
// transmission in runs of synapses with their own draws, then the arrivals by target.
#include "sim/ParallelCycle.h"

#include <algorithm>

#include "sim/CycleSteps.h"
#include "sim/CycleVisits.h"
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

// The split update's reactions in one part: each cell's v from before the cycle kept, spikes
// sent at once, the hook calls and the cells whose weights may change written down.
class ParallelCycle::Recorded {
  public:
    Recorded(Network& network, double* oldV, Part& part)
        : network_(network), cells_(network.cellsInListOrder().data()), oldV_(oldV), part_(part) {}

    void keepV(std::size_t place) { oldV_[place] = cells_[place]->v; }
    void fired(TZelle&, std::size_t place) {
        network_.sendSpikes(static_cast<std::uint32_t>(place), true);
        part_.events.push_back({static_cast<std::uint32_t>(place), true});
    }
    void ended(TZelle&, std::size_t place) {
        part_.events.push_back({static_cast<std::uint32_t>(place), false});
    }
    void modulating(std::size_t place) {
        part_.modulating.push_back(static_cast<std::uint32_t>(place));
    }

  private:
    Network& network_;
    TZelle* const* cells_;
    double* oldV_;
    Part& part_;
};

// The first pass keeps each cell's v from before the cycle; the second reads a target's v as
// the one-thread update would have found it (new up to the cell itself, old after it). The
// hooks are called in list order between the passes.
void ParallelCycle::updateCells(Simulation& simulation) {
    Network& network = simulation.network;
    TZelle* const* cells = network.cellsInListOrder().data();
    ActiveCells& active = network.activeCells();
    prepare(network.cellCount());
    pool_.run([&](std::size_t p) {
        Part& part = parts_[p];
        part.events.clear();
        part.modulating.clear();
        active.visitAwakeStates(starts_[p], starts_[p + 1], true,
                                steps::CellVisit(network, Recorded(network, oldV_.data(), part)),
                                steps::DecayVisit{network.kinds().data()});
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
            steps::modulateWeights(*cells[place], [&](const TZelle& target) {
                const bool updated = target.place <= place || network.kindOf(target).vFixed;
                return updated ? target.v : oldV_[target.place];
            });
        }
    });
}

// Each run of synapses takes the draws that fall to it in list order; the arrivals at each
// target are added in list order.
void ParallelCycle::transmitSpikes(Simulation& simulation) {
    Network& network = simulation.network;
    SpikesInFlight& spikes = network.spikesInFlight();
    ActiveCells& active = network.activeCells();
    prepare(network.cellCount());
    const std::size_t count = pool_.parts();
    const std::size_t words = spikes.words();
    const auto firstWord = [&](std::size_t part) { return words * part / count; };
    const std::int32_t percent = simulation.settings.transmitPercent;

    // Where every draw passes they are only counted; otherwise each run first counts the draws
    // it will make, and the counts before it tell it where its draws begin.
    std::vector<std::uint64_t> firstDraw(count, 0);
    if (!steps::everyDrawPasses(percent)) {
        pool_.run([&](std::size_t p) {
            Part& part = parts_[p];
            part.draws = 0;
            spikes.visit(firstWord(p), firstWord(p + 1), part.places,
                         [&](const std::int32_t& countdown, std::size_t) {
                             if (!steps::arrives(countdown))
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
        Random first = simulation.random;
        first.skip(firstDraw[p]);
        steps::Draws draws(first, percent);
        spikes.visit(
            firstWord(p), firstWord(p + 1), part.places,
            steps::SpikeVisit(network, draws,
                              [&](std::uint32_t target, CellState&, const TSynapse& synapse) {
                                  part.arrivals[partOfCell(target)].arrivals.push_back(
                                      {target, synapse.w, synapse.target->s});
                              }));
        part.draws = draws.count();
    });
    std::uint64_t draws = 0;
    for (const Part& part : parts_)
        draws += part.draws;
    simulation.random.skip(draws);

    // Each run of targets takes the arrivals at its cells from every run of synapses in turn.
    pool_.run([&](std::size_t j) {
        for (const Part& part : parts_) {
            for (const Arrival& arrival : part.arrivals[j].arrivals)
                steps::addArrival(active, network.stateAt(arrival.target), arrival.target,
                                  arrival.threshold, arrival.weight, true);
        }
    });
}

}  // namespace zn
