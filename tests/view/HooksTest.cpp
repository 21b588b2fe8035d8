// The view's hooks in the simulation: what the initialisation and the cycle command draw through
// them, and that unattached hooks draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/ViewFixture.h"

namespace zn::test {
namespace {

// Runs whole cycles of the simulation and looks at the canvas for what the view's hooks painted.
// Without an attached view the canvas stays white; with one, a cycle paints its number near the
// lower edge, or a banner when the network has an error.
TEST(ViewHooks, UnattachedHooksDrawNothing) {
    TestWindow window(200, 100);
    ViewHooks hooks;
    Simulation simulation(hooks);
    simulation.initialise();
    simulation.settings.speed = -1;
    simulation.singleCycle();
    EXPECT_EQ(hooks.view(), nullptr);
    EXPECT_EQ(countOther(window.canvas(), {0, 0, 200, 100}, clWhite), 0);
}

TEST(ViewHooks, FirstCycleDrawsTheNumberZero) {
    ViewRig rig(600, 700);
    rig.simulation.initialise();
    rig.simulation.settings.speed = -1;
    rig.simulation.singleCycle();
    EXPECT_EQ(rig.simulation.cycle, 1);
    // The fixture's outer height is the client height plus 39, so 700 gives 739 and the number
    // stands at y = 659.
    EXPECT_EQ(rig.simulation.counterY, 739 - 80);
    const Rect box{1, 659, 1 + rig.canvas().TextWidth("0"), 673};
    EXPECT_GT(countColour(rig.canvas(), box, clBlack), 0);
}

TEST(ViewHooks, FaultyNetworkShowsTheBannerInsteadOfCycling) {
    ViewRig rig(900, 420, {"z A 1 1 ", "c B 12 ", "<<<"});
    rig.simulation.initialise();
    rig.simulation.settings.speed = -1;
    ASSERT_TRUE(rig.simulation.netError);
    Canvas& canvas = rig.canvas();
    // The lower area must be blank before the cycle, so that the stars counted below can only come
    // from singleCycle.
    EXPECT_EQ(countOther(canvas, {0, 280, 900, 420}, clWhite), 0);
    rig.simulation.singleCycle();
    EXPECT_EQ(rig.simulation.cycle, 0);
    const std::string stars(68, '*');
    EXPECT_GT(countColour(canvas, {300, 300, 300 + canvas.TextWidth(stars), 314}, clBlack), 0);
    EXPECT_GT(countColour(canvas, {300, 380, 300 + canvas.TextWidth(stars), 394}, clBlack), 0);
    // The cycle number is not drawn.
    EXPECT_EQ(countOther(canvas, {0, 370, 300, 420}, clWhite), 0);
}

}  // namespace
}  // namespace zn::test
