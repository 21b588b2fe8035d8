// Plugs the network view into the simulation's hooks: the drawing font of the initialisation,
// the top bar of the settings, the full drawing, the three cycle drawings and the error banner.
#pragma once

#include "sim/SimulationHooks.h"
#include "view/NetworkView.h"

namespace zn {

// The simulation is made with its hooks and the view with the simulation, so the view is
// attached afterwards; until then the hooks draw nothing.
class ViewHooks : public SimulationHooks {
  public:
    ViewHooks() = default;
    explicit ViewHooks(NetworkView& view) : view_(&view) {}

    void attach(NetworkView& view) { view_ = &view; }
    NetworkView* view() const { return view_; }

    void beginInitialisation() override;
    void applyViewSettings() override;
    void drawNetwork() override;
    void drawRefractoryEnd(TZelle& cell) override;
    void drawCycleView() override;
    void drawCycleNumber() override;
    void drawNetError() override;

  private:
    NetworkView* view_ = nullptr;
};

}  // namespace zn
