// Figures of 730,000 cells (10,000 copies of the built-in network): loading and building their
// records, in time and peak memory per cell, and their cycle per cell on one thread and eight.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "app/TextLines.h"
#include "model/DescriptionReader.h"
#include "model/generate/NetworkGenerator.h"
#include "sim/Simulation.h"

namespace {

using zn::bench::Clock;
using zn::bench::secondsSince;
using zn::bench::writeFile;
constexpr std::int32_t copies = 10000;

// A line "Name: value kB" of the process's status, in bytes.
double statusBytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) * 1024.0;
    }
    return 0;
}

// The peak of resident memory starts again from what is resident now. Heap freed before (the
// generator's text, an earlier load) goes back to the system first: a load that reused it
// would not show in the peak.
void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Load {
    double milliseconds = 1e30;
    double bytesPerCell = 1e30;
    // The same for building the records from the lines alone, the file already read.
    double buildMilliseconds = 1e30;
    double buildBytesPerCell = 1e30;
};

// Reading the file and building the cell list: the best time of three, and the least growth
// of the peak of resident memory over what was resident before.
Load load(const std::string& path) {
    Load best;
    for (int k = 0; k < 3; ++k) {
        resetPeak();
        const double before = statusBytes("VmRSS");
        double cells = 0;
        {
            zn::Network network;
            const Clock::time_point start = Clock::now();
            const zn::Text lines = zn::readText(path);
            zn::loadNetwork(network, lines);
            best.milliseconds = std::min(best.milliseconds, secondsSince(start) * 1e3);
            cells = static_cast<double>(network.cellCount());
        }
        best.bytesPerCell = std::min(best.bytesPerCell, (statusBytes("VmHWM") - before) / cells);
    }
    const zn::Text lines = zn::readText(path);
    for (int k = 0; k < 3; ++k) {
        resetPeak();
        const double before = statusBytes("VmRSS");
        zn::Network network;
        const Clock::time_point start = Clock::now();
        zn::loadNetwork(network, lines);
        best.buildMilliseconds = std::min(best.buildMilliseconds, secondsSince(start) * 1e3);
        const double cells = static_cast<double>(network.cellCount());
        best.buildBytesPerCell =
            std::min(best.buildBytesPerCell, (statusBytes("VmHWM") - before) / cells);
    }
    return best;
}

// The whole schedule (cycles 0 to 1000) without pacing and without drawing, on one thread and
// on eight in turns, so that a busy spell of the machine weighs on both: per cycle the best of
// the repeats, summed over the schedule.
struct Cycles {
    double one = 0;
    double eight = 0;
};

Cycles cycleNanosecondsPerCell(zn::Simulation& simulation, int repeats) {
    std::vector<double> best[2];
    for (int k = 0; k < repeats; ++k) {
        for (int turn = 0; turn < 2; ++turn) {
            simulation.initialise();
            simulation.scheduleDone = false;
            simulation.settings.speed = -1;
            simulation.setThreads(turn == 0 ? 1 : 8);
            std::vector<double>& times = best[turn];
            for (std::size_t cycle = 0; !simulation.scheduleDone; ++cycle) {
                const Clock::time_point start = Clock::now();
                simulation.runCycle();
                const double seconds = secondsSince(start);
                if (cycle == times.size())
                    times.push_back(seconds);
                times[cycle] = std::min(times[cycle], seconds);
            }
        }
    }
    const double cells = static_cast<double>(simulation.network.cellCount());
    double sums[2] = {0, 0};
    for (int turn = 0; turn < 2; ++turn) {
        for (double seconds : best[turn])
            sums[turn] += seconds;
        sums[turn] *= 1e9 / cells / static_cast<double>(best[turn].size());
    }
    return {sums[0], sums[1]};
}

}  // namespace

int main() {
    const std::string path = zn::bench::tempPath("730k.txt");
    writeFile(zn::batch::makeNetwork(copies), path);
    const Load loaded = load(path);
    std::remove(path.c_str());
    std::printf("load_730k_ms: %.0f ms\n", loaded.milliseconds);
    std::printf("load_bytes_per_cell: %.0f bytes\n", loaded.bytesPerCell);
    std::printf("build_730k_ms: %.0f ms\n", loaded.buildMilliseconds);
    std::printf("build_bytes_per_cell: %.0f bytes\n", loaded.buildBytesPerCell);

    zn::SimulationHooks hooks;
    zn::Simulation simulation(hooks, zn::batch::makeNetwork(copies),
                              zn::batch::makeSchedule(copies));
    const Cycles cycles = cycleNanosecondsPerCell(simulation, 3);
    std::printf("cycle_ns_per_cell_730000: %.2f ns\n", cycles.one);
    std::printf("cycle_ns_per_cell_730000_t8: %.2f ns\n", cycles.eight);
    return 0;
}
