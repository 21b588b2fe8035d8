// The history's answers as the page's scripting interface gives them (docs/web.md): JSON text of
// a cell, of a synapse, of what lies under a point and of the cells that fired in a cycle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/HitTest.h"
#include "history/Questions.h"

namespace zn::explore {

// {id, name, row, column, potential, threshold, refractory, refractoryLeft, a, v, vRest, g, h,
// firings, out, in}; out and in list synapses as synapseJson does, without weights.
std::string cellJson(const history::CellInfo& cell);
// {id, source, target, w, d, i, m, l, countdown, arrivals}, and with `cycles` given, weights:
// the weight after each of the cycles 0 to cycles - 1.
std::string synapseJson(const history::SynapseDetail& synapse, std::optional<std::int32_t> cycles);
// {cell: id}, {synapse: id} or null.
std::string hitJson(const history::Hit& hit);
// [id, ...]
std::string idsJson(const std::vector<std::uint32_t>& ids);

}  // namespace zn::explore
