// The progress line of a long run on a terminal's standard error.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "tables/Observers.h"

namespace zn::batch {

// "zellnetz-batch: cycle 4000 (40 %), 2000 cycles/s, 0:03 left" after `done` of `planned`
// cycles (planned 0: the end is not known, so neither share nor time left is shown).
std::string progressLine(std::int32_t cycle, std::int64_t done, std::int64_t planned,
                         double seconds);

// Quiet for the first second; then the line, rewritten in place a few times a second.
class Progress : public CycleObserver {
  public:
    using Clock = std::chrono::steady_clock;

    Progress(std::ostream& out, std::int64_t plannedCycles);  // 0: until the schedule ends
    void cycleFinished(const Simulation& simulation, std::int32_t cycle) override;
    // Clears the line when one was shown.
    void finish();

  private:
    std::ostream& out_;
    std::int64_t planned_;
    std::int64_t done_ = 0;
    Clock::time_point start_;
    Clock::time_point nextShow_;
    bool shown_ = false;
};

}  // namespace zn::batch
