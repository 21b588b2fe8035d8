// The cell update and the transmission of a large network split over threads into runs of
// places in list order, with the one-thread results: what depends on list order is kept in it.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/WorkerPool.h"

namespace zn {

class Simulation;

class ParallelCycle {
  public:
    explicit ParallelCycle(std::size_t threads) : pool_(threads) {}

    std::size_t threads() const { return pool_.parts(); }
    void updateCells(Simulation& simulation);
    void transmitSpikes(Simulation& simulation);

  private:
    // Two lines, since processors fetch lines in pairs.
    static constexpr std::size_t cacheLine = 128;

    // A hook call of the cell update, kept to be made in list order after the pass.
    struct Event {
        std::uint32_t place;
        bool fired;  // otherwise the end of a refractory period
    };
    // A spike that reached its target, to be added to the target's potential.
    struct Arrival {
        std::uint32_t target;
        double weight;
        double threshold;  // the target's s
    };
    // The arrivals from one run of synapses at the cells of one part.
    struct alignas(cacheLine) Bucket {
        std::vector<Arrival> arrivals;
    };
    // Each part writes only its own; apart by whole cache lines, so that no write of one part
    // takes a line from another.
    struct alignas(cacheLine) Part {
        std::vector<Event> events;
        std::vector<std::uint32_t> modulating;  // cells whose weights may change, in list order
        std::vector<std::size_t> places;        // room for the spikes of one visit
        std::vector<Bucket> arrivals;           // by the part that owns the target
        std::uint64_t draws = 0;
    };
    class Recorded;

    std::size_t partOfCell(std::uint32_t place) const;
    void prepare(std::size_t cells);

    WorkerPool pool_;
    std::vector<Part> parts_;
    std::vector<std::size_t> starts_;
    std::vector<double> oldV_;  // v before this cycle's update, by list place
};

}  // namespace zn
