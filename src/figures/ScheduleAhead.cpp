// The schedule's entries of the next cycle, found by moving a copy of the reader as the step
// would move the real one.
#include "figures/ScheduleAhead.h"

#include "sim/Simulation.h"

namespace zn::batch {

std::vector<std::string> entriesDue(const Simulation& simulation, const Text& scheduleText) {
    std::vector<std::string> names;
    if (simulation.scheduleDone)
        return names;
    ScheduleReader reader = simulation.schedule;
    while (reader.nextCycle == simulation.cycle) {
        names.push_back(reader.nextName);
        if (!reader.advance(scheduleText))
            break;
    }
    return names;
}

}  // namespace zn::batch
