// The engine made and driven as zellnetz-batch makes and drives it: the same start, settings and
// commands, the observers told of every cycle.
#include "module/PySimulation.h"

#include <stdexcept>

#include "app/TForm1.h"
#include "batch/Engine.h"
#include "figures/PngFile.h"
#include "history/History.h"
#include "model/Network.h"
#include "module/PyNetwork.h"
#include "output/StateDump.h"
#include "platform/Canvas.h"
#include "sim/Simulation.h"

namespace zn::python {

namespace {

// Builds an engine for one network and schedule, starts it, applies the options and then passes
// each command on to it. The recording and the interrupt check are attached as observers, so they
// learn of cycles from the engine and not from the commands. The commands that run or move the
// simulation compare the engine's first error with the last one thrown, and turn a new one into an
// exception. The optional history is bound to the same running simulation, and going back in it
// also trims or restarts the recording.
constexpr std::int32_t maxThreads = 256;

std::unique_ptr<batch::Engine> makeEngine(bool window, Text description, Text schedule) {
    if (window)
        return batch::makeWindowEngine(std::move(description), std::move(schedule));
    return batch::makePlainEngine(std::move(description), std::move(schedule));
}

}  // namespace

PySimulation::PySimulation(std::shared_ptr<PyNetwork> network, Text schedule,
                           const SimulationOptions& options)
    : network_(std::move(network)), schedule_(std::move(schedule)) {
    // The options are checked before the engine is made, so a bad value throws before anything is
    // loaded.
    if (options.transmitPercent < 0 || options.transmitPercent > 100)
        throw std::invalid_argument("transmit_percent must lie in 0 .. 100");
    if (options.threads < 1 || options.threads > maxThreads)
        throw std::invalid_argument("threads must lie in 1 .. " + std::to_string(maxThreads));
    // value_or applies the size rule only when the option was not given: 39999 cells draw, 40000
    // do not, and an explicit false stays false for a small network.
    const bool window = options.window.value_or(network_->cellCount() < drawnBelowCells);
    engine_ = makeEngine(window, network_->text(), schedule_);
    // window_ is a second, non-owning pointer to the engine. It stays null for a plain engine,
    // which is what drawn() and picture() test.
    if (window)
        window_ = dynamic_cast<batch::WindowEngine*>(engine_.get());
    engine_->start();
    Simulation& running = engine_->simulation();
    if (running.netError) {
        std::string message = std::string("the network names a cell that does not exist; see ") +
                              Simulation::protocolFileName;
        if (!engine_->firstError().empty())
            message += " (" + engine_->firstError() + ")";
        throw std::invalid_argument(message);
    }
    // An error present after the start counts as reported, so the first command does not throw it.
    reported_ = engine_->firstError();
    // The settings of zellnetz-batch --no-pacing --seed --transmit-percent --threads.
    running.settings.speed = -1;
    running.settings.transmitPercent = options.transmitPercent;
    // Replacing the generator after start() makes the first cycle begin exactly at the seed,
    // whatever was drawn before.
    running.random = Random(options.seed);
    running.setThreads(static_cast<std::size_t>(options.threads));
    // Attached from the beginning, but until record() is called its callbacks return without
    // storing anything.
    engine_->observers().add(recording_);
    engine_->observers().add(interrupts_);
    sideBySide_ = findSideBySide();
    if (options.historyBytes) {
        history::HistorySettings settings;
        settings.memoryBytes = *options.historyBytes;
        // window_ is null when nothing is drawn, so the form that takes the window must stay
        // behind this test.
        if (window_)
            history_ = std::make_unique<history::History>(running, window_->window(),
                                                          &window_->window(), settings);
        else
            history_ = std::make_unique<history::History>(running, settings);
        // Taken now, so that the history begins at the start of the run.
        history_->earliest();
    }
}

// Defined here because the header only declares the engine and history types, and unique_ptr needs
// them complete to delete them.
PySimulation::~PySimulation() = default;

Simulation& PySimulation::simulation() {
    return engine_->simulation();
}

const Simulation& PySimulation::simulation() const {
    return engine_->simulation();
}

void PySimulation::step() {
    engine_->singleCycle();
    reportedByWindow();
}

bool PySimulation::runUntilStop() {
    if (simulation().scheduleDone)
        return false;
    engine_->runUntilStop();
    reportedByWindow();
    return true;
}

// A count of zero or less runs nothing. When step() throws, the cycles already run stay done and
// the rest are not started.
void PySimulation::run(std::int64_t cycles) {
    for (std::int64_t k = 0; k < cycles; ++k)
        step();
}

history::History& PySimulation::keptHistory() {
    if (!history_)
        throw std::logic_error("this simulation keeps no history: make it with history=True");
    return *history_;
}

void PySimulation::goTo(std::int32_t cycle) {
    history::History& kept = keptHistory();
    // Both ends are allowed: with 100 .. 250 kept, 100 and 250 pass, 99 and 251 throw before the
    // state is touched.
    if (cycle < kept.earliest() || cycle > kept.furthest())
        throw std::out_of_range("go_to: the cycle lies outside " + std::to_string(kept.earliest()) +
                                " .. " + std::to_string(kept.furthest()));
    kept.goTo(cycle);
    reportedByWindow();
    if (!recording_.active())
        return;
    // With a recording started at cycle 50, going to 30 starts it afresh with a copy of the same
    // request, while going to 70 keeps the records of 50 to 69.
    if (cycle < recordingStart_)
        record(RecordRequest(recording_.request()));
    else
        recording_.forgetFrom(cycle, recordingStart_);
}

std::optional<history::Reached> PySimulation::runUntil(const history::Until& until) {
    const std::optional<history::Reached> reached = keptHistory().runUntil(until);
    // A new error takes precedence over the result: it is thrown although the cycles have run.
    reportedByWindow();
    return reached;
}

// The window takes what a handler throws and reports it; the call says it.
void PySimulation::reportedByWindow() {
    if (engine_->firstError() != reported_) {
        // Stored before the throw, so the same message is thrown once and later commands carry on.
        reported_ = engine_->firstError();
        throw std::runtime_error(reported_);
    }
}

std::size_t PySimulation::cellCount() const {
    return simulation().network.cellCount();
}

const CellState& PySimulation::stateAt(std::size_t place) {
    return simulation().network.stateAt(place);
}

const CellState* PySimulation::findSideBySide() {
    const std::size_t count = cellCount();
    if (count == 0)
        return nullptr;
    const CellState* first = &stateAt(0);
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    for (std::size_t place = 1; place < count; ++place) {
        // Place k must lie k states below place 0: with 16-byte states and place 0 at 0x1000,
        // place 1 is at 0xFF0 and place 2 at 0xFE0. One cell elsewhere rules out the block view.
        // The addresses are compared as integers because pointer arithmetic is defined only within
        // one array.
        if (reinterpret_cast<std::uintptr_t>(&stateAt(place)) != start - place * sizeof(CellState))
            return nullptr;
    }
    return first;
}

void PySimulation::record(RecordRequest request) {
    recording_.start(simulation(), schedule_, std::move(request));
    // goTo() compares against this cycle to choose between trimming the records and starting
    // again.
    recordingStart_ = simulation().cycle;
}

std::vector<std::uint8_t> PySimulation::picture() const {
    if (!window_)
        throw std::logic_error(
            "this simulation does not draw the window: make it with window=True for its picture");
    const Canvas& canvas = window_->clientArea();
    std::vector<std::uint8_t> bytes =
        batch::encodePng(canvas.data(), canvas.width(), canvas.height());
    if (bytes.empty())
        throw std::runtime_error("the PNG encoder failed");
    return bytes;
}

void PySimulation::writeStateDump(const std::string& path) const {
    zn::writeStateDump(simulation(), path);
}

}  // namespace zn::python
