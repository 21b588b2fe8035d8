// Batch engine figures: loading a generated description of about 100,000 cells and 200,000
// synapses from a file, and the cost of one cycle without pacing per cell, for the built-in
// network and for 100 and 1000 copies of it.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/NetworkGenerator.h"
#include "batch/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string tempPath(const char* name) {
    return "/tmp/zn-bench-" + std::to_string(::getpid()) + "-" + name;
}

void writeFile(const std::vector<std::string>& lines, const std::string& path) {
    zn::OutputFile file(path, zn::OutputFile::Mode::Truncate);
    for (const std::string& line : lines) {
        file.write(line);
        file.write("\r\n");
    }
    file.close();
}

// Reading the file and building the cell list, best of three.
double loadMilliseconds() {
    const std::string path = tempPath("100k.txt");
    // 1370 copies hold 100,010 cells and 184,950 synapses; the extra ones make 200,000.
    writeFile(zn::batch::makeNetwork(1370, 15050), path);
    double best = 1e30;
    for (int k = 0; k < 3; ++k) {
        zn::Network network;
        const Clock::time_point start = Clock::now();
        const std::vector<std::string> lines = zn::batch::readLines(path);
        zn::loadNetwork(network, lines);
        best = std::min(best, secondsSince(start));
        if (network.cellCount() != 100010 || network.synapseCount() != 200000)
            std::fprintf(stderr, "unexpected network size\n");
    }
    std::remove(path.c_str());
    return best * 1e3;
}

// The whole schedule (cycles 0 to 1000) without pacing and without drawing, best of the repeats.
double cycleNanosecondsPerCell(std::int32_t copies, int repeats) {
    const std::vector<std::string> description =
        copies == 1 ? zn::networkText() : zn::batch::makeNetwork(copies);
    const std::vector<std::string> schedule =
        copies == 1 ? zn::scheduleText() : zn::batch::makeSchedule(copies);
    double best = 1e30;
    double cells = 1;
    for (int k = 0; k < repeats; ++k) {
        zn::SimulationHooks hooks;
        zn::Simulation simulation(hooks, description, schedule);
        simulation.initialise();
        simulation.settings.speed = -1;
        cells = static_cast<double>(simulation.network.cellCount());
        const Clock::time_point start = Clock::now();
        while (!simulation.scheduleDone)
            simulation.runUntilStop();
        best = std::min(best, secondsSince(start) / simulation.cycle);
    }
    return best * 1e9 / cells;
}

}  // namespace

int main() {
    std::printf("load_100k_ms: %.1f ms\n", loadMilliseconds());
    std::printf("cycle_ns_per_cell_73: %.2f ns\n", cycleNanosecondsPerCell(1, 30));
    std::printf("cycle_ns_per_cell_7300: %.2f ns\n", cycleNanosecondsPerCell(100, 5));
    std::printf("cycle_ns_per_cell_73000: %.2f ns\n", cycleNanosecondsPerCell(1000, 5));
    return 0;
}
