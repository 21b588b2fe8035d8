// Hooks that write down what the simulation asked of the window side, in order.
#pragma once

#include <string>
#include <vector>

#include "model/Network.h"
#include "sim/SimulationHooks.h"

namespace zn {

// Turns hook calls into strings, so that a test can compare what the simulation asked for, and in
// which order, with a plain list. Exceptions go to a list of their own, so the order between
// events and errors is not kept. cellFired leaves no entry here: an empty events does not mean
// that no cell fired.
class RecordingHooks : public SimulationHooks {
  public:
    void beginInitialisation() override { events.push_back("begin"); }
    void applyViewSettings() override { events.push_back("view settings"); }
    void showTitle(std::string_view title) override {
        events.push_back("title " + std::string(title));
    }
    void drawNetwork() override { events.push_back("network"); }
    void endInitialisation() override { events.push_back("end"); }
    void logStep() override { events.push_back("log"); }
    void drawRefractoryEnd(TZelle& cell) override {
        events.push_back("refractory end " + cell.name());
    }
    void drawCycleView() override { events.push_back("cycle view"); }
    void drawCycleNumber() override { events.push_back("cycle number"); }
    void cycleDone() override { events.push_back("done"); }
    void drawNetError() override { events.push_back("banner"); }
    void reportError(const std::exception& error) override { errors.push_back(error.what()); }

    // Compares whole entries, not prefixes: "refractory end A" does not count "refractory end AB".
    std::size_t count(const std::string& event) const {
        std::size_t n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }

    std::vector<std::string> events;
    std::vector<std::string> errors;
};

}  // namespace zn
