// The program's window as it opens: maximized over the usable screen, titled, with the captions
// of the controls visible at creation on white, exactly as the headless backend draws it.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

class WindowOpen : public ProgramTest {};

TEST_F(WindowOpen, FillsTheUsableScreenAndIsTitled) {
    const Geometry g = geometry();
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 1280);
    EXPECT_EQ(g.height, 1024);
    EXPECT_EQ(windowName(), "simulation");
}

TEST_F(WindowOpen, ShowsTheVisibleCaptionsOnWhite) {
    const Image window = windowImage();
    ASSERT_EQ(window.width, 1280);
    // Bottom-left corners of the four visible controls, then the white between them.
    EXPECT_EQ(window.at(0, 16), 0xFFFF00u);    // yellow "Space=Einzelzyklen"
    EXPECT_EQ(window.at(112, 16), 0xC0C0C0u);  // silver "Simulation bis Stop"
    EXPECT_EQ(window.at(216, 16), 0xC0C0C0u);  // silver "Neustart"
    EXPECT_EQ(window.at(448, 16), 0xC0C0C0u);  // silver "Logfile öffnen"
    EXPECT_EQ(window.at(264, 16), 0xFFFFFFu);  // the hidden "Zustandsausgabe"
    EXPECT_EQ(window.at(640, 512), 0xFFFFFFu);
    bool captionInk = false;
    for (int x = 0; x < 99 && !captionInk; ++x) {
        for (int y = 0; y < 17; ++y)
            captionInk = captionInk || window.at(x, y) == 0;
    }
    EXPECT_TRUE(captionInk) << "no black caption text on \"Space=Einzelzyklen\"";
    expectMatchesHeadless();
}

TEST_F(WindowOpen, ClosingEndsTheProgramWithCodeZero) {
    EXPECT_EQ(closeProgram(), 0);
}

}  // namespace
}  // namespace zn::e2e
