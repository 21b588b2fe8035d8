// The full drawing and the redraw: synapse lines, markers, rings and letters, the cell pass with
// its skipped cells and display states, the cursor, the cycle-number mark and the resting canvas.
#include <gtest/gtest.h>

#include <vector>

#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// The built-in network, loaded and drawn once as the initialisation draws it.
class BuiltinDrawing : public ::testing::Test {
  protected:
    BuiltinDrawing() {
        rig.simulation.loadNetwork();
        rig.view.drawNetwork();
    }
    TSynapse& synapseTo(std::string_view from, std::string_view to) {
        TZelle* cell = rig.simulation.network.findCell(from);
        for (TSynapse* s = cell->synapses; s != nullptr; s = s->next)
            if (s->target != nullptr && s->target->name() == to)
                return *s;
        ADD_FAILURE() << from << " -> " << to;
        return *cell->synapses;
    }

    ViewRig rig{1280, 1024};
    Canvas& canvas = rig.canvas();
};

TEST_F(BuiltinDrawing, SynapseGkoToPnp) {
    // Solid from gko's disc (which ends at x = 65) to the marker (which begins at x = 91).
    EXPECT_EQ(countOther(canvas, {66, 38, 91, 39}, clBlack), 0);
    // Dotted from the marker (ends at x = 104) to pnp's disc (begins at x = 130).
    const Rect dotted{105, 38, 130, 39};
    EXPECT_GT(countColour(canvas, dotted, clBlack), 6);
    EXPECT_GT(countColour(canvas, dotted, clWhite), 6);
    EXPECT_EQ(countColour(canvas, dotted, clBlack) + countColour(canvas, dotted, clWhite), 25);
    // Marker circle of radius 7: the box (91, 31) to (105, 45).
    EXPECT_EQ(canvas.Pixels(91, 38), clBlack);
    EXPECT_EQ(canvas.Pixels(104, 38), clBlack);
    EXPECT_EQ(canvas.Pixels(90, 37), clWhite);
    // Red gauge of level 11 around (98, 38) with radius 6: rows 0 to 10, y = 44 down to 34.
    EXPECT_EQ(canvas.Pixels(98, 34), clRed);
    EXPECT_EQ(canvas.Pixels(94, 34), clRed);  // row 10 has half-width 4
    EXPECT_EQ(canvas.Pixels(93, 34), clWhite);
    EXPECT_EQ(canvas.Pixels(98, 33), clWhite);  // row 11 stays empty
    EXPECT_EQ(canvas.Pixels(92, 38), clRed);    // the diameter, row 6
    EXPECT_EQ(rig.simulation.network.gaugeLevel(synapseTo("gko", "pnp")), 11);
}

TEST_F(BuiltinDrawing, SelfConnectionRingOfSnp) {
    // The ring Ellipse (160, 34, 190, 64): its top row is 34, above snp's disc (rows 40 to 71);
    // pnp's outline passes x = 160 just above it.
    EXPECT_GT(countColour(canvas, {166, 34, 184, 35}, clBlack), 0);
    EXPECT_EQ(countOther(canvas, {163, 33, 200, 34}, clWhite), 0);
    // Its right edge at x = 189 lies outside the disc (columns 154 to 185).
    EXPECT_GT(countColour(canvas, {189, 44, 190, 54}, clBlack), 0);
    EXPECT_EQ(countOther(canvas, {190, 40, 191, 55}, clWhite), 0);
    EXPECT_EQ(rig.simulation.network.gaugeLevel(synapseTo("snp", "snp")), 0);
}

TEST_F(BuiltinDrawing, InhibitorySynapseNnpToSnpShowsTheLetterN) {
    const Rect box{182, 74, 182 + canvas.TextWidth("n"), 88};
    EXPECT_GT(countColour(canvas, box, clBlack), 0);
    EXPECT_EQ(countColour(canvas, box, clBlack) + countColour(canvas, box, clWhite),
              box.width() * box.height());
    // The solid half of the line from (194, 92) runs under the letter's white cell.
    EXPECT_EQ(canvas.Pixels(182, 74), clWhite);
    EXPECT_EQ(canvas.Pixels(183, 76), clWhite);
    EXPECT_EQ(canvas.Pixels(184, 77), clWhite);
    EXPECT_EQ(rig.simulation.network.gaugeLevel(synapseTo("nnp", "snp")), 0);
}

