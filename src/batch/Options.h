// The command line of the batch program: what to load, how long to run, which files to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "figures/FigureRequests.h"
#include "tables/TableRequests.h"

namespace zn::batch {

// More threads than this would only wait for cores.
inline constexpr std::int32_t maxThreads = 256;

// A file that an option asks to be written, with the option that named it.
struct OutputPath {
    std::string option;  // e.g. "--spikes"
    std::string path;
};

struct Options {
    std::optional<std::string> network;   // description file; the built-in one without it
    std::optional<std::string> schedule;  // schedule file; the built-in one without it
    std::optional<std::int32_t> cycles;   // single cycles; without it, until the schedule ends
    bool pacing = true;
    std::optional<std::uint64_t> seed;            // the generator's; the window's without it
    std::optional<std::int32_t> transmitPercent;  // the window's 100 without it
    std::optional<std::int32_t> threads;          // the cycle's; the machine's cores without it
    bool quiet = false;

    TableRequests tables;  // --spikes, --cells, --trace, --trace-cells, --trace-every, --counts
    std::optional<std::string> dump;
    std::optional<std::string> pcl;
    std::optional<std::string> bmp;
    std::optional<std::string> png;
    FigureRequests figures;  // --raster, --plot, --plot-cells, --snapshots

    // Writing a generated network instead of running one.
    std::optional<std::string> makeNetwork;
    std::optional<std::string> makeSchedule;
    std::int32_t copies = 1;
    std::int32_t extraSynapses = 0;

    // Reading the description and schedule and reporting their faults instead of running.
    bool check = false;

    // Every file to write, in the order of the options' definitions.
    std::vector<OutputPath> outputs;

    // Writing a folder that runs the loaded network on NEURON instead of running it here.
    std::optional<std::string> exportNeuron;

    // Whether the run needs the window's drawing (for the pictures of the window).
    bool needsWindow() const { return pcl || bmp || png || figures.needsWindow(); }
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
    std::string text;   // the help or the version, for standard output, when asked for
};

ParseResult parseOptions(const std::vector<std::string>& arguments);

// The text of --help: every option, grouped, with an example.
std::string helpText();

// Why a file cannot be written at `path`, checked before the run begins, or empty when its
// folder takes it: the folder must exist and be writable, unless the file exists and is.
std::string outputPathProblem(const std::string& path);

// Which two options name the same file (standard output aside), or empty when none do: by path,
// links followed, and by device and inode, so that two hard links of one file count as one.
std::string sameFileProblem(const std::vector<OutputPath>& outputs);

}  // namespace zn::batch
