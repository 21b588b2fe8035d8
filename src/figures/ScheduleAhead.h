// A look ahead into the schedule: which entries the schedule step of the cycle about to run will
// apply, read from a copy of the reader so the run itself is not touched.
#pragma once

#include <string>
#include <vector>

#include "model/Text.h"

namespace zn {
class Simulation;
}

namespace zn::batch {

// The names (cells, or the stop mark "***") due in the cycle the simulation stands before, in
// the order the step applies them.
std::vector<std::string> entriesDue(const Simulation& simulation, const Text& scheduleText);

}  // namespace zn::batch
