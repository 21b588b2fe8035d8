// The glyphs on a canvas: gauge rows and the pen they leave, circles, names and the top bar.
#include <gtest/gtest.h>

#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// Centre of the gauges and circles drawn here: 100 from the left and top edges, so even the
// radius-16 circle with its box from 84 to 116 is never clipped and pixel counts over the whole
// canvas stay exact.
constexpr int cx = 100;
constexpr int cy = 100;

// The rig comes first because the two references are bound to parts of it, and members are
// initialised in declaration order. Each test gets a fresh fixture and so begins on an untouched
// white canvas.
class Glyphs : public ::testing::Test {
  protected:
    ViewRig rig;
    Canvas& canvas = rig.canvas();
    NetworkView& view = rig.view;

    // Whether every row k of a radius-r gauge at (cx, cy) in [0, 2r] is in the colour exactly
    // for filled(k), and nothing outside the gauge's rows changed from white.
    void expectRows(int r, TColor colour, auto filled) {
        // Sums the width 2d of every filled row, to be compared with all non-white pixels of the
        // canvas; a stray pixel beside a chord or outside the disc breaks that equality although
        // the row loop never visits it.
        int painted = 0;
        for (int k = 0; k <= 2 * r; ++k) {
            const int d = chordHalfWidth(r, k);
            const int y = cy + r - k;
            for (int x = cx - d; x < cx + d; ++x) {
                EXPECT_EQ(canvas.Pixels(x, y), filled(k) ? colour : clWhite)
                    << "row " << k << " x " << x;
            }
            if (filled(k))
                painted += 2 * d;
        }
        EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), canvas.height()}, clWhite), painted);
    }
};

// Level n fills rows 0 to n - 1, so level 1 covers row 0 alone, whose chord has half-width 0. The
// pen still takes the gauge's colour.
TEST_F(Glyphs, GaugeFromZeroToOnePaintsNothing) {
    view.drawGauge(cx, cy, 1, 14, 0, clBlue);
    EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), canvas.height()}, clWhite), 0);
    EXPECT_EQ(canvas.Pen.Color, clBlue);
}

TEST_F(Glyphs, GaugeFromZeroToTwoPaintsOneChordOfHalfWidthFive) {
    view.drawGauge(cx, cy, 2, 14, 0, clBlue);
    // Row 1 lies at y = 100 + 14 - 1 = 113. Its half-width is the root of 14 * 14 - 13 * 13 = 27,
    // cut to 5, which gives the ten pixels 95 to 104.
    for (int x = 95; x < 105; ++x)
        EXPECT_EQ(canvas.Pixels(x, 113), clBlue) << x;
    EXPECT_EQ(canvas.Pixels(94, 113), clWhite);
    EXPECT_EQ(canvas.Pixels(105, 113), clWhite);
    EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), canvas.height()}, clWhite), 10);
}

TEST_F(Glyphs, EqualLevelsPaintNothingAndLeaveThePenWhite) {
    canvas.Pen.Style = psDot;
    view.drawGauge(cx, cy, 7, 14, 7, clBlue);
    EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), canvas.height()}, clWhite), 0);
    EXPECT_EQ(canvas.Pen.Color, clWhite);
    EXPECT_EQ(canvas.Pen.Style, psDot);
}

TEST_F(Glyphs, RisingGaugeSetsTheSolidPenInItsColour) {
    // Dotted beforehand, so that a solid pen afterwards can only come from the rising gauge.
    canvas.Pen.Style = psDot;
    view.drawGauge(cx, cy, 13, 14, 0, clRed);
    EXPECT_EQ(canvas.Pen.Color, clRed);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    expectRows(14, clRed, [](int k) { return k < 13; });
}

TEST_F(Glyphs, FallingGaugeWhitensTheRowsAboveTheNewLevel) {
    view.drawGauge(cx, cy, 20, 14, 0, clBlue);
    // The arguments after the centre are the new level, the radius, the level shown before and the
    // colour; a fall paints white whatever colour is passed.
    view.drawGauge(cx, cy, 12, 14, 20, clBlue);
    EXPECT_EQ(canvas.Pen.Color, clWhite);
    expectRows(14, clBlue, [](int k) { return k < 12; });
    // Rows 12 to 19 were blue and are white again: row 12 lies at y + 2, row 19 at y - 5.
    EXPECT_EQ(canvas.Pixels(cx, cy + 2), clWhite);
    EXPECT_EQ(canvas.Pixels(cx, cy - 5), clWhite);
    // Row 11, at y = 100 + 14 - 11 = 103, is the highest one that stays blue.
    EXPECT_EQ(canvas.Pixels(cx, cy + 3), clBlue);
}

TEST_F(Glyphs, FallingGaugeLeavesThePenStyle) {
    view.drawGauge(cx, cy, 20, 14, 0, clBlue);
    // Set only after the first call, since a rising gauge makes the pen solid.
    canvas.Pen.Style = psDot;
    view.drawGauge(cx, cy, 12, 14, 20, clBlue);
    EXPECT_EQ(canvas.Pen.Style, psDot);
}

