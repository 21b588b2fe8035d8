// The window of the timing mode (ZELLNETZ_TIMING): the program's window that measures each
// pacing pause of its simulation for the timing backend, which sets a run against them.
#pragma once

#include <chrono>
#include <utility>

#include "app/TForm1.h"
#include "app/TimedBackend.h"

namespace zn {

class TimedForm : public TForm1 {
  public:
    TimedForm(Application& app, Text description, Text schedule, TimedBackend& timed)
        : TForm1(app, std::move(description), std::move(schedule)), timed_(timed) {}

    void beginPacingPause() override { pauseStart_ = std::chrono::steady_clock::now(); }
    void endPacingPause() override {
        timed_.addPause(std::chrono::steady_clock::now() - pauseStart_);
    }

  private:
    TimedBackend& timed_;
    std::chrono::steady_clock::time_point pauseStart_;
};

}  // namespace zn
