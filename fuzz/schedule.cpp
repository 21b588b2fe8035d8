// Fuzzes the schedule reader: the built-in network with an arbitrary schedule text, 2000 cycles.
#include <cstddef>
#include <cstdint>

#include "Lines.h"
#include "model/BuiltinNetwork.h"
#include "sim/Simulation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zn::SimulationHooks hooks;
    zn::Simulation sim(hooks, zn::networkText(), zn::splitLines(data, size));
    sim.initialise();
    sim.settings.speed = -1;
    for (int k = 0; k < 2000; ++k)
        sim.singleCycle();
    return 0;
}
