// The observers that hear of every cycle and firing of a run (its tables, figures and progress
// line), and the one list of them that the simulation's hooks forward to.
#pragma once

#include <cstdint>
#include <vector>

namespace zn {
class Simulation;
struct TZelle;
}  // namespace zn

namespace zn::batch {

class CycleObserver {
  public:
    virtual ~CycleObserver() = default;

    // Before the cycle's cell update; the schedule reader still stands before this cycle.
    virtual void cycleStarting(const Simulation& /*simulation*/) {}
    virtual void cellFired(std::int32_t /*cycle*/, const TZelle& /*cell*/) {}
    // After the whole cycle, with every phase done.
    virtual void cycleFinished(const Simulation& /*simulation*/, std::int32_t /*cycle*/) {}
};

// Turns the simulation's hooks into the observers' calls; whichever hooks a run uses (the
// batch's own or the window's) forward to one of these.
class Observers {
  public:
    // The simulation is made with its hooks, so it is given to them afterwards.
    void watch(const Simulation& simulation) { simulation_ = &simulation; }
    void add(CycleObserver& observer) { observers_.push_back(&observer); }

    // From the log step, the first step of a cycle.
    void cycleStarting();
    void cellFired(const TZelle& cell);
    // From the end of a cycle, when the cycle counter has already moved on.
    void cycleDone();

  private:
    const Simulation* simulation_ = nullptr;
    std::vector<CycleObserver*> observers_;
};

}  // namespace zn::batch
