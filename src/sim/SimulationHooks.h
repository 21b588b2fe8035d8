// What the simulation asks of the window side: the log step, the drawings of the cycle and of
// the initialisation, and the report of an input/output failure. The app fills these in; the
// simulation calls them in the order the cycle and the initialisation fix.
#pragma once

#include <exception>
#include <string_view>

namespace zn {

struct TZelle;

class SimulationHooks {
  public:
    virtual ~SimulationHooks() = default;

    // Initialisation: canvas font height 14 and the busy cursor.
    virtual void beginInitialisation() {}
    // The drawing half of applySettings: hide "Logfile öffnen", draw the top bar.
    virtual void applyViewSettings() {}
    virtual void showTitle(std::string_view /*title*/) {}
    virtual void drawNetwork() {}
    // Last step of the initialisation: the default cursor.
    virtual void endInitialisation() {}

    // One cycle.
    virtual void logStep() {}
    // Around the pacing pause of each cycle (the window's timing mode measures it).
    virtual void beginPacingPause() {}
    virtual void endPacingPause() {}
    // A cell that fires in the cell update, right after its firing, in list order.
    virtual void cellFired(TZelle& /*cell*/) {}
    virtual void drawRefractoryEnd(TZelle& /*cell*/) {}
    virtual void drawCycleView() {}
    virtual void drawCycleNumber() {}
    // After each cycle of a run: lets the window show what was drawn and stay alive.
    virtual void cycleDone() {}

    // The banner that the cycle command draws instead of cycling while the network is faulty.
    virtual void drawNetError() {}

    // An input/output failure that must not stop what is running (the protocol file).
    virtual void reportError(const std::exception& /*error*/) {}
};

}  // namespace zn
