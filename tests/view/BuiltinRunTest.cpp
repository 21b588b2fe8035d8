// The built-in network initialised and cycled through the view's hooks: every cycle each cell's
// mark matches its state, and the whole client area matches the frozen pictures. Set
// ZN_VIEW_IMAGES to a folder to have the pictures written there as PPM files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "view/ImageFile.h"
#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// Client 1280 x 1024, outer 1296 x 1063.
constexpr int clientWidth = 1280;
constexpr int clientHeight = 1024;
constexpr std::uint64_t afterInitialisation = 0xF4C3B213D778FF97ULL;
constexpr std::uint64_t after200Cycles = 0x15599061CE180089ULL;

// The pictures were frozen with the Liberation Sans family; another family draws other names.
void expectPicture(const TestWindow& window, std::uint64_t expected, const char* name) {
    const Canvas& canvas = window.image();
    const std::uint64_t actual = checksum(canvas);
    if (const char* folder = std::getenv("ZN_VIEW_IMAGES")) {
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        EXPECT_TRUE(writePpm(canvas, path)) << path;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(actual));
    EXPECT_EQ(actual, expected) << name << " now has checksum " << text << " (font family "
                                << window.fonts().family()
                                << "); set ZN_VIEW_IMAGES to a folder to see the picture";
}

class BuiltinRun : public ::testing::Test {
  protected:
    BuiltinRun() {
        rig.simulation.initialise();
        rig.simulation.settings.speed = -1;
    }
    ViewRig rig{clientWidth, clientHeight};
    Canvas& canvas = rig.canvas();
};

TEST_F(BuiltinRun, InitialisationSetsTheFontAndDrawsTheBarAndTheNetwork) {
    EXPECT_EQ(canvas.Font.Height, 14);
    EXPECT_EQ(countOther(canvas, {0, 0, clientWidth, 19}, clLime), 0);
    expectResting(canvas);
    expectPicture(rig.window, afterInitialisation, "initialised");
}

TEST_F(BuiltinRun, TwoHundredCycles) {
    for (int i = 0; i < 200; ++i)
        rig.simulation.singleCycle();
    EXPECT_EQ(rig.simulation.cycle, 200);
    EXPECT_EQ(rig.simulation.counterY, 1063 - 80);
    expectPicture(rig.window, after200Cycles, "cycle-200");
}

// Each cycle, the inside of every placed cell's mark shows its display state.
TEST_F(BuiltinRun, MarksFollowTheCellStatesEveryCycle) {
    int fired = 0;
    int refractory = 0;
    int charged = 0;
    for (int i = 0; i < 200; ++i) {
        rig.simulation.singleCycle();
        for (TZelle* cell = rig.simulation.network.cells; cell != nullptr; cell = cell->next) {
            if (cell->column == -1)
                continue;
            const Point at = rig.view.centre(*cell);
            const Rect inner{at.x - 6, at.y - 10, at.x + 6, at.y + 10};
            const int red = countColour(canvas, inner, clRed);
            const int lime = countColour(canvas, inner, clLime);
            if (cell->refractoryLeft() > 0 && cell->refractoryLeft() == cell->r) {
                ++fired;
                EXPECT_EQ(red, inner.width() * inner.height()) << cell->name() << " " << i;
            } else if (cell->refractoryLeft() > 0) {
                ++refractory;
                EXPECT_EQ(red, 0) << cell->name() << " " << i;
                EXPECT_GT(lime, 0) << cell->name() << " " << i;
                EXPECT_EQ(lime + countColour(canvas, inner, clWhite),
                          inner.width() * inner.height())
                    << cell->name() << " " << i;
            } else {
                EXPECT_EQ(red + lime, 0) << cell->name() << " " << i;
                // Row 1 of the potential gauge, 13 below the centre, is blue from level 2 on.
                const bool raised = potentialLevel(*cell) >= 2;
                EXPECT_EQ(canvas.Pixels(at.x, at.y + 13) == clBlue, raised)
                    << cell->name() << " " << i;
                if (raised)
                    ++charged;
                EXPECT_EQ(cell->gaugeLevel, potentialLevel(*cell)) << cell->name();
            }
        }
    }
    EXPECT_GT(fired, 0);
    EXPECT_GT(refractory, 0);
    EXPECT_GT(charged, 0);
}

TEST_F(BuiltinRun, ARedrawShowsTheSameMarksAsTheCycles) {
    for (int i = 0; i < 200; ++i)
        rig.simulation.singleCycle();
    // Refractory and fired marks look the same either way; potentials come back from level 0.
    rig.view.redrawNetwork();
    const std::uint64_t once = checksum(canvas);
    rig.view.redrawNetwork();
    EXPECT_EQ(checksum(canvas), once);
    expectResting(canvas);
}

}  // namespace
}  // namespace zn::test
