// Writes the cycle reached, the share done, the speed and the time left over itself.
#include "batch/Progress.h"

#include <cmath>
#include <cstdio>

namespace zn::batch {

namespace {

// Counted from the construction of Progress, so a run that ends within it leaves the terminal
// untouched.
constexpr auto quietTime = std::chrono::seconds(1);
constexpr auto showEvery = std::chrono::milliseconds(200);

// "42 s", "3:07", "1:02:03".
std::string duration(double seconds) {
    // Rounds up, so a fraction of a second still to go reads "1 s", not "0 s". The form is chosen
    // from the rounded value: 59.5 gives "1:00".
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    char text[48];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(whole));
    else if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    return text;
}

}  // namespace

std::string progressLine(std::int32_t cycle, std::int64_t done, std::int64_t planned,
                         double seconds) {
    std::string line = "zellnetz-batch: cycle " + std::to_string(cycle);
    if (planned > 0)
        line += " (" + std::to_string(done * 100 / planned) + " %)";
    // Both must be above zero, since seconds divides here and the rate divides below. With 4000 of
    // 10000 done in 2 s the rate is 2000, which leaves 3 s.
    if (seconds > 0 && done > 0) {
        const double rate = static_cast<double>(done) / seconds;
        line += ", " + std::to_string(std::llround(rate)) + " cycles/s";
        if (planned > 0)
            line += ", " + duration(static_cast<double>(planned - done) / rate) + " left";
    }
    return line;
}

Progress::Progress(std::ostream& out, std::int64_t plannedCycles)
    : out_(out), planned_(plannedCycles), start_(Clock::now()), nextShow_(start_ + quietTime) {}

void Progress::cycleFinished(const Simulation&, std::int32_t cycle) {
    // Counted before the early return, so share and speed include the cycles that drew nothing.
    ++done_;
    const Clock::time_point now = Clock::now();
    if (now < nextShow_)
        return;
    nextShow_ = now + showEvery;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // The erase after the text removes the tail of a longer earlier line; without a newline only
    // the flush brings it out.
    out_ << "\r" << progressLine(cycle, done_, planned_, seconds) << "\x1b[K" << std::flush;
    shown_ = true;
}

void Progress::finish() {
    if (shown_)
        out_ << "\r\x1b[K" << std::flush;
    shown_ = false;
}

}  // namespace zn::batch
