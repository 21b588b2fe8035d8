// Canvas drawing read back pixel by pixel: box bounds, lines and dots, brushes, text cells,
// clipping to controls and paint regions, the changed box and resizing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Events.h"
#include "platform/Fonts.h"

namespace zn {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Gives each test a white canvas of 200 by 120 pixels. The fonts are made once for the whole suite
// and shared, and must outlive the canvases, which are built on a reference to them.
class CanvasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts_ = std::make_unique<Fonts>(); }
    static void TearDownTestSuite() { fonts_.reset(); }

    void SetUp() override {
        canvas_ = std::make_unique<Canvas>(*fonts_, 200, 120);
        // A new canvas counts as changed all over. Taking that box away here lets the tests see
        // just the boxes of their own drawings.
        canvas_->takeChanged();
    }

    Canvas& c() { return *canvas_; }

    // Paints a red background so that untouched pixels can be told from white ones.
    void redBackground() { c().fillRect({0, 0, c().width(), c().height()}, clRed); }

    // Every pixel in the area that is not background lies inside the box.
    void expectOnlyInside(const Rect& box, TColor background) {
        // With an empty box no pixel is skipped, so the whole canvas must show the background.
        for (int y = 0; y < c().height(); ++y) {
            for (int x = 0; x < c().width(); ++x) {
                if (!box.contains(x, y)) {
                    // An ASSERT leaves just this helper at the first wrong pixel, not the test
                    // that called it. The test goes on with its remaining checks.
                    ASSERT_EQ(c().Pixels(x, y), background) << x << "," << y;
                }
            }
        }
    }

    static std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Canvas> canvas_;
};

std::unique_ptr<Fonts> CanvasTest::fonts_;

struct BoxCase {
    const char* name;
    Rect box;
};

// Even and odd sizes, a wide and a tall shape, and the smallest boxes, where outline and interior
// fall together. None touches the edge of the canvas, so the pixels next to each box can still be
// read as white.
const BoxCase kBoxes[] = {
    {"radius 16 circle", {10, 10, 42, 42}},  {"radius 7 circle", {60, 20, 74, 34}},
    {"odd wide ellipse", {80, 40, 111, 53}}, {"tall ellipse", {120, 5, 129, 60}},
    {"one pixel", {150, 70, 151, 71}},       {"two by two", {160, 70, 162, 72}},
};

TEST_F(CanvasTest, EllipseFillsItsBoxWithExclusiveRightAndBottom) {
    for (const BoxCase& k : kBoxes) {
        SCOPED_TRACE(k.name);
        // Called by hand to give each case a fresh canvas, with the default pen and brush and
        // without the drawings of the case before.
        SetUp();
        c().Brush.Color = clBlue;
        const Rect& b = k.box;
        c().Ellipse(b.left, b.top, b.right, b.bottom);
        expectOnlyInside(b, clWhite);
        // For an even height this is the upper of the two middle rows: the box from 10 to 42 gives
        // 10 + 31 / 2 = 25. For an odd height it is the middle row itself: from 40 to 53 it is 46.
        const int midY = b.top + (b.height() - 1) / 2;
        const int midX = b.left + (b.width() - 1) / 2;
        EXPECT_EQ(c().Pixels(b.left, midY), clBlack);
        EXPECT_EQ(c().Pixels(b.right - 1, midY), clBlack);
        EXPECT_EQ(c().Pixels(midX, b.top), clBlack);
        EXPECT_EQ(c().Pixels(midX, b.bottom - 1), clBlack);
        // Symmetric about both axes of the box.
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const TColor p = c().Pixels(x, y);
                // left + right - 1 - x mirrors a column inside the exclusive bounds: in the box
                // from 10 to 42, column 10 is compared with column 41.
                ASSERT_EQ(p, c().Pixels(b.left + b.right - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(p, c().Pixels(x, b.top + b.bottom - 1 - y)) << x << "," << y;
            }
        }
    }
}

