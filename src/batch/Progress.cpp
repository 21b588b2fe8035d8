// Writes "cycle N" (and the share done, when the number of cycles is known) over itself.
#include "batch/Progress.h"

#include <string>

namespace zn::batch {

namespace {

constexpr auto quietTime = std::chrono::seconds(1);
constexpr auto showEvery = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(std::ostream& out, std::int64_t plannedCycles)
    : out_(out), planned_(plannedCycles), start_(Clock::now()), nextShow_(start_ + quietTime) {}

void Progress::cycleFinished(const Simulation&, std::int32_t cycle) {
    ++done_;
    const Clock::time_point now = Clock::now();
    if (now < nextShow_)
        return;
    nextShow_ = now + showEvery;
    std::string line = "\rzellnetz-batch: cycle " + std::to_string(cycle);
    if (planned_ > 0)
        line += " (" + std::to_string(done_ * 100 / planned_) + " %)";
    line += "\x1b[K";
    out_ << line << std::flush;
    shown_ = true;
}

void Progress::finish() {
    if (shown_)
        out_ << "\r\x1b[K" << std::flush;
    shown_ = false;
}

}  // namespace zn::batch
