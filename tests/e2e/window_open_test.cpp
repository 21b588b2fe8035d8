// The program's window after its first paint: maximized over the usable screen, titled with the
// network, the three command captions on the lime bar, exactly as the headless backend draws it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

// The window system knows the window by the class that the desktop entry names, and shows its
// icon: 48 x 48 pixels.
TEST_F(WindowOpen, CarriesItsIconAndTheClassOfItsDesktopEntry) {
    windowImage();
    const std::string icon = shell("xprop -id " + window_ + " -notype _NET_WM_ICON");
    EXPECT_TRUE(icon.find("48, 48,") != std::string::npos ||
                icon.find("Icon (48 x 48)") != std::string::npos)
        << icon.substr(0, 200);
    const std::string wmClass = shell("xprop -id " + window_ + " -notype WM_CLASS");
    std::ifstream entry(ZN_DESKTOP_ENTRY);
    std::string line;
    std::string startupClass;
    while (std::getline(entry, line)) {
        if (line.rfind("StartupWMClass=", 0) == 0)
            startupClass = line.substr(15);
    }
    ASSERT_FALSE(startupClass.empty()) << "the desktop entry names no class";
    EXPECT_NE(wmClass.find(", \"" + startupClass + "\""), std::string::npos) << wmClass;
}

}  // namespace
}  // namespace zn::e2e