// The interior is the brush, touches nothing outside the shape, and every outline pixel borders
// the outside: a closed, one-pixel outline without gaps.
TEST_F(CanvasTest, EllipseOutlineIsClosedAndInteriorIsEverythingInside) {
    for (const BoxCase& k : kBoxes) {
        SCOPED_TRACE(k.name);
        SetUp();
        c().Brush.Color = clBlue;
        const Rect& b = k.box;
        c().Ellipse(b.left, b.top, b.right, b.bottom);
        // White can mean "outside" because the brush is blue and the pen black, so no pixel of the
        // shape itself is white.
        auto outside = [&](int x, int y) { return c().Pixels(x, y) == clWhite; };
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const TColor p = c().Pixels(x, y);
                // Only the four direct neighbours count. An outline pixel that meets the outside
                // just at a corner would be one too many and fails below.
                const bool bordersOutside = outside(x - 1, y) || outside(x + 1, y) ||
                                            outside(x, y - 1) || outside(x, y + 1);
                if (p == clBlue) {
                    ASSERT_FALSE(bordersOutside) << x << "," << y;
                } else if (p == clBlack) {
                    ASSERT_TRUE(bordersOutside) << x << "," << y;
                } else {
                    ASSERT_EQ(p, clWhite);
                }
            }
        }
    }
}

// Worked out by hand: the circle's centre is (25.5, 25.5), radius 15.5 through the outer pixel
// centres. The top row y = 10 holds the pixels the curve passes within half a pixel of
// vertically: |dx| <= 3.5, so x = 22 .. 29; the middle rows reach from x = 10 to x = 41.
TEST_F(CanvasTest, Radius16CircleRows) {
    c().Ellipse(10, 10, 42, 42);
    // Starts two pixels left of the box and ends two right of it, so the free pixels beside the
    // curve are checked along with the row itself.
    for (int x = 8; x < 44; ++x) {
        EXPECT_EQ(c().Pixels(x, 10), x >= 22 && x <= 29 ? clBlack : clWhite) << x;
    }
    // The centre lies between rows 25 and 26, so both are middle rows and both must reach the left
    // edge of the box.
    EXPECT_EQ(c().Pixels(10, 25), clBlack);
    EXPECT_EQ(c().Pixels(10, 26), clBlack);
    EXPECT_EQ(c().Pixels(11, 25), clWhite);  // the white brush inside
    EXPECT_EQ(c().Pixels(9, 25), clWhite);
}

TEST_F(CanvasTest, RectangleOutlineAndInteriorWithinExclusiveBounds) {
    // An ordinary box, a single pixel, a box two pixels wide that is all outline, and one of three
    // by three with a single pixel of interior.
    const Rect kRects[] = {{10, 10, 20, 15}, {30, 30, 31, 31}, {40, 40, 42, 50}, {50, 5, 53, 8}};
    for (const Rect& b : kRects) {
        SetUp();
        c().Brush.Color = clYellow;
        c().Pen.Color = clBlue;
        c().Rectangle(b.left, b.top, b.right, b.bottom);
        expectOnlyInside(b, clWhite);
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const bool edge =
                    x == b.left || x == b.right - 1 || y == b.top || y == b.bottom - 1;
                ASSERT_EQ(c().Pixels(x, y), edge ? clBlue : clYellow) << x << "," << y;
            }
        }
    }
}

TEST_F(CanvasTest, EmptyBoxesDrawNothing) {
    // One box has no width and the other no height. Neither may leave an outline, nor an entry
    // among the changed boxes.
    c().Ellipse(10, 10, 10, 30);
    c().Rectangle(10, 10, 30, 10);
    expectOnlyInside({}, clWhite);
    EXPECT_TRUE(c().takeChanged().empty());
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
};

// The four straight directions, a diagonal, one line longer across than down, one longer up than
// across, and the shortest line that draws something.
const LineCase kLines[] = {
    {"right", 10, 10, 30, 10},        {"left", 30, 20, 10, 20},     {"down", 50, 10, 50, 40},
    {"up", 60, 40, 60, 10},           {"diagonal", 70, 10, 90, 30}, {"shallow", 100, 10, 140, 21},
    {"steep back", 160, 60, 150, 10}, {"one step", 5, 100, 6, 100},
};

