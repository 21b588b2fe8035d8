// The page's questions and commands over the window's history: what the inspector, the timeline
// and window.zellnetz ask, answered as JSON text (docs/web.md), and the commands they give, run as
// the window's own handlers run them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "history/History.h"

namespace zn {
class TForm1;
}

namespace zn::explore {

struct Command {
    enum class Kind { step, runUntilStop, goTo, runUntil };
    Kind kind = Kind::step;
    // goTo: the number of cycles to have run. runUntil: the number of the last cycle to run.
    std::optional<std::int32_t> cycle;
    // runUntil: the cell watched (an id that names no cell runs nothing), whether the run ends
    // when it fires, and the potential that ends it when the cell reaches it.
    std::optional<std::int64_t> cell;
    bool fires = false;
    std::optional<double> potential;
    // runUntil: the schedule's stop marks end it too.
    bool stopMarks = false;
};

struct Outcome {
    enum class Kind {
        cycle,       // the number of the cycle it ended with, or the cycle gone to
        none,        // no cycle ran, or a run ended before its condition held
        outOfRange,  // a goTo beyond the cycles passed
    };
    Kind kind = Kind::none;
    std::int32_t cycle = 0;
    bool operator==(const Outcome&) const = default;
};

class Explorer {
  public:
    // Watches the window from before its first paint.
    explicit Explorer(TForm1& window, history::HistorySettings settings = {});

    // step: as a Space, ending with the cycle it ran. runUntilStop: as "u", ending with the last
    // cycle it ran. goTo: the state after that many cycles, from 0 to the furthest reached.
    // runUntil: cycles, paced and shown as in a run until stop and with its busy cursor, until
    // the cell fires or reaches the potential, or the cycle of that number has run, whichever
    // comes first; without a cycle it may run on until stop() ends it.
    Outcome perform(const Command& command);
    // Ends the run in progress after the cycle it is in: called while the run yields to the page.
    void stop();

    // JSON text of the answers; null for an id that names nothing.
    std::string cell(std::int64_t id);
    // With weights: the weight after each cycle passed.
    std::string synapse(std::int64_t id, bool weights);
    std::string at(int x, int y);
    std::string firedIn(std::int32_t cycle);
    // The middle of the cell's circle on the canvas and its radius, {x, y, radius}; null for a
    // cell off the grid.
    std::string place(std::int64_t id);

    std::int32_t cycle() const { return history_.cycle(); }
    std::int32_t furthest() { return history_.furthest(); }
    history::History& history() { return history_; }

  private:
    Outcome runUntil(const Command& command);
    // The last cycle run since the cycle number was `before`, if any ran.
    Outcome ranSince(std::int32_t before) const;

    TForm1& window_;
    history::History history_;
};

}  // namespace zn::explore
