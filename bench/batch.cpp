// Batch engine figures: loading a generated description of about 100,000 cells and 200,000
// synapses from a file, and the cost of one cycle without pacing per cell, for the built-in
// network and for 100 and 1000 copies of it, and that cost's two main phases.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BenchFiles.h"
#include "app/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"
#include "model/Wrapping.h"
#include "model/generate/NetworkGenerator.h"
#include "sim/Simulation.h"

namespace {

using zn::bench::Clock;
using zn::bench::secondsSince;
using zn::bench::tempPath;
using zn::bench::writeFile;

// Reading the file and building the cell list, best of three.
double loadMilliseconds() {
    const std::string path = tempPath("100k.txt");
    // 1370 copies hold 100,010 cells and 184,950 synapses; the extra ones make 200,000.
    writeFile(zn::batch::makeNetwork(1370, 15050), path);
    double best = 1e30;
    for (int k = 0; k < 3; ++k) {
        zn::Network network;
        const Clock::time_point start = Clock::now();
        const zn::Text lines = zn::readText(path);
        zn::loadNetwork(network, lines);
        best = std::min(best, secondsSince(start));
        if (network.cellCount() != 100010 || network.synapseCount() != 200000)
            std::fprintf(stderr, "unexpected network size\n");
    }
    std::remove(path.c_str());
    return best * 1e3;
}

// A generated network of the given number of copies of the built-in one, with its schedule.
struct Run {
    zn::Text description;
    zn::Text schedule;
};

Run generated(std::int32_t copies) {
    if (copies == 1)
        return {zn::networkText(), zn::scheduleText()};
    return {zn::batch::makeNetwork(copies), zn::batch::makeSchedule(copies)};
}

// The whole schedule (cycles 0 to 1000) without pacing and without drawing.
double cycleNanosecondsPerCell(const Run& run) {
    zn::SimulationHooks hooks;
    zn::Simulation simulation(hooks, run.description, run.schedule);
    simulation.initialise();
    simulation.settings.speed = -1;
    const double cells = static_cast<double>(simulation.network.cellCount());
    const Clock::time_point start = Clock::now();
    while (!simulation.scheduleDone)
        simulation.runUntilStop();
    return secondsSince(start) / simulation.cycle * 1e9 / cells;
}

double bestOf(const Run& run, int repeats) {
    double best = 1e30;
    for (int k = 0; k < repeats; ++k)
        best = std::min(best, cycleNanosecondsPerCell(run));
    return best;
}

// The cell update and the transmission of each cycle, timed apart: for each cycle the best of
// the repeats, summed over the schedule, which shows where a larger network spends its time.
struct Phases {
    double update = 0;
    double transmit = 0;
};

Phases phaseNanosecondsPerCell(const Run& run, int repeats) {
    std::vector<double> update;
    std::vector<double> transmit;
    double cells = 1;
    for (int k = 0; k < repeats; ++k) {
        zn::SimulationHooks hooks;
        zn::Simulation simulation(hooks, run.description, run.schedule);
        simulation.initialise();
        simulation.settings.speed = -1;
        cells = static_cast<double>(simulation.network.cellCount());
        for (std::size_t cycle = 0; !simulation.scheduleDone; ++cycle) {
            const Clock::time_point start = Clock::now();
            simulation.updateCells();
            const double updated = secondsSince(start);
            simulation.scheduleStep();
            const Clock::time_point sent = Clock::now();
            simulation.transmitSpikes();
            const double transmitted = secondsSince(sent);
            simulation.cycle = zn::wrappingAdd(simulation.cycle, 1);
            if (cycle == update.size()) {
                update.push_back(updated);
                transmit.push_back(transmitted);
            }
            update[cycle] = std::min(update[cycle], updated);
            transmit[cycle] = std::min(transmit[cycle], transmitted);
        }
    }
    Phases phases;
    for (std::size_t cycle = 0; cycle < update.size(); ++cycle) {
        phases.update += update[cycle];
        phases.transmit += transmit[cycle];
    }
    const double scale = 1e9 / cells / static_cast<double>(update.size());
    return {phases.update * scale, phases.transmit * scale};
}

}  // namespace

int main() {
    std::printf("load_100k_ms: %.1f ms\n", loadMilliseconds());
    std::printf("cycle_ns_per_cell_73: %.2f ns\n", bestOf(generated(1), 30));
    // The two sizes take turns, so that a busy spell of the machine weighs on both alike.
    const Run small = generated(100);
    const Run large = generated(1000);
    double bestSmall = 1e30;
    double bestLarge = 1e30;
    for (int k = 0; k < 7; ++k) {
        bestSmall = std::min(bestSmall, bestOf(small, 3));
        bestLarge = std::min(bestLarge, bestOf(large, 1));
    }
    std::printf("cycle_ns_per_cell_7300: %.2f ns\n", bestSmall);
    std::printf("cycle_ns_per_cell_73000: %.2f ns\n", bestLarge);
    for (const auto& [size, run] : {std::pair{"7300", &small}, std::pair{"73000", &large}}) {
        const Phases phases = phaseNanosecondsPerCell(*run, 5);
        std::printf("update_ns_per_cell_%s: %.2f ns\n", size, phases.update);
        std::printf("transmit_ns_per_cell_%s: %.2f ns\n", size, phases.transmit);
    }
    return 0;
}