TEST_F(CanvasTest, LineDrawsStartNotEndAndLeavesPenAtEnd) {
    for (const LineCase& k : kLines) {
        SCOPED_TRACE(k.name);
        SetUp();
        c().MoveTo(k.x0, k.y0);
        c().LineTo(k.x1, k.y1);
        EXPECT_EQ(c().Pixels(k.x0, k.y0), clBlack);
        EXPECT_EQ(c().Pixels(k.x1, k.y1), clWhite);
        int drawn = 0;
        for (int y = 0; y < c().height(); ++y) {
            for (int x = 0; x < c().width(); ++x)
                drawn += c().Pixels(x, y) == clBlack;
        }
        // The line takes one pixel per step along its longer direction, with the end left out:
        // "shallow" goes 40 across and 11 down and draws 40 pixels, "steep back" goes 10 across
        // and 50 up and draws 50.
        EXPECT_EQ(drawn, std::max(std::abs(k.x1 - k.x0), std::abs(k.y1 - k.y0)));
        // The next line starts where this one ended, and draws that point.
        c().Pen.Color = clRed;
        c().LineTo(k.x1 + 1, k.y1);
        EXPECT_EQ(c().Pixels(k.x1, k.y1), clRed);
    }
}

TEST_F(CanvasTest, ZeroLengthLineDrawsNothing) {
    c().MoveTo(20, 20);
    c().LineTo(20, 20);
    EXPECT_EQ(c().Pixels(20, 20), clWhite);
    // Nothing drawn also means nothing to present: a line whose end is its start has no pixel,
    // since the end is left out.
    EXPECT_TRUE(c().takeChanged().empty());
}

// Three pixels on, three off, along the line from its start.
TEST_F(CanvasTest, DottedLinePatternAndGaps) {
    struct Case {
        const char* name;
        TBrushStyle brush;
        TColor gap;
    };
    const Case kCases[] = {{"solid brush paints gaps", bsSolid, clYellow},
                           {"clear brush leaves gaps", bsClear, clRed},
                           {"hatch brush leaves gaps", bsBDiagonal, clRed}};
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        SetUp();
        // Red differs from the brush as well as from the pen, so a gap that was painted can be
        // told from one that was left alone.
        redBackground();
        c().Brush.Color = clYellow;
        c().Brush.Style = k.brush;
        c().Pen.Style = psDot;
        c().MoveTo(10, 30);
        c().LineTo(22, 30);
        const TColor expected[] = {clBlack, clBlack, clBlack, k.gap, k.gap, k.gap,
                                   clBlack, clBlack, clBlack, k.gap, k.gap, k.gap};
        // Twelve pixels are two full rounds of the pattern. The end point at x = 22 is checked
        // separately and must still be background.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(c().Pixels(10 + i, 30), expected[i]) << i;
        EXPECT_EQ(c().Pixels(22, 30), clRed);
    }
}

TEST_F(CanvasTest, DotPatternRunsOnAcrossLinesAndRestartsAtMoveTo) {
    c().Brush.Color = clYellow;
    c().Pen.Style = psDot;
    c().MoveTo(10, 10);
    c().LineTo(14, 10);  // pattern places 0 .. 3
    c().LineTo(18, 10);  // 4 .. 7 go on from there
    c().MoveTo(10, 20);
    c().LineTo(14, 20);
    c().MoveTo(14, 21);  // starts the pattern again
    c().LineTo(18, 21);
    // Place k of the pattern is ink when k % 6 is below 3. The second line begins at place 4,
    // inside a gap, and reaches ink again at place 6, which is x = 16.
    const TColor runOn[] = {clBlack,  clBlack,  clBlack, clYellow,
                            clYellow, clYellow, clBlack, clBlack};
    const TColor restarted[] = {clBlack, clBlack, clBlack, clYellow};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c().Pixels(10 + i, 10), runOn[i]) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c().Pixels(10 + i, 20), restarted[i]) << i;
        EXPECT_EQ(c().Pixels(14 + i, 21), restarted[i]) << i;
    }
}

