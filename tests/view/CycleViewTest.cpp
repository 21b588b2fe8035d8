// The per-cycle drawings: a cell's mark through firing, refractoriness and its end, the gauge
// following the potential, cells without a place, and the cycle number with its wipe.
#include <gtest/gtest.h>

#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// One cell "X" at row 5, column 10, centre (90, 110), threshold 50 and refractory period 4.
class CycleView : public ::testing::Test {
  protected:
    CycleView() : cell(rig.cell("X", 5, 10)) {}

    ViewRig rig;
    Canvas& canvas = rig.canvas();
    NetworkView& view = rig.view;
    TZelle& cell;

    static constexpr Rect disc14{76, 96, 104, 124};
    static constexpr Rect inner{80, 100, 100, 120};
};

TEST_F(CycleView, JustFiredShowsTheFullRedDiscWithoutName) {
    cell.refractoryLeft() = 4;
    cell.gaugeLevel = 7;
    view.drawCycleView();
    EXPECT_EQ(countOther(canvas, {84, 100, 96, 120}, clRed), 0);
    EXPECT_EQ(canvas.Pixels(90, 97), clRed);    // row 27
    EXPECT_EQ(canvas.Pixels(90, 96), clWhite);  // row 28 has half-width 0
    EXPECT_EQ(cell.gaugeLevel, 7);
    EXPECT_EQ(canvas.Pen.Color, clRed);
}

TEST_F(CycleView, RefractoryShowsTheLimeHatchedDiscOverWhite) {
    cell.refractoryLeft() = 4;
    view.drawCycleView();
    cell.refractoryLeft() = 3;
    cell.gaugeLevel = 9;
    view.drawCycleView();
    // Only the ends of the red disc's lowest chords may reach past the white disc's outline.
    EXPECT_EQ(countColour(canvas, {76, 99, 104, 121}, clRed), 0);
    EXPECT_EQ(canvas.Pixels(76, 110), clLime);
    EXPECT_EQ(canvas.Pixels(90, 96), clLime);
    EXPECT_GT(countColour(canvas, inner, clLime), 20);
    EXPECT_GT(countColour(canvas, inner, clWhite), 100);
    EXPECT_EQ(countColour(canvas, inner, clLime) + countColour(canvas, inner, clWhite),
              inner.width() * inner.height());
    EXPECT_EQ(cell.gaugeLevel, 9);
    expectResting(canvas);
}

TEST_F(CycleView, HatchingRunsAlongBackwardDiagonals) {
    cell.refractoryLeft() = 2;
    view.drawCycleView();
    // Along a "/" line every pixel has the same colour inside the disc.
    int limeRuns = 0;
    for (int x = 84; x < 96; ++x) {
        const TColor first = canvas.Pixels(x, 110);
        for (int step = 1; step < 5; ++step)
            EXPECT_EQ(canvas.Pixels(x + step, 110 - step), first);
        if (first == clLime)
            ++limeRuns;
    }
    EXPECT_GT(limeRuns, 0);
}

TEST_F(CycleView, EndOfRefractorinessWipesTheMarkAndTheGaugeGrowsAgain) {
    cell.refractoryLeft() = 2;
    view.drawCycleView();
    cell.refractoryLeft() = 0;
    cell.potential() = 25.0;  // level 15
    cell.gaugeLevel = 12;
    canvas.Pen.Color = clBlue;
    view.drawRefractoryEnd(cell);
    EXPECT_EQ(cell.gaugeLevel, 0);
    EXPECT_EQ(countColour(canvas, {74, 94, 106, 126}, clLime), 0);
    EXPECT_EQ(canvas.Pixels(74, 110), clBlack);  // the radius-16 outline in black
    EXPECT_GT(countColour(canvas, {84, 102, 84 + canvas.TextWidth("X"), 116}, clBlack), 0);
    expectResting(canvas);

    view.drawCycleView();
    EXPECT_EQ(cell.gaugeLevel, 15);
    EXPECT_EQ(canvas.Pixels(80, 118), clBlue);   // row 6
    EXPECT_EQ(canvas.Pixels(77, 110), clBlue);   // row 14
    EXPECT_EQ(canvas.Pixels(77, 109), clWhite);  // row 15
    EXPECT_EQ(canvas.Pen.Color, clBlue);
}

