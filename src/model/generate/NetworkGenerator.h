// Large networks for measurements: the built-in network repeated with renamed cells, and a
// schedule that stimulates every copy as the built-in schedule stimulates the original.
#pragma once

#include <cstdint>
#include <string>

#include "model/Text.h"

namespace zn::batch {

// More copies than this would run out of four-character names.
inline constexpr std::int32_t maxCopies = 200000;

// The name of cell `index` (in the order of the description's z lines) in copy `copy`: the
// original name in copy 0, four letters and digits in every other copy.
std::string copyName(std::int32_t copy, std::int32_t index, const std::string& original);

// A description of `copies` copies of the built-in network, copy k lying 34 k rows further
// down, followed by the built-in defaults section once. Each extra synapse, of weight 0, joins
// a cell to the same cell of the next copy (round the copies, then along the cells).
Text makeNetwork(std::int32_t copies, std::int32_t extraSynapses = 0);

// Why the network of so many copies and extra synapses cannot be made on this machine (its text
// and records would not fit in the memory now available), or nothing when it can.
std::string generatedSizeError(std::int32_t copies, std::int32_t extraSynapses);

// The built-in schedule with each stimulus given to the cell in every copy, stop mark and end
// kept once.
Text makeSchedule(std::int32_t copies);

}  // namespace zn::batch