// A synapse line: solid to the middle, then dotted from there with the pattern at its start,
// whatever the length of the solid half.
TEST_F(CanvasTest, DotPatternStartsAfreshAfterASolidLine) {
    c().Brush.Color = clYellow;
    // The lengths run past one full round of six, so a pattern that counted the pixels of the
    // solid half would begin at a wrong place in several of the cases.
    for (int solid = 1; solid <= 7; ++solid) {
        SCOPED_TRACE(solid);
        // Rows two apart, 12 to 24, keep the lines of the different lengths from touching.
        const int y = 10 + 2 * solid;
        c().Pen.Style = psSolid;
        c().MoveTo(10, y);
        c().LineTo(10 + solid, y);
        // The pen style changes without a MoveTo in between, so the dotted half begins at the
        // point where the solid half ended, and that point is place 0 of the pattern.
        c().Pen.Style = psDot;
        c().LineTo(30 + solid, y);
        const TColor pattern[] = {clBlack, clBlack, clBlack, clYellow, clYellow, clYellow};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(c().Pixels(10 + solid + i, y), pattern[i % 6]) << i;
    }
}

TEST_F(CanvasTest, HatchBrushPaintsEveryEighthDiagonalAndLeavesGaps) {
    redBackground();
    c().Brush.Color = clLime;
    c().Brush.Style = bsBDiagonal;
    c().Rectangle(3, 5, 40, 30);
    for (int y = 6; y < 29; ++y) {
        for (int x = 4; x < 39; ++x) {
            // The hatch is counted from the corner of the canvas and not from that of the shape,
            // so the lines of neighbouring shapes join up. The loops leave out the outline of the
            // rectangle.
            ASSERT_EQ(c().Pixels(x, y), (x + y) % 8 == 0 ? clLime : clRed) << x << "," << y;
        }
    }
    c().Ellipse(50, 10, 80, 40);
    EXPECT_EQ(c().Pixels(65, 23), clLime);  // 65 + 23 = 88
    EXPECT_EQ(c().Pixels(65, 24), clRed);
}

TEST_F(CanvasTest, ClearBrushLeavesInteriorUntouched) {
    redBackground();
    c().Brush.Style = bsClear;
    c().Ellipse(10, 10, 42, 42);
    c().Rectangle(50, 10, 70, 30);
    EXPECT_EQ(c().Pixels(10, 25), clBlack);
    // Still the background in the middle of the shape, while the outline pixel checked before it
    // is drawn with the pen as usual.
    EXPECT_EQ(c().Pixels(25, 25), clRed);
    EXPECT_EQ(c().Pixels(50, 20), clBlack);
    EXPECT_EQ(c().Pixels(60, 20), clRed);
}

// With a solid brush the cells are painted first; otherwise only the glyphs change pixels.
TEST_F(CanvasTest, TextCellsTakeTheBrushOnlyWhenSolid) {
    for (TBrushStyle style : {bsSolid, bsClear, bsBDiagonal}) {
        SCOPED_TRACE(style);
        SetUp();
        redBackground();
        c().Font.Height = 14;
        c().Brush.Color = clYellow;
        c().Brush.Style = style;
        c().TextOut(20, 30, "n 4");
        const int w = c().TextWidth("n 4");
        ASSERT_GT(w, 0);
        int ink = 0;
        for (int y = 30; y < 44; ++y) {
            for (int x = 20; x < 20 + w; ++x) {
                const TColor p = c().Pixels(x, y);
                ink += p == clBlack;
                // Each pixel of the cells is either full ink or untouched paper. A blended shade
                // at the edge of a glyph would fail here.
                ASSERT_TRUE(p == clBlack || p == (style == bsSolid ? clYellow : clRed))
                    << x << "," << y;
            }
        }
        EXPECT_GT(ink, 0);
        // The cell is 14 rows tall, from y = 30 to 43.
        EXPECT_EQ(c().Pixels(20 + w - 1, 43), style == bsSolid ? clYellow : clRed);
        // The three pixels from here on lie just below, above and to the right of the cells, and
        // must stay red even with the solid brush.
        EXPECT_EQ(c().Pixels(20 + w - 1, 44), clRed);
        EXPECT_EQ(c().Pixels(20, 29), clRed);
        EXPECT_EQ(c().Pixels(20 + w, 35), clRed);
    }
}

TEST_F(CanvasTest, TextTakesTheFontColour) {
    c().Font.Height = 14;
    c().Font.Color = clBlue;
    c().TextOut(10, 10, "H");
    EXPECT_EQ(c().Pixels(11, 15), clBlue);  // the left stem of the H
}

