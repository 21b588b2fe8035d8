// Passes the simulation's cycle notifications on to the observers of a batch run.
#include "tables/Observers.h"

#include "model/Wrapping.h"
#include "sim/Simulation.h"

namespace zn::batch {

void Observers::cycleStarting() {
    if (!simulation_)
        return;
    for (CycleObserver* observer : observers_)
        observer->cycleStarting(*simulation_);
}

void Observers::cellFired(const TZelle& cell) {
    if (!simulation_)
        return;
    for (CycleObserver* observer : observers_)
        observer->cellFired(simulation_->cycle, cell);
}

void Observers::cycleDone() {
    if (!simulation_)
        return;
    const std::int32_t finished = wrappingSub(simulation_->cycle, 1);
    for (CycleObserver* observer : observers_)
        observer->cycleFinished(*simulation_, finished);
}

}  // namespace zn::batch
