// The simulation hooks of the batch program: the view's drawings when a window is attached,
// and the cycle and firing notifications that the recorders of a run listen to.
#pragma once

#include <cstdint>
#include <vector>

#include "view/ViewHooks.h"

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

class BatchHooks : public ViewHooks {
  public:
    // The simulation is made with its hooks, so it is given to them afterwards.
    void watch(const Simulation& simulation) { simulation_ = &simulation; }
    void add(CycleObserver& observer) { observers_.push_back(&observer); }

    void logStep() override;
    void cellFired(TZelle& cell) override;
    void cycleDone() override;

  private:
    const Simulation* simulation_ = nullptr;
    std::vector<CycleObserver*> observers_;
};

}  // namespace zn::batch