// Each drawing operation, with a box it must stay within when nothing is clipped.
struct Drawing {
    const char* name;
    // Takes the canvas as an argument, so the same drawing can be made with and without a limit
    // and the results compared.
    std::function<void(Canvas&)> draw;
};

// Each drawing crosses the area around 30 to 45 that the tests below exclude or clip to.
const Drawing kDrawings[] = {
    {"ellipse", [](Canvas& c) { c.Ellipse(20, 20, 60, 60); }},
    {"rectangle", [](Canvas& c) { c.Rectangle(20, 20, 60, 60); }},
    {"line",
     [](Canvas& c) {
         c.MoveTo(20, 20);
         c.LineTo(60, 60);
         c.MoveTo(20, 40);
         c.LineTo(60, 40);
     }},
    {"dotted line",
     [](Canvas& c) {
         c.Pen.Style = psDot;
         c.MoveTo(20, 40);
         c.LineTo(60, 40);
         // Set back because the canvas may be used further after the drawing: the test of the
         // paint clip draws a rectangle afterwards and expects a solid corner pixel.
         c.Pen.Style = psSolid;
     }},
    {"text",
     [](Canvas& c) {
         c.Font.Height = 14;
         // With a height of 14 the cells fill rows 33 to 46, so the text is cut inside its height
         // by an exclusion that ends at row 45.
         c.TextOut(20, 33, "MMMMMM");
     }},
};

TEST_F(CanvasTest, NothingIsDrawnInsideExcludedRectangles) {
    const Rect excluded{30, 30, 45, 45};
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.name);
        SetUp();
        redBackground();
        c().Brush.Color = clBlue;
        c().setExcluded({excluded, {0, 0, 5, 5}});
        d.draw(c());
        for (int y = excluded.top; y < excluded.bottom; ++y) {
            for (int x = excluded.left; x < excluded.right; ++x) {
                ASSERT_EQ(c().Pixels(x, y), clRed) << x << "," << y;
            }
        }
        // Draws the same once more on a fresh canvas, which has no exclusions. Without this second
        // pass, a drawing that misses the box altogether would pass the first check.
        SetUp();
        c().Brush.Color = clBlue;
        d.draw(c());
        bool drawsThere = false;
        for (int y = excluded.top; y < excluded.bottom; ++y) {
            for (int x = excluded.left; x < excluded.right; ++x) {
                drawsThere |= c().Pixels(x, y) != clWhite;
            }
        }
        EXPECT_TRUE(drawsThere) << "the case does not reach the excluded box";
    }
}

TEST_F(CanvasTest, PaintClipLimitsDrawingUntilCleared) {
    const Rect clip{25, 25, 50, 50};
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.name);
        SetUp();
        redBackground();
        c().Brush.Color = clBlue;
        c().setPaintClip(clip);
        d.draw(c());
        expectOnlyInside(clip, clRed);
        // Lifts the clip again. The rectangle that follows lies wholly outside the former clip, so
        // its corner shows that the limit is really gone.
        c().setPaintClip(std::nullopt);
        c().Rectangle(0, 0, 10, 10);
        EXPECT_EQ(c().Pixels(0, 0), clBlack);
    }
}

TEST_F(CanvasTest, FillsAndCaptionsIgnoreExclusionsAndPaintClip) {
    c().setExcluded({{0, 0, 100, 20}});
    // The filled box is excluded as a whole and the paint clip lies elsewhere, so either limit on
    // its own would keep the fill and the caption from showing.
    c().setPaintClip(Rect{50, 50, 60, 60});
    c().fillRect({0, 0, 100, 20}, clSilver);
    EXPECT_EQ(c().Pixels(10, 10), clSilver);
    c().drawCaption({0, 0, 100, 20}, "Neustart", Fonts::kControlPpem, clBlack);
    int ink = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x)
            ink += c().Pixels(x, y) == clBlack;
    }
    EXPECT_GT(ink, 0);
}

TEST_F(CanvasTest, CaptionIsClippedToItsBox) {
    // The box is just four pixels wide, far too narrow for the text, so the caption has to be cut
    // at its right edge.
    c().drawCaption({10, 10, 14, 30}, "WWWW", Fonts::kControlPpem, clBlack);
    expectOnlyInside({10, 10, 14, 30}, clWhite);
}

