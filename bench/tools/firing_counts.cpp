// For the statistical check of the NEURON export below 100 % transmission: runs a network to the
// end of its schedule at a given transmission percentage and prints each cell's firing count,
// one line per cell in list order.
#include <charconv>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/TextLines.h"
#include "sim/Simulation.h"

namespace {

class CountingHooks : public zn::SimulationHooks {
  public:
    void cellFired(zn::TZelle& cell) override { ++counts[&cell]; }
    std::unordered_map<const zn::TZelle*, long> counts;
};

}  // namespace

int main(int argc, char** argv) {
    int percent = 0;
    if (argc != 4 ||
        std::from_chars(argv[3], argv[3] + std::char_traits<char>::length(argv[3]), percent).ec !=
            std::errc()) {
        std::fprintf(stderr, "usage: zn_firing_counts NETWORK SCHEDULE PERCENT\n");
        return 2;
    }
    CountingHooks hooks;
    zn::Simulation simulation(hooks, zn::batch::readLines(argv[1]), zn::batch::readLines(argv[2]));
    simulation.initialise();
    if (simulation.netError) {
        std::fprintf(stderr, "zn_firing_counts: the network names a missing cell\n");
        return 2;
    }
    simulation.settings.speed = -1;
    simulation.settings.transmitPercent = percent;
    while (!simulation.scheduleDone)
        simulation.runUntilStop();
    for (const zn::TZelle* cell = simulation.network.cells; cell; cell = cell->next)
        std::printf("%ld\n", hooks.counts[cell]);
    return 0;
}
