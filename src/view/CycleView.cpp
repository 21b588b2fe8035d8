// The per-cycle updates of the picture: the wipe at the end of refractoriness, each cell's mark
// as far as it changed, and the cycle number at the lower left.
#include <string>

#include "view/NetworkView.h"

namespace zn {

void NetworkView::drawRefractoryMark(Point at) {
    Canvas& c = canvas();
    // The white disc takes the pen as it stands; the hatched disc covers its outline.
    drawCircle(at.x, at.y, potentialRadius);
    c.Brush.Style = bsBDiagonal;
    c.Brush.Color = clLime;
    c.Pen.Color = clLime;
    drawCircle(at.x, at.y, potentialRadius);
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWhite;
    c.Pen.Color = clBlack;
}

void NetworkView::drawRefractoryEnd(TZelle& cell) {
    canvas().Pen.Color = clBlack;
    const Point at = centre(cell);
    drawCircle(at.x, at.y, cellRadius);
    drawName(cell);
    cell.gaugeLevel = 0;
}

void NetworkView::drawCycleView() {
    // Cells without a place are drawn too, at the point their -1 fields map to.
    for (TZelle* cell = simulation_.network.cells; cell != nullptr; cell = cell->next) {
        const Point at = centre(*cell);
        if (cell->refractoryLeft() > 0) {
            if (cell->refractoryLeft() == cell->r) {
                drawGauge(at.x, at.y, firedLevel, potentialRadius, 0, clRed);
            } else {
                drawRefractoryMark(at);
            }
            continue;
        }
        const int level = potentialLevel(*cell);
        drawGauge(at.x, at.y, level, potentialRadius, cell->gaugeLevel, clBlue);
        drawName(*cell);
        cell->gaugeLevel = level;
    }
}

void NetworkView::drawCycleNumber() {
    Canvas& c = canvas();
    const std::string text = std::to_string(simulation_.cycle);
    if (simulation_.counterMoved) {
        // A white box the size of the new text over the number drawn before.
        c.Font.Color = clWhite;
        c.TextOut(cycleNumberLeft, simulation_.counterY, text);
        c.Font.Color = clBlack;
        simulation_.counterMoved = false;
    }
    const std::int32_t y = add32(window_.Height(), -cycleNumberAboveBottom);
    c.TextOut(cycleNumberLeft, y, text);
    simulation_.counterY = y;
}

}  // namespace zn