TEST_F(CanvasTest, DrawingsPastTheClientEdgeAreClipped) {
    c().Brush.Color = clLime;
    // Pen and brush share one colour, so a pixel can be checked without asking whether it belongs
    // to an outline or to an interior.
    c().Pen.Color = clLime;
    c().Rectangle(0, 0, 216, 19);  // wider than the client area
    EXPECT_EQ(c().Pixels(199, 0), clLime);
    c().Ellipse(-20, -20, 12, 12);
    c().Ellipse(190, 110, 230, 150);
    c().MoveTo(-1000, 50);
    c().LineTo(1000, 60);
    c().TextOut(-30, 115, "MMMMMMMMMMMM");
    c().TextOut(190, -5, "MMMM");
    // 2000 steps across, 10 down: x = 0 is step 1000 at y = 55, x = 199 step 1199 at y = 56.
    EXPECT_EQ(c().Pixels(0, 55), clLime);
    EXPECT_EQ(c().Pixels(199, 56), clLime);
    // The parts that fell inside the canvas reach from the corner 0,0, through the rectangle, to
    // 200,120, through the second ellipse. The boxes together therefore give the client area, cut
    // at its edges.
    Rect all;
    for (const Rect& box : c().takeChanged())
        all = all.united(box);
    EXPECT_EQ(all, (Rect{0, 0, 200, 120}));
}

// Coordinates at the ends of the integer range draw what falls inside and nothing else, with
// no overflow on the way (the sanitizer build checks the arithmetic).
TEST_F(CanvasTest, ExtremeCoordinatesAreClippedSafely) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    c().Brush.Color = clBlue;
    c().setExcluded({{0, 0, 10, 10}});
    // The width of this box is 2^32 - 1, which does not fit an int, so the sizes have to be worked
    // out in a wider type.
    c().Ellipse(kMin, kMin, kMax, kMax);
    EXPECT_EQ(c().Pixels(100, 60), clBlue);  // deep inside the huge disc
    c().Rectangle(kMin, kMin, kMax, kMax);
    // Right and bottom lie before left and top here, at the two ends of the range.
    c().Rectangle(kMax, kMax, kMin, kMin);
    c().Ellipse(kMax - 1, kMax - 1, kMax, kMax);
    c().MoveTo(kMin, kMin);
    c().LineTo(kMax, kMax);
    c().MoveTo(kMax, kMin);
    c().LineTo(kMin, kMax);
    c().Pen.Style = psDot;
    c().MoveTo(kMin, 50);
    c().LineTo(kMax, 50);
    c().TextOut(kMin, kMin, "AA");
    c().TextOut(kMax - 3, 20, "AA");
    c().TextOut(-100000, 20, std::string(5000, 'M'));
    // The smallest int has no positive counterpart, so turning its sign round in an int would
    // overflow.
    c().Font.Height = kMin;
    c().TextOut(10, 10, "A");
    c().Font.Height = kMax;
    EXPECT_GT(c().TextWidth("A"), 0);
    c().drawCaption({kMin, kMin, kMax, kMax}, "AA", kMax, clBlack);
    EXPECT_EQ(c().Pixels(5, 5), clWhite);  // the excluded corner
    // However far the drawings reached, what is left to present is a single box, cut to the client
    // area.
    EXPECT_THAT(c().takeChanged(), ElementsAre(Rect{0, 0, 200, 120}));
}

TEST_F(CanvasTest, PixelsOutsideTheClientAreaAreInvalidNotWhite) {
    // One pixel past each of the four sides, and one point far away. The last check of the test is
    // the outermost pixel that still belongs to the canvas.
    const int kPoints[][2] = {{-1, 0}, {0, -1}, {200, 0}, {0, 120}, {100000, -100000}};
    for (const auto& p : kPoints) {
        EXPECT_EQ(c().Pixels(p[0], p[1]), clInvalid);
        EXPECT_NE(c().Pixels(p[0], p[1]), clWhite);
    }
    EXPECT_EQ(c().Pixels(199, 119), clWhite);
}

