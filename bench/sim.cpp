// Times the simulation: one cycle of the built-in network without the pacing pause, one pacing
// pause at speed 50, and a paced run until stop against as many pauses timed between its cycles.
#include <chrono>
#include <cstdio>

#include "sim/Simulation.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Cycles 0 to 1000 of a fresh initialisation, many times over; only the cycles are timed.
double coreCycleNanoseconds(zn::Simulation& sim) {
    constexpr int rounds = 200;
    constexpr int cycles = 1001;
    double seconds = 0;
    for (int round = 0; round < rounds; ++round) {
        sim.initialise();
        sim.settings.speed = -1;
        const auto start = Clock::now();
        for (int k = 0; k < cycles; ++k)
            sim.runCycle();
        seconds += secondsSince(start);
    }
    return seconds * 1e9 / (rounds * cycles);
}

double pausesSeconds(zn::Simulation& sim, int count) {
    const auto start = Clock::now();
    for (int k = 0; k < count; ++k)
        sim.pacingPause();
    return secondsSince(start);
}

// Times one extra pause after every cycle, so that the pauses are measured under the same
// conditions as the run they are compared with.
class PauseAfterEachCycle : public zn::SimulationHooks {
  public:
    zn::Simulation* sim = nullptr;
    double seconds = 0;
    void cycleDone() override { seconds += pausesSeconds(*sim, 1); }
};

}  // namespace

int main() {
    zn::SimulationHooks hooks;
    zn::Simulation sim(hooks);

    const double core = coreCycleNanoseconds(sim);

    sim.initialise();
    constexpr int pauses = 100;
    const double pause = pausesSeconds(sim, pauses) / pauses;

    PauseAfterEachCycle timing;
    zn::Simulation paced(timing);
    timing.sim = &paced;
    paced.initialise();
    const auto start = Clock::now();
    paced.runUntilStop();
    const double run = secondsSince(start) - timing.seconds;

    std::printf("core_cycle_ns: %.1f ns\n", core);
    std::printf("pacing_pause_us: %.1f us\n", pause * 1e6);
    std::printf("paced_run_ratio: %.4f\n", run / timing.seconds);
    return 0;
}
