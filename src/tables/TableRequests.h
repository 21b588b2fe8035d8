// The CSV tables a run is asked for: a file for each, and which cells and cycles the trace
// holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zn::batch {

struct TableRequests {
    std::optional<std::string> spikes;    // --spikes FILE
    std::optional<std::string> cells;     // --cells FILE
    std::optional<std::string> trace;     // --trace FILE
    std::vector<std::string> traceCells;  // --trace-cells NAME,... (UTF-8); every cell when empty
    std::int32_t traceEvery = 1;          // --trace-every K
    std::optional<std::string> counts;    // --counts FILE
};

}  // namespace zn::batch