TEST_F(Glyphs, FullRedDiscAndTopPotentialLevelPaintTheSameRows) {
    view.drawGauge(cx, cy, 28, 14, 0, clRed);
    expectRows(14, clRed, [](int k) { return k < 28; });
    const std::uint64_t full = checksum(canvas);
    // Without this wipe the first disc would still be there, and the checksums would agree even if
    // level 29 painted nothing.
    fill(canvas, clWhite);
    // Level 29 adds only row 28, the top of the disc, where the half-width is 0 again.
    view.drawGauge(cx, cy, 29, 14, 0, clRed);
    EXPECT_EQ(checksum(canvas), full);
}

TEST_F(Glyphs, LevelsOutsideTheRangeAreClamped) {
    // For radius 6 the levels run from 0 to 13, so this acts as a rise from 0 to 13 and fills rows
    // 0 to 12.
    view.drawGauge(cx, cy, 500, 6, -3, clRed);
    expectRows(6, clRed, [](int) { return true; });
    // Works on the disc left by the call above: clamped to a fall from 13 to 0, it whitens every
    // row.
    view.drawGauge(cx, cy, -8, 6, 1000, clRed);
    expectRows(6, clRed, [](int) { return false; });
}

TEST_F(Glyphs, CircleIsAnOutlinedDiscInTheBox) {
    // On yellow, the white inside of the disc can be told from canvas that was never painted.
    fill(canvas, clYellow);
    view.drawCircle(cx, cy, 16);
    // The box runs from (84, 84) to (116, 116), right and bottom bounds excluded.
    EXPECT_EQ(canvas.Pixels(84, cy), clBlack);
    EXPECT_EQ(canvas.Pixels(115, cy), clBlack);
    EXPECT_EQ(canvas.Pixels(cx, 84), clBlack);
    EXPECT_EQ(canvas.Pixels(cx, 115), clBlack);
    EXPECT_EQ(canvas.Pixels(83, cy), clYellow);
    EXPECT_EQ(canvas.Pixels(116, cy), clYellow);
    EXPECT_EQ(canvas.Pixels(cx, 116), clYellow);
    // The corners of this square are about 14 from the centre, inside the radius of 16, so the
    // black outline stays clear of it.
    EXPECT_EQ(countOther(canvas, {90, 90, 110, 110}, clWhite), 0);
    expectResting(canvas);
}

TEST_F(Glyphs, NameSitsInAWhiteBoxCentredOnTheCell) {
    fill(canvas, clYellow);
    // The cell's centre is (5 * 8 + 10, 1 * 18 + 20) = (50, 38); the name starts 4 + 2 * 3 = 10 to
    // the left and 8 above.
    TZelle& cell = rig.cell("abc", 1, 5);
    view.drawName(cell);
    // Three characters at column 5, row 1 start at (40, 30).
    const int w = canvas.TextWidth("abc");
    ASSERT_GT(w, 0);
    const Rect box{40, 30, 40 + w, 44};
    EXPECT_EQ(countColour(canvas, box, clYellow), 0);
    EXPECT_GT(countColour(canvas, box, clBlack), 0);
    // With no yellow left inside the box, a count equal to its area proves that nothing outside it
    // was painted.
    EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), canvas.height()}, clYellow),
              box.width() * box.height());
    expectResting(canvas);
}

TEST_F(Glyphs, TopBarReachesPastTheClientArea) {
    view.drawTopBar();
    // 19 lime rows across the whole client width, nothing below them.
    EXPECT_EQ(countOther(canvas, {0, 0, canvas.width(), 19}, clLime), 0);
    EXPECT_EQ(countOther(canvas, {0, 19, canvas.width(), canvas.height()}, clWhite), 0);
    expectResting(canvas);
}

TEST(NetErrorBanner, FiveLinesAtTheirPlacesInTheCurrentFont) {
    const std::string stars(68, '*');
    const struct {
        int y;
        std::string text;
    } lines[] = {{300, stars},
                 {320, "Netzfehler:"},
                 {340, "Simulation abgebrochen,"},
                 {360, "Details siehe Protokolldatei"},
                 {380, stars}};
    // A second window of the same size holds the reference text. Both need more than the usual 300
    // rows, as the last line reaches down to y = 394.
    TestWindow tall(900, 420);
    Canvas& c = tall.canvas();
    ViewRig bannerRig(900, 420);
    bannerRig.view.drawNetError();
    Canvas& drawn = bannerRig.canvas();
    int inBoxes = 0;
    for (const auto& line : lines) {
        const Rect box{300, line.y, 300 + drawn.TextWidth(line.text), line.y + 14};
        EXPECT_GT(countColour(drawn, box, clBlack), 0) << line.text;
        // The lines are 20 apart and the boxes 14 high, so no pixel is counted twice and the sum
        // can be compared with the whole canvas below.
        inBoxes += countOther(drawn, box, clWhite);
        // The same text written by hand at that place gives the same pixels.
        c.TextOut(300, line.y, line.text);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_EQ(drawn.Pixels(x, y), c.Pixels(x, y)) << line.text << " " << x;
    }
    EXPECT_EQ(countOther(drawn, {0, 0, drawn.width(), drawn.height()}, clWhite), inBoxes);
    expectResting(drawn);
}

}  // namespace
}  // namespace zn::test
