// The simulation: fixed settings, flags and counters, the cell list, the schedule reader, the
// initialisation and the cycle with its phases.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Network.h"
#include "model/Text.h"
#include "platform/Random.h"
#include "sim/Schedule.h"
#include "sim/SimulationHooks.h"

namespace zn {

struct Settings {
    std::string title;
    std::int32_t speed = 0;
    std::int32_t transmitPercent = 0;
    bool logActive = false;
    std::int32_t topMargin = 20;
    std::int32_t rowOffset = 0;
    std::int32_t columnOffset = 0;
    bool bitmapPrint = false;
};

class ParallelCycle;

// Marks the cells whose outgoing weights the cell update never changes, and those whose v it
// never changes.
void markFixedCells(Network& network);

class Simulation {
  public:
    // Where a load reports the description lines that name a missing cell.
    static constexpr const char* protocolFileName = "protokoll.txt";

    // Uses the built-in description and schedule unless given others.
    explicit Simulation(SimulationHooks& hooks);
    Simulation(SimulationHooks& hooks, Text description, Text schedule);
    ~Simulation();

    Settings settings;
    bool initialised = false;
    bool scheduleDone = false;
    bool netError = false;
    bool stopFlag = false;
    std::int32_t cycle = 0;
    bool counterMoved = false;
    std::int32_t counterY = 0;

    Network network;
    ScheduleReader schedule;
    Random random;  // seed 0 at start, never seeded again

    // The initialisation sequence (settings, title, network, cycle 0, drawing, schedule).
    void initialise();
    void applySettings();
    void loadNetwork();
    void startSchedule();

    // The cycle command: the banner while netError is set, else cycles until stopFlag.
    void zyklus();
    void singleCycle();
    // Refused (returns false) once the schedule has ended.
    bool runUntilStop();
    void runCycle();

    void pacingPause();
    void updateCells();
    void scheduleStep();
    void transmitSpikes();

    // The threads of the cell update and the transmission; 1, the start, runs them on the
    // calling thread alone. Each result equals that of one thread, bit for bit.
    void setThreads(std::size_t threads);
    std::size_t threads() const;
    // Smaller networks run on one thread whatever setThreads said: below this size a cycle is
    // over before the threads would have taken up their parts.
    std::size_t parallelFromCells = 40000;

    SimulationHooks& hooks() { return *hooks_; }
    // Puts other hooks in the place of those given at the start, e.g. ones that watch every
    // cycle and pass each call on to those before them.
    void setHooks(SimulationHooks& hooks) { hooks_ = &hooks; }
    const Text& description() const { return description_; }

  private:
    bool runsInParallel() const;

    SimulationHooks* hooks_;
    std::unique_ptr<ParallelCycle> parallel_;
    Text description_;
    Text scheduleText_;
};

}  // namespace zn
