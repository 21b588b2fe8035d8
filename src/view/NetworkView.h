// The network view: glyphs on the window's canvas, the full drawing and the redraw of the
// network, the per-cycle updates of the cell marks and the cycle number, and the error banner.
#pragma once

#include <cstdint>

#include "model/Network.h"
#include "platform/Canvas.h"
#include "sim/Simulation.h"
#include "view/ViewGeometry.h"
#include "view/ViewWindow.h"

namespace zn {

// Every operation expects the canvas at rest (black solid pen, white solid brush) and leaves it
// so, except that a gauge leaves the pen in the colour it last drew with.
class NetworkView {
  public:
    NetworkView(ViewWindow& window, Simulation& simulation);

    Point centre(const TZelle& cell) const;

    // Glyphs.
    void drawCircle(std::int32_t x, std::int32_t y, std::int32_t radius);
    // Brings the gauge from oldLevel to level: new rows in colour when rising, rows above the
    // new level in white otherwise. Levels outside the radius' range are clamped into it.
    void drawGauge(std::int32_t x, std::int32_t y, int level, int radius, int oldLevel,
                   TColor colour);
    void drawName(const TZelle& cell);
    void drawTopBar();

    // Whole network.
    void drawNetwork();
    void redrawNetwork();

    // One cycle.
    void drawRefractoryEnd(TZelle& cell);
    void drawCycleView();
    void drawCycleNumber();

    void drawNetError();
    // The canvas font of every drawing, set at each initialisation.
    void setDrawingFont();

  private:
    enum class WeightSource { current, initial };

    Canvas& canvas() { return window_.canvas(); }
    void drawSynapses(WeightSource source);
    void drawSynapse(const TZelle& cell, TSynapse& synapse, WeightSource source);
    // The white disc overlaid with the lime hatched disc of a refractory cell.
    void drawRefractoryMark(Point at);

    ViewWindow& window_;
    Simulation& simulation_;
};

}  // namespace zn
