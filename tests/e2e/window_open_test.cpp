// The program's window after its first paint: maximized over the usable screen, titled with the
// network, the three command captions on the lime bar, exactly as the headless backend draws it.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

constexpr std::uint32_t yellow = 0xFFFF00, silver = 0xC0C0C0, lime = 0x00FF00, white = 0xFFFFFF;

class WindowOpen : public ProgramTest {};

TEST_F(WindowOpen, FillsTheUsableScreenAndIsTitledWithTheNetwork) {
    windowImage();
    const Geometry g = geometry();
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 1024);
    EXPECT_EQ(windowName(), "Alzheimer-Demenz");
}

TEST_F(WindowOpen, ShowsExactlyThreeCaptionsOnTheLimeBar) {
    const Image window = windowImage();
    ASSERT_EQ(window.width, 1280);
    const struct {
        int left, right;
        std::uint32_t colour;
    } captions[] = {{0, 98, yellow}, {112, 204, silver}, {216, 259, silver}};
    for (const auto& c : captions) {
        EXPECT_EQ(window.at(c.left, 16), c.colour) << c.left;
        EXPECT_EQ(window.at(c.right, 16), c.colour) << c.right;
    }
    // Between the captions, where the hidden ones lie, and below the bar.
    for (int x : {99, 111, 205, 215, 260, 264, 448, 600, 1279})
        EXPECT_EQ(window.at(x, 16), lime) << x;
    EXPECT_EQ(window.at(640, 18), lime);
    EXPECT_EQ(window.at(1100, 19), white);
    expectMatchesHeadless();
}

}  // namespace
}  // namespace zn::e2e
