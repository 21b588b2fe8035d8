// The commands run through the window's handlers and the history, the answers from the history.
#include "explore/Explorer.h"

#include <limits>

#include "app/TForm1.h"
#include "explore/Answers.h"
#include "explore/JsonText.h"
#include "model/Wrapping.h"
#include "view/ViewGeometry.h"

namespace zn::explore {

namespace {

// The window's busy cursor while it lives, as a run until stop shows it.
class BusyCursor {
  public:
    explicit BusyCursor(TForm1& window) : window_(window) { window_.Cursor = crHourGlass; }
    // Runs on each way out of the scope, exceptions included, so a run that fails does not leave
    // the busy cursor standing.
    ~BusyCursor() { window_.Cursor = crDefault; }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    TForm1& window_;
};

}  // namespace

// Keeps a reference to the window, which must therefore outlive the explorer.
Explorer::Explorer(TForm1& window, history::HistorySettings settings)
    : window_(window), history_(window.simulation(), window, &window, settings) {}

// Cycles are numbered from 0, so the last one run is one below the count: from 10 before to 15
// now, the answer is cycle 14. An unchanged count gives the default outcome, none.
Outcome Explorer::ranSince(std::int32_t before) const {
    const std::int32_t now = history_.cycle();
    if (now == before)
        return {};
    return {Outcome::Kind::cycle, wrappingSub(now, 1)};
}

Outcome Explorer::perform(const Command& command) {
    // Read before the command runs, since the handlers' own results are not used: ranSince finds
    // out what happened by comparing the counts.
    const std::int32_t before = history_.cycle();
    switch (command.kind) {
        case Command::Kind::step:
            window_.auswahl(' ');
            return ranSince(before);
        case Command::Kind::runUntilStop:
            window_.auswahl('u');
            return ranSince(before);
        case Command::Kind::goTo:
            // A goTo without a cycle is answered like one outside the range, and the history stays
            // where it is.
            if (!command.cycle || *command.cycle < history_.earliest() ||
                *command.cycle > history_.furthest())
                return {Outcome::Kind::outOfRange, 0};
            history_.goTo(*command.cycle);
            return {Outcome::Kind::cycle, *command.cycle};
        case Command::Kind::runUntil:
            return runUntil(command);
    }
    return {};
}

Outcome Explorer::runUntil(const Command& command) {
    history::Until until;
    until.atStopMark = command.stopMarks;
    if (command.cell) {
        // Compared in 64 bits, before the id is narrowed, so a negative or very large id is
        // refused and cannot turn into the number of another cell.
        const auto cells = static_cast<std::int64_t>(window_.simulation().network.cellCount());
        if (*command.cell < 0 || *command.cell >= cells)
            return {};
        const auto id = static_cast<std::uint32_t>(*command.cell);
        if (command.fires)
            until.cellFires = id;
        if (command.potential)
            until.potentialReaches = history::Until::PotentialAtLeast{id, *command.potential};
    }
    // Refuses a command that names nothing to end it, such as a cell with neither fires nor a
    // potential. Past this point a missing cycle means either that stop marks end the run or that
    // the largest 32-bit number stands in as the last cycle.
    if (!until.cellFires && !until.potentialReaches && !command.cycle && !command.stopMarks)
        return {};
    // Without a last cycle only the cell or stop() ends the run.
    until.lastCycle = command.cycle       ? command.cycle
                      : command.stopMarks ? std::nullopt
                                          : std::optional(std::numeric_limits<std::int32_t>::max());
    // Set after the checks, so a refused command does not touch the cursor.
    const BusyCursor busy(window_);
    const std::optional<history::Reached> reached = history_.runUntil(until);
    // Cycles may have run by now, yet the outcome is none: the condition asked for did not hold.
    if (!reached || reached->what == history::Reached::What::stopMark)
        return {};
    return {Outcome::Kind::cycle, reached->cycle};
}

// Sets a flag and returns at once; the outcome comes from the perform call still in progress.
void Explorer::stop() {
    window_.simulation().stopFlag = true;
}

std::string Explorer::cell(std::int64_t id) {
    // Checked before the cast: 4294967296 would otherwise become 0 and be answered as cell 0.
    if (id < 0 || id > std::numeric_limits<std::uint32_t>::max())
        return "null";
    const std::optional<history::CellInfo> info = history_.cell(static_cast<std::uint32_t>(id));
    return info ? cellJson(*info) : "null";
}

std::string Explorer::synapse(std::int64_t id, bool weights) {
    if (id < 0 || id > std::numeric_limits<std::uint32_t>::max())
        return "null";
    const std::optional<history::SynapseDetail> detail =
        history_.synapse(static_cast<std::uint32_t>(id));
    if (!detail)
        return "null";
    // The count of cycles passed becomes the length of the weights array.
    return synapseJson(*detail, weights ? std::optional(history_.cycle()) : std::nullopt);
}

std::string Explorer::at(int x, int y) {
    return hitJson(history_.at(x, y));
}

std::string Explorer::firedIn(std::int32_t cycle) {
    return idsJson(history_.firedIn(cycle));
}

std::string Explorer::place(std::int64_t id) {
    Simulation& simulation = window_.simulation();
    if (id < 0 || id >= static_cast<std::int64_t>(simulation.network.cellCount()))
        return "null";
    // The id is the cell's place in list order, hence the check against the cell count above.
    const TZelle& cell = *simulation.network.cellsInListOrder()[static_cast<std::size_t>(id)];
    if (cell.column == -1)
        return "null";
    const Point centre = cellCentre(cell, simulation.settings.topMargin);
    JsonText json;
    json.beginObject();
    json.key("x").number(centre.x);
    json.key("y").number(centre.y);
    json.key("radius").number(cellRadius);
    json.endObject();
    return json.text();
}

}  // namespace zn::explore
