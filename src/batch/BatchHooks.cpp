// Passes the simulation's cycle notifications on to the observers of a batch run.
#include "batch/BatchHooks.h"

#include "model/Wrapping.h"
#include "sim/Simulation.h"

namespace zn::batch {

void BatchHooks::logStep() {
    ViewHooks::logStep();
    if (!simulation_)
        return;
    for (CycleObserver* observer : observers_)
        observer->cycleStarting(*simulation_);
}

void BatchHooks::cellFired(TZelle& cell) {
    ViewHooks::cellFired(cell);
    if (!simulation_)
        return;
    for (CycleObserver* observer : observers_)
        observer->cellFired(simulation_->cycle, cell);
}

void BatchHooks::cycleDone() {
    ViewHooks::cycleDone();
    if (!simulation_)
        return;
    // The cycle counter has already moved on to the next cycle.
    const std::int32_t finished = wrappingSub(simulation_->cycle, 1);
    for (CycleObserver* observer : observers_)
        observer->cycleFinished(*simulation_, finished);
}

}  // namespace zn::batch
