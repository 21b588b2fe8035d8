// The answers about one cell or synapse built from the simulation as it stands, for the
// history to fill in with what it recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "history/Questions.h"
#include "sim/Simulation.h"

namespace zn::history {

// The source cell of each synapse, by place in list order.
std::vector<std::uint32_t> synapseSources(Network& network);

// The fields as they stand (ids below the counts); the firings and weights are the caller's.
CellInfo describeCell(Simulation& simulation, const std::vector<std::uint32_t>& sources,
                      std::uint32_t id);
SynapseInfo describeSynapse(Simulation& simulation, const std::vector<std::uint32_t>& sources,
                            std::uint32_t id);

}  // namespace zn::history
