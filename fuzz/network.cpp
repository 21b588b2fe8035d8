// Fuzzes the description reader with arbitrary text, then runs 50 cycles of whatever it built,
// a faulty network included (the cycle passes over synapses without a target), once on one
// thread and once split over three, and stops at the first field in which the two differ.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Lines.h"
#include "model/BuiltinNetwork.h"
#include "sim/Simulation.h"

namespace {

std::vector<std::uint64_t> run(const zn::Text& description, std::size_t threads) {
    zn::SimulationHooks hooks;
    zn::Simulation sim(hooks, description, zn::scheduleText());
    sim.parallelFromCells = 0;
    sim.setThreads(threads);
    sim.initialise();
    sim.settings.speed = -1;
    for (int k = 0; k < 50; ++k)
        sim.runCycle();
    sim.singleCycle();
    std::vector<std::uint64_t> fields;
    for (const zn::TZelle* cell = sim.network.cells; cell; cell = cell->next) {
        fields.push_back(std::bit_cast<std::uint64_t>(cell->potential()));
        fields.push_back(std::bit_cast<std::uint64_t>(cell->v));
        fields.push_back(static_cast<std::uint32_t>(cell->refractoryLeft()));
        for (const zn::TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next) {
            fields.push_back(std::bit_cast<std::uint64_t>(synapse->w));
            fields.push_back(static_cast<std::uint32_t>(sim.network.countdown(*synapse)));
        }
    }
    fields.push_back(static_cast<std::uint64_t>(sim.random.next(1 << 30)));
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zn::Text description = zn::splitLines(data, size);
    if (run(description, 1) != run(description, 3))
        std::abort();
    return 0;
}