TEST_F(CanvasTest, ImageWordsAreRedGreenBlue) {
    c().fillRect({0, 0, 1, 1}, clRed);
    c().fillRect({1, 0, 2, 1}, clBlue);
    // A TColor holds red in its lowest byte, the image word holds it in its highest: 0x123456 is
    // red 56, green 34 and blue 12, stored as 0x563412. Pixels turns the word back into the colour
    // that was given.
    c().fillRect({2, 0, 3, 1}, 0x123456);
    EXPECT_EQ(c().data()[0], 0xFF0000u);
    EXPECT_EQ(c().data()[1], 0x0000FFu);
    EXPECT_EQ(c().data()[2], 0x563412u);
    EXPECT_EQ(c().Pixels(2, 0), 0x123456u);
}

TEST_F(CanvasTest, ChangedBoxGathersDrawingsUntilTaken) {
    // A new canvas has never been presented, so it reports its whole area once. Taking the boxes
    // empties the list.
    Canvas fresh(*fonts_, 50, 40);
    EXPECT_THAT(fresh.takeChanged(), ElementsAre(Rect{0, 0, 50, 40}));
    EXPECT_TRUE(fresh.takeChanged().empty());

    c().Rectangle(10, 10, 20, 20);
    EXPECT_THAT(c().takeChanged(), ElementsAre(Rect{10, 10, 20, 20}));
    EXPECT_TRUE(c().takeChanged().empty());

    c().Ellipse(30, 40, 44, 54);
    c().MoveTo(5, 60);
    c().LineTo(8, 63);  // draws (5,60) .. (7,62)
    // Two drawings that lie apart stay two boxes and are not joined into one large one. Their
    // order is left open.
    EXPECT_THAT(c().takeChanged(), UnorderedElementsAre(Rect{30, 40, 44, 54}, Rect{5, 60, 8, 63}));

    c().Rectangle(190, 100, 250, 150);
    // The box is cut at the client edge: of 190 to 250 and 100 to 150 there remain 190 to 200 and
    // 100 to 120.
    EXPECT_THAT(c().takeChanged(), ElementsAre(Rect{190, 100, 200, 120}));

    // The next rectangle lies wholly inside this exclusion, so it changes no pixel and must leave
    // no box.
    c().setExcluded({{0, 0, 50, 50}});
    c().Rectangle(10, 10, 20, 20);
    EXPECT_TRUE(c().takeChanged().empty());
}

// Text written again where the same text stands changes no pixel and leaves no box to present;
// any text that does change pixels leaves boxes holding every changed one.
TEST_F(CanvasTest, TextCountsAsChangedOnlyWhereItChangedPixels) {
    struct Step {
        const char* what;
        std::function<void(Canvas&)> draw;
        bool changes;
    };
    // The steps build on each other on one canvas, so their order matters: "same name again" is
    // unchanged only because the step before it wrote the same text at the same place.
    const Step steps[] = {
        {"first name", [](Canvas& c) { c.TextOut(20, 30, "AB"); }, true},
        {"same name again", [](Canvas& c) { c.TextOut(20, 30, "AB"); }, false},
        {"one letter differs", [](Canvas& c) { c.TextOut(20, 30, "AC"); }, true},
        {"a step to the right", [](Canvas& c) { c.TextOut(21, 30, "AC"); }, true},
        {"same, clear brush",
         [](Canvas& c) {
             c.Brush.Style = bsClear;
             c.TextOut(21, 30, "AC");
             // Brush and font colour are set back where a later step counts on the defaults, since
             // the canvas is not renewed between the steps.
             c.Brush.Style = bsSolid;
         },
         false},
        {"other ink",
         [](Canvas& c) {
             c.Font.Color = clBlue;
             c.TextOut(21, 30, "AC");
         },
         true},
        {"white text on white",
         [](Canvas& c) {
             c.Font.Color = clWhite;
             c.TextOut(100, 80, "XY");
             c.Font.Color = clBlack;
         },
         false},
        {"reaching past the edge", [](Canvas& c) { c.TextOut(190, 110, "MMMM"); }, true},
        {"the same past the edge", [](Canvas& c) { c.TextOut(190, 110, "MMMM"); }, false},
    };
    for (const Step& step : steps) {
        // A copy of the image before the step, row after row with 200 words to a row, so that
        // pixel x, y stands at y * 200 + x.
        const std::vector<std::uint32_t> before(c().data(), c().data() + 200 * 120);
        step.draw(c());
        const std::vector<Rect> boxes = c().takeChanged();
        bool changed = false;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (before[y * 200 + x] == c().data()[y * 200 + x])
                    continue;
                changed = true;
                bool covered = false;
                for (const Rect& box : boxes)
                    covered = covered || box.contains(x, y);
                // A box may be larger than the change, but a changed pixel outside every box would
                // stay stale on the screen.
                ASSERT_TRUE(covered) << step.what << ": " << x << "," << y;
            }
        }
        EXPECT_EQ(changed, step.changes) << step.what;
        // Checked in both directions: a step that changes pixels must leave a box, and one that
        // changes none must leave the list empty.
        EXPECT_EQ(!boxes.empty(), step.changes) << step.what;
    }
}

