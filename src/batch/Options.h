// The command line of the batch program: what to load, how long to run, which files to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zn::batch {

// More threads than this would only wait for cores.
inline constexpr std::int32_t maxThreads = 256;

struct Options {
    std::optional<std::string> network;   // description file; the built-in one without it
    std::optional<std::string> schedule;  // schedule file; the built-in one without it
    std::optional<std::int32_t> cycles;   // single cycles; without it, until the schedule ends
    bool pacing = true;
    // Threads of the cycle of a large network; without the option, the machine's cores.
    std::optional<std::int32_t> threads;
    bool quiet = false;
    bool help = false;

    std::optional<std::string> spikes;
    std::optional<std::string> trace;
    std::optional<std::string> dump;
    std::optional<std::string> pcl;
    std::optional<std::string> bmp;
    std::optional<std::string> png;
    std::optional<std::string> raster;

    // Writing a generated network instead of running one.
    std::optional<std::string> makeNetwork;
    std::optional<std::string> makeSchedule;
    std::int32_t copies = 1;
    std::int32_t extraSynapses = 0;

    // Whether the run needs the window's drawing (for the pictures of the window).
    bool needsWindow() const { return pcl || bmp || png; }
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult parseOptions(const std::vector<std::string>& arguments);

// The text of --help: every option with an example.
std::string helpText();

}  // namespace zn::batch
