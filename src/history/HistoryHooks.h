// The hooks a history puts in the simulation's place: each call goes on to the front end's
// hooks, and those of a cycle tell the history first. A replay keeps the drawings and leaves out
// the rest (log step, firings, the window's showing of each cycle); a silent one all of them.
#pragma once

#include "history/History.h"

namespace zn::history {

class History::Hooks : public SimulationHooks {
  public:
    Hooks(History& history, SimulationHooks& front) : history_(history), front_(front) {}

    void beginInitialisation() override { front_.beginInitialisation(); }
    void applyViewSettings() override { front_.applyViewSettings(); }
    void showTitle(std::string_view title) override { front_.showTitle(title); }
    void drawNetwork() override { front_.drawNetwork(); }
    void endInitialisation() override {
        history_.restartPending_ = true;
        front_.endInitialisation();
    }

    void logStep() override {
        history_.cycleStarting();
        if (live())
            front_.logStep();
    }
    void cellFired(TZelle& cell) override {
        history_.cellFired(cell);
        if (live())
            front_.cellFired(cell);
    }
    void beginPacingPause() override {
        if (live())
            front_.beginPacingPause();
    }
    void endPacingPause() override {
        if (live())
            front_.endPacingPause();
    }
    void drawRefractoryEnd(TZelle& cell) override {
        if (drawing())
            front_.drawRefractoryEnd(cell);
    }
    void drawCycleView() override {
        if (drawing())
            front_.drawCycleView();
    }
    void drawCycleNumber() override {
        if (drawing())
            front_.drawCycleNumber();
    }
    void cycleDone() override {
        history_.cycleEnded();
        if (live())
            front_.cycleDone();
    }
    void drawNetError() override {
        if (drawing())
            front_.drawNetError();
    }
    void reportError(const std::exception& error) override { front_.reportError(error); }

  private:
    bool live() const { return history_.mode_ == Mode::live; }
    bool drawing() const { return history_.mode_ != Mode::silent; }

    History& history_;
    SimulationHooks& front_;
};

}  // namespace zn::history
