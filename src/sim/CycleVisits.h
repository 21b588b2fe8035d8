// The visits of a cycle, each written once for the one-thread cycle and the cycle split over
// threads: an awake cell, a decaying cell, a spike in flight. Where the two differ, a visit asks
// what it is given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/Network.h"
#include "model/Wrapping.h"
#include "platform/Random.h"
#include "sim/CycleSteps.h"

namespace zn::steps {

// The visit of an awake cell in a walk over the awake states. The reactions say what follows
// where the cycles differ: keepV(place) comes before the cell's v may change, fired(cell, place)
// after a firing, ended(cell, place) after the end of a refractory period, and
// modulating(place) after the cell's own steps where its weights may change.
template <typename Reactions>
class CellVisit {
  public:
    CellVisit(Network& network, Reactions reactions)
        : kinds_(network.kinds().data()),
          cells_(network.cellsInListOrder().data()),
          reactions_(reactions) {}

    ActiveCells::Next operator()(CellState& state, std::size_t place) {
        const CellKind& kind = kinds_[state.kind];
        if (onlyDecays(state, kind))
            return decay(state, kind);
        if (!kind.vFixed)
            reactions_.keepV(place);
        updateCell(
            state, kind, cells_, place, [&](TZelle& cell) { reactions_.fired(cell, place); },
            [&](TZelle& cell) { reactions_.ended(cell, place); });
        if (!kind.weightsFixed)
            reactions_.modulating(place);
        return nextUpdate(state, kind);
    }

  private:
    const CellKind* kinds_;
    TZelle* const* cells_;
    Reactions reactions_;
};

// The visit of a decaying cell in a walk over the awake states, with the network's kinds.
struct DecayVisit {
    const CellKind* kinds;
    ActiveCells::Next operator()(CellState& state, std::size_t) const {
        return decay(state, kinds[state.kind]);
    }
};

// Every draw lies in 0 .. 99, so from 99 on every one passes: then the draws are only counted.
inline bool everyDrawPasses(std::int32_t percent) {
    return percent >= drawRange - 1;
}

// The draws of one run of synapses in list order, from the run's own generator as it stands at
// the run's first draw; the cycle's generator moves on by their count afterwards. The run's
// generator lies apart, so that the count and the percent stay out of memory.
class Draws {
  public:
    Draws(Random& first, std::int32_t percent)
        : random_(first), percent_(percent), everyPasses_(everyDrawPasses(percent)) {}

    // Whether the spike moves on.
    bool pass() {
        ++count_;
        return everyPasses_ || random_.next(drawRange) <= percent_;
    }
    std::uint64_t count() const { return count_; }

  private:
    Random& random_;
    std::int32_t percent_;
    bool everyPasses_;
    std::uint64_t count_ = 0;
};

// A spike arrives when its countdown is 1; any other takes a draw.
inline bool arrives(std::int32_t countdown) {
    return countdown == 1;
}

// The visit of a spike in flight in a walk over the spikes in flight: an arriving spike that is
// not lost at its target goes to arrived(target, state, synapse) with its target's place and
// state; any other moves on as the draws say.
template <typename Arrived>
class SpikeVisit {
  public:
    SpikeVisit(Network& network, Draws& draws, Arrived arrived)
        : network_(network),
          targets_(network.targetPlaces().data()),
          synapses_(network.synapsesInListOrder().data()),
          draws_(draws),
          arrived_(arrived) {}

    void operator()(std::int32_t& countdown, std::size_t place) {
        if (arrives(countdown)) {
            countdown = 0;
            const std::uint32_t target = targets_[place];
            TSynapse& synapse = *synapses_[place];
            CellState& state = network_.stateAt(target);
            if (arrive(synapse, state, synapse.target->v))
                arrived_(target, state, synapse);
            return;
        }
        if (draws_.pass())
            countdown = wrappingSub(countdown, 1);
    }

  private:
    Network& network_;
    const std::uint32_t* targets_;
    TSynapse* const* synapses_;
    Draws& draws_;
    Arrived arrived_;
};

// An arrival's addition to its target, which is then awake; with shared, arrivals at cells
// whose bits share a word may be added on several threads at once.
inline void addArrival(ActiveCells& active, CellState& target, std::uint32_t place, double s,
                       double weight, bool shared) {
    addToPotential(target, s, weight);
    if (shared)
        active.wakeAtShared(place);
    else
        active.wakeAt(place);
}

}  // namespace zn::steps
