// Fuzzes the description reader with arbitrary text, then runs 50 cycles of whatever it built,
// a faulty network included (the cycle passes over synapses without a target).
#include <cstddef>
#include <cstdint>

#include "Lines.h"
#include "model/BuiltinNetwork.h"
#include "sim/Simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zn::SimulationHooks hooks;
    zn::Simulation sim(hooks, zn::splitLines(data, size), zn::scheduleText());
    sim.initialise();
    sim.settings.speed = -1;
    for (int k = 0; k < 50; ++k)
        sim.runCycle();
    sim.singleCycle();
    return 0;
}
