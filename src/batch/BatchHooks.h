// The simulation hooks of the batch program without a window: no drawing, only the observers
// of the run.
#pragma once

#include <exception>
#include <string>

#include "tables/Observers.h"
#include "view/ViewHooks.h"

namespace zn::batch {

class BatchHooks : public ViewHooks {
  public:
    Observers observers;

    void logStep() override { observers.cycleStarting(); }
    void cellFired(TZelle& cell) override { observers.cellFired(cell); }
    void cycleDone() override { observers.cycleDone(); }
    // What the simulation could not write (the protocol file); the first one is kept.
    void reportError(const std::exception& error) override;
    const std::string& firstError() const { return firstError_; }

  private:
    std::string firstError_;
};

}  // namespace zn::batch