// A name written again over itself with one pixel of its cells disturbed puts that pixel back
// and presents it, whether the pixel was ink or paper and whatever it became; with nothing
// disturbed it presents nothing.
TEST_F(CanvasTest, TextWrittenAgainPutsBackEveryPixelOfItsCells) {
    c().TextOut(20, 30, "AB");
    const std::vector<Rect> written = c().takeChanged();
    ASSERT_EQ(written.size(), 1u);
    const Rect box = written[0];
    // The image with the text in place. Every case below must come back to exactly this picture.
    const std::vector<std::uint32_t> picture(c().data(), c().data() + 200 * 120);
    // The first pixel of the box, in reading order, with the colour given.
    const auto first = [&](TColor colour) {
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (c().Pixels(x, y) == colour)
                    return Point{x, y};
            }
        }
        // ADD_FAILURE reports the fault without returning, as the lambda has to hand back a point
        // either way.
        ADD_FAILURE() << "no pixel of that colour";
        return Point{box.left, box.top};
    };
    const Point paper = first(clWhite);
    const Point ink = first(clBlack);
    struct Case {
        const char* what;
        Point at;
        TColor becomes;
    };
    const Case cases[] = {
        {"paper inked", paper, clBlack},
        {"paper turned blue", paper, clBlue},
        {"ink papered", ink, clWhite},
        {"ink turned blue", ink, clBlue},
    };
    for (const Case& k : cases) {
        c().fillRect({k.at.x, k.at.y, k.at.x + 1, k.at.y + 1}, k.becomes);
        // Drops the box of the disturbed pixel itself, so that the boxes taken after the text come
        // from the text alone.
        c().takeChanged();
        c().TextOut(20, 30, "AB");
        const std::vector<Rect> boxes = c().takeChanged();
        // Compares the whole canvas and not just the text box, so a pixel spoiled elsewhere would
        // be noticed too.
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), c().data())) << k.what;
        bool covered = false;
        for (const Rect& b : boxes)
            covered = covered || b.contains(k.at.x, k.at.y);
        EXPECT_TRUE(covered) << k.what;
    }
    c().TextOut(20, 30, "AB");
    EXPECT_TRUE(c().takeChanged().empty());
}

TEST_F(CanvasTest, ResizeKeepsWhatFitsAndWhitensTheRest) {
    c().fillRect({0, 0, 200, 120}, clBlue);
    // Narrower and taller in one step: columns 100 to 199 are cut away and rows 120 to 149 are
    // added.
    c().resize(100, 150);
    EXPECT_EQ(c().width(), 100);
    EXPECT_EQ(c().height(), 150);
    EXPECT_EQ(c().Pixels(99, 119), clBlue);
    EXPECT_EQ(c().Pixels(0, 120), clWhite);
    EXPECT_EQ(c().Pixels(100, 0), clInvalid);
    // The columns that come back are white and not blue, because what the first resize cut off is
    // not remembered.
    c().resize(300, 150);
    EXPECT_EQ(c().Pixels(99, 0), clBlue);
    EXPECT_EQ(c().Pixels(100, 0), clWhite);
    EXPECT_EQ(c().Pixels(299, 149), clWhite);
    // Reaches the last row and lies beyond the first width of 200, so the drawing limits must have
    // grown along with the image.
    c().Rectangle(250, 140, 260, 150);
    EXPECT_EQ(c().Pixels(259, 149), clBlack);
}

}  // namespace
}  // namespace zn
