// The simulation's run control: the settings, the initialisation sequence, the cycle with its
// phases in their fixed order, the cycle command and the pacing pause.
#include "sim/Simulation.h"

#include <cmath>
#include <memory>
#include <optional>

#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"
#include "model/Wrapping.h"
#include "platform/Interrupt.h"
#include "platform/OutputFile.h"
#include "sim/ParallelCycle.h"

namespace zn {

namespace {

constexpr std::int32_t pauseStepsPerSpeed = 2000;

// The protocol file of one load: created when the first missing target is met. A failure to
// write it is reported once and the load goes on without it.
class Protocol {
  public:
    explicit Protocol(SimulationHooks& hooks) : hooks_(hooks) {}

    void reportMissingTarget(const std::string& line) {
        if (failed_)
            return;
        try {
            if (!file_)
                file_.emplace(Simulation::protocolFileName, OutputFile::Mode::Truncate,
                              OutputFile::Naming::fixed);
            file_->write(">");
            file_->write(line);
            file_->write("\r\n****Zelle fehlt****\r\n");
        } catch (const std::exception& error) {
            fail(error);
        }
    }

    void close() {
        if (failed_ || !file_)
            return;
        try {
            file_->close();
        } catch (const std::exception& error) {
            fail(error);
        }
    }

  private:
    void fail(const std::exception& error) {
        failed_ = true;
        hooks_.reportError(error);
    }

    SimulationHooks& hooks_;
    std::optional<OutputFile> file_;
    bool failed_ = false;
};

}  // namespace

Simulation::Simulation(SimulationHooks& hooks) : Simulation(hooks, networkText(), scheduleText()) {}

Simulation::Simulation(SimulationHooks& hooks, Text description, Text schedule)
    : hooks_(&hooks), description_(std::move(description)), scheduleText_(std::move(schedule)) {}

Simulation::~Simulation() = default;

void Simulation::setThreads(std::size_t threads) {
    if (threads <= 1) {
        parallel_.reset();
    } else if (!parallel_ || parallel_->threads() != threads) {
        parallel_.reset();
        parallel_ = std::make_unique<ParallelCycle>(threads);
    }
}

std::size_t Simulation::threads() const {
    return parallel_ ? parallel_->threads() : 1;
}

bool Simulation::runsInParallel() const {
    return parallel_ && parallel_->threads() > 1 && network.cellCount() >= parallelFromCells;
}

void Simulation::initialise() {
    hooks_->beginInitialisation();
    applySettings();
    hooks_->showTitle(settings.title);
    loadNetwork();
    cycle = 0;
    hooks_->drawNetwork();
    startSchedule();
    initialised = true;
    hooks_->endInitialisation();
}

void Simulation::applySettings() {
    settings.title = title;
    settings.logActive = false;
    settings.speed = 50;
    settings.transmitPercent = 100;
    hooks_->applyViewSettings();
}

void Simulation::loadNetwork() {
    Protocol protocol(*hooks_);
    LoadOptions options;
    options.rowOffset = settings.rowOffset;
    options.columnOffset = settings.columnOffset;
    options.reportMissingTarget = [&protocol](const std::string& line) {
        protocol.reportMissingTarget(line);
    };
    // A signal that ends the program ends a long load too.
    options.checkpoint = throwIfInterrupted;
    if (zn::loadNetwork(network, description_, options))
        netError = true;
    protocol.close();
    markFixedCells(network);
    // The flat orders are built with the network, not in its first cycle.
    network.countPlaces();
}

void Simulation::zyklus() {
    if (netError) {
        hooks_->drawNetError();
        return;
    }
    do {
        runCycle();
    } while (!stopFlag);
}

void Simulation::singleCycle() {
    stopFlag = true;
    zyklus();
}

bool Simulation::runUntilStop() {
    if (scheduleDone)
        return false;
    stopFlag = false;
    zyklus();
    return true;
}

void Simulation::runCycle() {
    hooks_->logStep();
    updateCells();
    scheduleStep();
    transmitSpikes();
    hooks_->drawCycleView();
    hooks_->drawCycleNumber();
    cycle = wrappingAdd(cycle, 1);
    hooks_->cycleDone();
}

void Simulation::pacingPause() {
    const std::int32_t n = wrappingMul(settings.speed, pauseStepsPerSpeed);
    if (n < 0)
        return;
    hooks_->beginPacingPause();
    // The sum is stored where the build cannot drop it, so the arctangents are computed.
    double sum = 0.0;
    for (std::int64_t k = 0; k <= n; ++k)
        sum += std::atan(static_cast<double>(k));
    volatile double sink = sum;
    static_cast<void>(sink);
    hooks_->endPacingPause();
}

}  // namespace zn