TEST_F(CycleView, GaugeFollowsThePotentialAndTheNameIsWrittenOverIt) {
    const Rect nameBox{84, 102, 84 + canvas.TextWidth("X"), 116};
    cell.potential() = 25.0;
    view.drawCycleView();
    EXPECT_EQ(cell.gaugeLevel, 15);
    EXPECT_EQ(countColour(canvas, nameBox, clBlue), 0);
    EXPECT_GT(countColour(canvas, nameBox, clBlack), 0);

    // Falling to level 6: rows 6 to 14 go white.
    cell.potential() = 10.0;
    view.drawCycleView();
    EXPECT_EQ(cell.gaugeLevel, 6);
    EXPECT_EQ(canvas.Pixels(80, 119), clBlue);   // row 5
    EXPECT_EQ(canvas.Pixels(80, 118), clWhite);  // row 6
    EXPECT_EQ(canvas.Pixels(77, 110), clWhite);  // row 14
    EXPECT_EQ(canvas.Pen.Color, clWhite);

    // An unchanged potential paints no gauge row but writes the name again.
    canvas.fillRect(nameBox, clYellow);
    canvas.fillRect({70, 121, 110, 122}, clYellow);  // row 3
    view.drawCycleView();
    EXPECT_EQ(countColour(canvas, nameBox, clYellow), 0);
    EXPECT_EQ(countOther(canvas, {70, 121, 110, 122}, clYellow), 0);
    EXPECT_EQ(canvas.Pen.Color, clWhite);
}

TEST_F(CycleView, CellsWithoutPlaceAreDrawnAroundTheCorner) {
    TZelle& lost = rig.cell("AA", -1, -1);
    lost.potential() = 25.0;
    view.drawCycleView();
    EXPECT_EQ(canvas.Pixels(0, 15), clBlue);  // row 1: x = -3 to 6
    EXPECT_EQ(canvas.Pixels(6, 15), clBlue);
    EXPECT_EQ(canvas.Pixels(7, 15), clWhite);
    EXPECT_EQ(canvas.Pixels(12, 10), clBlue);  // row 6: x = -9 to 12
    EXPECT_EQ(lost.gaugeLevel, 15);
    lost.refractoryLeft() = 0;
    view.drawRefractoryEnd(lost);
    EXPECT_EQ(canvas.Pixels(2, 17), clBlack);  // bottom of the circle round (2, 2)
}

TEST_F(CycleView, CycleNumberAtTheLowerLeftOfTheOuterHeight) {
    rig.simulation.cycle = 0;
    view.drawCycleNumber();
    // Outer height 339, so the number sits at y = 259.
    const Rect box{1, 259, 1 + canvas.TextWidth("0"), 273};
    EXPECT_GT(countColour(canvas, box, clBlack), 0);
    EXPECT_EQ(countOther(canvas, {0, 0, 400, 300}, clWhite), countOther(canvas, box, clWhite));
    EXPECT_EQ(rig.simulation.counterY, 259);
    EXPECT_EQ(rig.simulation.cycle, 0);
    expectResting(canvas);
}

TEST_F(CycleView, NegativeCycleNumbersKeepTheirSign) {
    rig.simulation.cycle = -2147483647 - 1;
    view.drawCycleNumber();
    const Rect box{1, 259, 1 + canvas.TextWidth("-2147483648"), 273};
    EXPECT_EQ(countOther(canvas, {0, 0, 400, 300}, clWhite), countOther(canvas, box, clWhite));
    EXPECT_GT(countColour(canvas, {box.right - 4, 259, box.right, 273}, clBlack), 0);
}

TEST_F(CycleView, AfterARedrawTheOldNumberIsWipedAtItsPlace) {
    rig.simulation.cycle = 99;
    view.drawCycleNumber();
    // The window shrinks by 20 rows; the paint after it redraws.
    canvas.resize(400, 280);
    view.redrawNetwork();
    rig.simulation.cycle = 100;
    view.drawCycleNumber();
    EXPECT_FALSE(rig.simulation.counterMoved);
    EXPECT_EQ(rig.simulation.counterY, 239);
    // A white box of the new text's width at the old place, the new text 20 rows higher.
    EXPECT_EQ(countOther(canvas, {1, 259, 1 + canvas.TextWidth("100"), 273}, clWhite), 0);
    const Rect now{1, 239, 1 + canvas.TextWidth("100"), 253};
    EXPECT_GT(countColour(canvas, now, clBlack), 0);
    EXPECT_EQ(countOther(canvas, {0, 19, 400, 280}, clWhite),
              countOther(canvas, now, clWhite) + countOther(canvas, {74, 94, 106, 126}, clWhite));
    expectResting(canvas);
}

TEST_F(CycleView, WithoutARedrawNothingIsWiped) {
    canvas.fillRect({1, 0, 60, 14}, clYellow);
    rig.simulation.cycle = 5;
    view.drawCycleNumber();
    EXPECT_EQ(countOther(canvas, {1, 0, 60, 14}, clYellow), 0);
}

TEST_F(CycleView, RedrawBeforeTheFirstCycleWipesABoxInTheTopBar) {
    view.redrawNetwork();
    rig.simulation.cycle = 0;
    view.drawCycleNumber();
    const int w = canvas.TextWidth("0");
    EXPECT_EQ(countOther(canvas, {1, 0, 1 + w, 14}, clWhite), 0);
    EXPECT_EQ(canvas.Pixels(0, 5), clLime);
    EXPECT_EQ(canvas.Pixels(1 + w, 5), clLime);
    EXPECT_EQ(canvas.Pixels(1, 14), clLime);
}

}  // namespace
}  // namespace zn::test
