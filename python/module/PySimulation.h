// What zellnetz.Simulation holds: the batch program's engine over a description and a schedule
// (the window's, run headless, when its picture is wanted), what it records, and the watch for
// Ctrl-C during its long calls.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/Text.h"
#include "module/InterruptWatch.h"
#include "module/Recording.h"

namespace zn {
class Simulation;
struct CellState;
}  // namespace zn

namespace zn::batch {
class Engine;
class WindowEngine;
}  // namespace zn::batch

namespace zn::history {
class History;
struct Until;
struct Reached;
}  // namespace zn::history

namespace zn::python {

class PyNetwork;

struct SimulationOptions {
    std::uint64_t seed = 0;
    std::int32_t transmitPercent = 100;
    std::int32_t threads = 1;
    // Whether the window is drawn in every cycle, for its picture; when not said, for networks
    // below drawnBelowCells.
    std::optional<bool> window;
    // When set, a history kept from the start within this many bytes, for going back.
    std::optional<std::size_t> historyBytes;
};

class PySimulation {
  public:
    // From this size on the drawing would take most of each cycle, so the window is drawn only
    // when asked for.
    static constexpr std::size_t drawnBelowCells = 40000;

    // Loads and initialises as the batch program does. Throws std::invalid_argument for options
    // out of range and a description that names a missing cell, std::bad_alloc when the network
    // does not fit.
    PySimulation(std::shared_ptr<PyNetwork> network, Text schedule,
                 const SimulationOptions& options);
    ~PySimulation();

    const std::shared_ptr<PyNetwork>& network() const { return network_; }
    const Text& schedule() const { return schedule_; }
    Simulation& simulation();
    const Simulation& simulation() const;
    bool drawn() const { return window_ != nullptr; }

    // The commands. Each throws zn::Interrupted after the cycle in which a watched Ctrl-C
    // raised, and std::runtime_error with what the window reported when a handler failed.
    void step();
    // Returns false, running nothing, once the schedule has ended.
    bool runUntilStop();
    void run(std::int64_t cycles);

    // The history, when the simulation keeps one; else nullptr.
    history::History* history() { return history_.get(); }
    // The history; throws std::logic_error when the simulation keeps none.
    history::History& keptHistory();
    // Shows the state after `cycle` cycles, as a fresh simulation that ran them has it. The
    // records of the cycles from `cycle` on are forgotten; going back before the start of the
    // recording starts it again there, as record() would. Throws std::logic_error without a
    // history, std::out_of_range for a cycle outside earliest .. furthest.
    void goTo(std::int32_t cycle);
    // Runs cycles until the condition holds after one of them; none when the run is refused
    // (see History::runUntil). Throws as step() does, std::logic_error without a history.
    std::optional<history::Reached> runUntil(const history::Until& until);

    // The states of the cells by place (list order), 16 bytes each, where they lie side by side
    // (backwards from place 0, in one block of the store); else nullptr.
    const CellState* statesSideBySide() const { return sideBySide_; }
    std::size_t cellCount() const;
    const CellState& stateAt(std::size_t place);

    void record(RecordRequest request);
    const Recording& recording() const { return recording_; }
    std::int32_t recordingStart() const { return recordingStart_; }

    // The window's picture as PNG bytes. Throws std::logic_error when the window is not drawn.
    std::vector<std::uint8_t> picture() const;
    // Throws IoError.
    void writeStateDump(const std::string& path) const;

    // Held by each call that runs or reads the engine: calls from two threads do not overlap.
    std::mutex& busy() { return busy_; }
    // Set to the watch of a call for its duration.
    InterruptCheck& interrupts() { return interrupts_; }

  private:
    void reportedByWindow();
    const CellState* findSideBySide();

    std::shared_ptr<PyNetwork> network_;
    Text schedule_;
    std::unique_ptr<batch::Engine> engine_;
    batch::WindowEngine* window_ = nullptr;  // the engine, when it draws
    // Gives the simulation its hooks back when it goes, before the engine does.
    std::unique_ptr<history::History> history_;
    std::string reported_;
    Recording recording_;
    std::int32_t recordingStart_ = 0;
    InterruptCheck interrupts_;
    const CellState* sideBySide_ = nullptr;
    std::mutex busy_;
};

}  // namespace zn::python
