// Reading figures: a description of 100,000 cells in defaults mode (each block a z line, an f
// line and an a line that reaches every cell), one of 100,000 synapses each followed by a d line
// that reaches every synapse, and the peak memory of reading a file of nothing but line feeds as
// a description and as a schedule, per MB of the file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"
#include "sim/Simulation.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string tempPath(const char* name) {
    return "/tmp/zn-bench-" + std::to_string(::getpid()) + "-" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reading the file and building the network, best of three.
double loadMilliseconds(const std::string& bytes, std::size_t cells, std::size_t synapses) {
    const std::string path = tempPath("load.txt");
    writeFile(path, bytes);
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        zn::Network network;
        const Clock::time_point start = Clock::now();
        zn::loadNetwork(network, zn::readText(path));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        if (network.cellCount() != cells || network.synapseCount() != synapses)
            std::fprintf(stderr, "unexpected network size\n");
    }
    std::remove(path.c_str());
    return best * 1e3;
}

double loadDefaultsMilliseconds() {
    std::string bytes;
    for (int k = 0; k < 100000; ++k)
        bytes += "z c" + std::to_string(k) + "\nf\na 1\n";
    return loadMilliseconds(bytes, 100000, 0);
}

// After a d line the reader has no current cell, so each pair needs its z line.
double loadDelayPairsMilliseconds() {
    std::string bytes = "z B\n";
    for (int k = 0; k < 100000; ++k)
        bytes += "z A\nc B 1\nd 2\n";
    return loadMilliseconds(bytes, 100001, 100000);
}

// A figure of /proc/self/status in kB.
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long value = 0;
            status >> value;
            return value;
        }
    }
    return -1;
}

// In a child process, so that nothing of the parent's counts: the peak resident memory that
// reading and loading add, in MB per MB of the file.
double peakPerMegabyte(const std::string& path, double megabytes, bool asSchedule) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";  // the peak starts again from what is resident now
        }
        const long before = statusKilobytes("VmRSS:");
        {
            zn::SimulationHooks hooks;
            zn::Text text = zn::readText(path);
            zn::Simulation simulation(hooks, asSchedule ? zn::networkText() : std::move(text),
                                      asSchedule ? std::move(text) : zn::scheduleText());
            simulation.initialise();
        }
        const double added = static_cast<double>(statusKilobytes("VmHWM:") - before) / 1024.0;
        const double ratio = added / megabytes;
        if (::write(pipe[1], &ratio, sizeof ratio) != sizeof ratio)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    double ratio = -1;
    if (::read(pipe[0], &ratio, sizeof ratio) != sizeof ratio)
        ratio = -1;
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return ratio;
}

}  // namespace

int main() {
    std::printf("load_defaults_100k_ms: %.1f ms\n", loadDefaultsMilliseconds());
    std::printf("load_delay_pairs_100k_ms: %.1f ms\n", loadDelayPairsMilliseconds());
    const std::string blank = tempPath("blank.txt");
    constexpr double megabytes = 64.0;
    writeFile(blank, std::string(static_cast<std::size_t>(megabytes * 1024 * 1024), '\n'));
    std::printf("read_blank_peak_mb_per_mb: %.2f MB/MB\n",
                peakPerMegabyte(blank, megabytes, false));
    std::printf("read_blank_schedule_peak_mb_per_mb: %.2f MB/MB\n",
                peakPerMegabyte(blank, megabytes, true));
    std::remove(blank.c_str());
    return 0;
}