TEST_F(BuiltinDrawing, CellsWithoutPositionAreNotDrawn) {
    // AA, sA, nA and iA map to (2, 2); nothing else comes near that corner.
    EXPECT_EQ(countOther(canvas, {0, 0, 10, 22}, clWhite), 0);
    rig.view.redrawNetwork();
    EXPECT_EQ(countOther(canvas, {0, 19, 10, 22}, clWhite), 0);
}

TEST_F(BuiltinDrawing, EveryCellHasItsOutlineAndName) {
    for (TZelle* cell = rig.simulation.network.cells; cell != nullptr; cell = cell->next) {
        if (cell->column == -1)
            continue;
        const Point at = rig.view.centre(*cell);
        EXPECT_EQ(canvas.Pixels(at.x - 16, at.y), clBlack) << cell->name();
        const Point name = namePosition(*cell, 20);
        const Rect box{name.x, name.y, name.x + canvas.TextWidth(cell->name()), name.y + 14};
        EXPECT_GT(countColour(canvas, box, clBlack), 0) << cell->name();
    }
    expectResting(canvas);
}

TEST_F(BuiltinDrawing, RedrawAfterLoadingPaintsTheSamePictureWithTheTopBar) {
    rig.view.drawTopBar();
    const std::uint64_t drawn = checksum(canvas);
    rig.window.cursors.clear();
    rig.view.redrawNetwork();
    EXPECT_EQ(checksum(canvas), drawn);
    EXPECT_EQ(rig.window.cursors, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_TRUE(rig.simulation.counterMoved);
    expectResting(canvas);
}

TEST(RedrawNetwork, ChangesNoSimulatedQuantity) {
    ViewRig rig(1280, 1024);
    rig.simulation.initialise();
    rig.simulation.settings.speed = -1;
    for (int i = 0; i < 40; ++i)
        rig.simulation.singleCycle();

    struct CellState {
        double potential, v;
        std::int32_t refractoryLeft, gaugeLevel;
        bool operator==(const CellState&) const = default;
    };
    struct SynapseState {
        double w;
        std::int32_t countdown;
        bool operator==(const SynapseState&) const = default;
    };
    auto snapshot = [&rig](std::vector<CellState>& cells, std::vector<SynapseState>& synapses) {
        for (TZelle* c = rig.simulation.network.cells; c != nullptr; c = c->next) {
            cells.push_back({c->potential(), c->v, c->refractoryLeft(), c->gaugeLevel});
            for (TSynapse* s = c->synapses; s != nullptr; s = s->next)
                synapses.push_back({s->w, rig.simulation.network.countdown(*s)});
        }
    };
    std::vector<CellState> cellsBefore, cellsAfter;
    std::vector<SynapseState> synapsesBefore, synapsesAfter;
    snapshot(cellsBefore, synapsesBefore);
    const std::int32_t cycle = rig.simulation.cycle;
    const std::int32_t counterY = rig.simulation.counterY;
    const bool stop = rig.simulation.stopFlag;
    const bool done = rig.simulation.scheduleDone;

    rig.view.redrawNetwork();

    snapshot(cellsAfter, synapsesAfter);
    EXPECT_EQ(cellsAfter, cellsBefore);
    EXPECT_EQ(synapsesAfter, synapsesBefore);
    EXPECT_EQ(rig.simulation.cycle, cycle);
    EXPECT_EQ(rig.simulation.counterY, counterY);
    EXPECT_EQ(rig.simulation.stopFlag, stop);
    EXPECT_EQ(rig.simulation.scheduleDone, done);
    EXPECT_TRUE(rig.simulation.counterMoved);
}

// Small hand-made networks on a 400 x 300 client area, on a yellow ground to see what is painted.
class SmallDrawing : public ::testing::Test {
  protected:
    SmallDrawing() { fill(canvas, clYellow); }
    ViewRig rig;
    Canvas& canvas = rig.canvas();
};

TEST_F(SmallDrawing, SelfConnectionIsARingWithAClearBrushAndKeepsItsLevel) {
    TZelle& a = rig.cell("snp", 2, 20);
    TSynapse& self = rig.synapse(a, &a, 12.0);
    rig.simulation.network.setGaugeLevel(self, 5);
    rig.view.drawNetwork();
    EXPECT_GT(countColour(canvas, {166, 34, 184, 35}, clBlack), 0);
    // Inside the ring and above the cell's disc, the ground shows through.
    EXPECT_EQ(countOther(canvas, {170, 36, 180, 39}, clYellow), 0);
    EXPECT_EQ(rig.simulation.network.gaugeLevel(self), 5);
    expectResting(canvas);
}

TEST_F(SmallDrawing, TwoCellsAtOnePlaceAreJoinedLikeASelfConnection) {
    TZelle& a = rig.cell("a", 2, 20);
    TZelle& b = rig.cell("b", 2, 20);
    rig.synapse(a, &b, 12.0);
    rig.view.drawNetwork();
    EXPECT_GT(countColour(canvas, {166, 34, 184, 35}, clBlack), 0);
    EXPECT_EQ(countColour(canvas, {0, 0, 400, 300}, clRed), 0);
}

TEST_F(SmallDrawing, SynapseOfWeightZeroIsAnEmptyMarker) {
    TZelle& a = rig.cell("a", 5, 5);   // (50, 110)
    TZelle& b = rig.cell("b", 5, 25);  // (210, 110)
    rig.synapse(a, &b, 0.0);
    rig.view.drawNetwork();
    // Marker at (130, 110): box (123, 103) to (137, 117), white inside.
    EXPECT_EQ(canvas.Pixels(123, 110), clBlack);
    EXPECT_EQ(countOther(canvas, {126, 106, 134, 114}, clWhite), 0);
}

TEST_F(SmallDrawing, DrawingStartsTheWeightGaugeFromItsStoredLevelRedrawFromZero) {
    TZelle& a = rig.cell("a", 5, 5);
    TZelle& b = rig.cell("b", 5, 25);
    TSynapse& s = rig.synapse(a, &b, 49.0);
    s.w0 = 12.0;
    // Stored level 13 and weight 49: the gauge falls to 11 and paints its rows white.
    rig.simulation.network.setGaugeLevel(s, 13);
    rig.view.drawNetwork();
    EXPECT_EQ(countColour(canvas, {123, 103, 137, 117}, clRed), 0);
    EXPECT_EQ(rig.simulation.network.gaugeLevel(s), 11);
    // The redraw takes the initial weight 12: level 2, painted from 0, so row 1 only.
    rig.view.redrawNetwork();
    EXPECT_EQ(rig.simulation.network.gaugeLevel(s), 2);
    EXPECT_EQ(countColour(canvas, {123, 103, 137, 117}, clRed), 6);
    EXPECT_EQ(countColour(canvas, {127, 115, 133, 116}, clRed), 6);
}

TEST_F(SmallDrawing, RedrawAlwaysFollowsTheCurrentWeightsSign) {
    TZelle& a = rig.cell("a", 5, 5);
    TZelle& b = rig.cell("b", 5, 25);
    TSynapse& s = rig.synapse(a, &b, -5.0);
    s.w0 = 30.0;
    rig.view.redrawNetwork();
    EXPECT_EQ(countColour(canvas, {123, 103, 137, 117}, clRed), 0);
    const Rect letter{130, 110, 130 + canvas.TextWidth("n"), 124};
    EXPECT_GT(countColour(canvas, letter, clBlack), 0);
    EXPECT_EQ(countColour(canvas, letter, clYellow), 0);
}

TEST_F(SmallDrawing, CellsWithOnlyARowOrOnlyAColumn) {
    TZelle& rowOnly = rig.cell("r", 3, -1);      // (2, 74): lines, no circle
    TZelle& columnOnly = rig.cell("c", -1, 10);  // (90, 2): circle, no lines
    TZelle& b = rig.cell("b", 3, 10);            // (90, 74)
    rig.synapse(rowOnly, &b, 12.0);
    rig.synapse(columnOnly, &b, 12.0);
    rig.synapse(b, &columnOnly, 12.0);
    rig.view.drawNetwork();
    EXPECT_EQ(countOther(canvas, {10, 74, 30, 75}, clBlack), 0);  // solid half from x = 2
    EXPECT_EQ(countColour(canvas, {0, 50, 10, 70}, clBlack), 0);  // no circle round (2, 74)
    EXPECT_EQ(canvas.Pixels(90, 17), clBlack);  // bottom of the circle round (90, 2)
    EXPECT_EQ(countOther(canvas, {85, 20, 95, 56}, clYellow), 0);  // no line down from it
    // The redraw skips by the same fields; its top bar then covers the circle round (90, 2).
    fill(canvas, clYellow);
    rig.view.redrawNetwork();
    EXPECT_EQ(countOther(canvas, {10, 74, 30, 75}, clBlack), 0);
    EXPECT_EQ(countColour(canvas, {0, 50, 10, 70}, clBlack), 0);
    EXPECT_EQ(countOther(canvas, {85, 20, 95, 56}, clYellow), 0);
}

TEST_F(SmallDrawing, SynapseWithoutTargetIsSkipped) {
    TZelle& a = rig.cell("a", 5, 5);
    TSynapse& lost = rig.synapse(a, nullptr, 12.0);
    rig.simulation.network.setGaugeLevel(lost, 3);
    rig.view.drawNetwork();
    rig.view.redrawNetwork();
    EXPECT_EQ(rig.simulation.network.gaugeLevel(lost), 3);
    // Only the cell's disc and the top bar are painted.
    EXPECT_EQ(countOther(canvas, {0, 19, 400, 300}, clYellow),
              countOther(canvas, {34, 94, 66, 126}, clYellow));
}

TEST_F(SmallDrawing, RedrawShowsTheThreeDisplayStates) {
    TZelle& resting = rig.cell("rest", 5, 5);  // (50, 110)
    resting.potential() = 25.0;                // level 15
    TZelle& fired = rig.cell("fire", 5, 15);   // (130, 110)
    fired.refractoryLeft() = 4;
    TZelle& refractory = rig.cell("refr", 5, 25);  // (210, 110)
    refractory.refractoryLeft() = 2;
    rig.view.redrawNetwork();

    // Resting: blue rows 0 to 14, the name in its white box.
    EXPECT_EQ(canvas.Pixels(45, 123), clBlue);  // row 1 has half-width 5
    EXPECT_EQ(canvas.Pixels(44, 123), clWhite);
    EXPECT_EQ(canvas.Pixels(40, 118), clBlue);   // row 6
    EXPECT_EQ(canvas.Pixels(37, 110), clBlue);   // row 14, the diameter
    EXPECT_EQ(canvas.Pixels(37, 109), clWhite);  // row 15 is above the level
    EXPECT_GT(countColour(canvas, {38, 102, 62, 116}, clBlack), 0);
    EXPECT_EQ(resting.gaugeLevel, 0);
    // Fired: the full red disc, no name.
    EXPECT_EQ(countColour(canvas, {124, 100, 136, 120}, clRed), 12 * 20);
    // Refractory: lime outline and hatching over white, no name.
    EXPECT_EQ(canvas.Pixels(196, 110), clLime);
    const Rect inner{202, 102, 218, 118};
    EXPECT_GT(countColour(canvas, inner, clLime), 0);
    EXPECT_GT(countColour(canvas, inner, clWhite), 0);
    EXPECT_EQ(countColour(canvas, inner, clLime) + countColour(canvas, inner, clWhite),
              inner.width() * inner.height());
    // The cell outlines stay black.
    for (int x : {34, 114, 194})
        EXPECT_EQ(canvas.Pixels(x, 110), clBlack) << x;
    EXPECT_EQ(countOther(canvas, {0, 0, 400, 19}, clLime), 0);
    expectResting(canvas);
}

}  // namespace
}  // namespace zn::test
