// The full drawing of the network after a load and the redraw on a paint or a click: synapses
// first, then the cells over their line ends.
#include "view/NetworkView.h"

namespace zn {

namespace {

// Compares grid places, not identity, so two different cells on one place count as the same too.
// Their centres coincide, and a line between them would have no length.
bool samePlace(const TZelle& a, const TZelle& b) {
    return a.row == b.row && a.column == b.column;
}

}  // namespace

void NetworkView::drawSynapses(WeightSource source) {
    canvas().Pen.Color = clBlack;
    for (TZelle* cell = simulation_.network.cells; cell != nullptr; cell = cell->next) {
        // A row of -1 marks a cell without a place, so its outgoing synapses have no starting
        // point; the same test on the target skips the incoming ones.
        if (cell->row == -1)
            continue;
        for (TSynapse* synapse = cell->synapses; synapse != nullptr; synapse = synapse->next) {
            // A synapse to a missing cell has nowhere to go.
            if (synapse->target == nullptr || synapse->target->row == -1)
                continue;
            drawSynapse(*cell, *synapse, source);
        }
    }
}

void NetworkView::drawSynapse(const TZelle& cell, TSynapse& synapse, WeightSource source) {
    Canvas& c = canvas();
    const TZelle& target = *synapse.target;
    const Point s = centre(cell);
    // This case has to leave early: with both ends at one point, the line and the midpoint marker
    // below would land on the cell itself.
    if (samePlace(cell, target)) {
        // The ring above the cell; the cell's disc later covers the part inside it.
        c.Brush.Style = bsClear;
        c.Ellipse(add32(s.x, selfSynapseRing.left), add32(s.y, selfSynapseRing.top),
                  add32(s.x, selfSynapseRing.right), add32(s.y, selfSynapseRing.bottom));
        c.Brush.Style = bsSolid;
        return;
    }
    const Point t = centre(target);
    const Point m = midpoint(s, t);
    c.MoveTo(s.x, s.y);
    // The half next to the sending cell is solid and the half next to the target dotted, which
    // shows the direction. The pen goes back to solid before the marker's outline is drawn.
    c.Pen.Style = psSolid;
    c.LineTo(m.x, m.y);
    c.Pen.Style = psDot;
    c.LineTo(t.x, t.y);
    c.Pen.Style = psSolid;
    // A weight of zero or more gets a marker with a gauge and a negative one the letter "n"; a NaN
    // fails both comparisons and gets neither.
    if (synapse.w >= 0.0) {
        drawCircle(m.x, m.y, markerRadius);
        const bool initial = source == WeightSource::initial;
        const int level = weightLevel(initial ? synapse.w0 : synapse.w, target);
        // With initial weights the gauge is built up from 0 on the fresh disc; with current ones
        // drawGauge handles just the rows between the remembered level and the new one.
        drawGauge(m.x, m.y, level, weightRadius,
                  initial ? 0 : simulation_.network.gaugeLevel(synapse), clRed);
        // drawGauge leaves the pen red or white, and drawSynapses sets black once before its loop,
        // so the next synapse's line relies on this reset.
        c.Pen.Color = clBlack;
        simulation_.network.setGaugeLevel(synapse, level);
    }
    if (synapse.w < 0.0)
        c.TextOut(m.x, m.y, "n");
}

void NetworkView::drawNetwork() {
    drawSynapses(WeightSource::current);
    for (TZelle* cell = simulation_.network.cells; cell != nullptr; cell = cell->next) {
        if (cell->column == -1)
            continue;
        const Point at = centre(*cell);
        drawCircle(at.x, at.y, cellRadius);
        drawName(*cell);
    }
}

void NetworkView::redrawNetwork() {
    window_.setCursor(crHourGlass);
    drawSynapses(WeightSource::initial);
    Canvas& c = canvas();
    for (TZelle* cell = simulation_.network.cells; cell != nullptr; cell = cell->next) {
        if (cell->column == -1)
            continue;
        const Point at = centre(*cell);
        c.Pen.Color = clBlack;
        drawCircle(at.x, at.y, cellRadius);
        c.Pen.Color = clBlack;
        // With r = 5, a cell with 5 cycles left has just fired and is shown full red, 4 down to 1
        // give the hatched mark, and 0 gives the blue gauge with the name.
        if (cell->refractoryLeft() <= 0) {
            drawGauge(at.x, at.y, potentialLevel(*cell), potentialRadius, 0, clBlue);
            drawName(*cell);
        } else if (cell->refractoryLeft() == cell->r) {
            drawGauge(at.x, at.y, firedLevel, potentialRadius, 0, clRed);
        } else {
            drawRefractoryMark(at);
        }
    }
    window_.setCursor(crDefault);
    // Makes the next drawCycleNumber blank the place of the old number before it writes the new
    // one.
    simulation_.counterMoved = true;
    // Comes last so that it covers whatever reaches into the top rows; it also leaves the pen
    // black again after the last gauge.
    drawTopBar();
}

}  // namespace zn
