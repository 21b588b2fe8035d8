// The real window under a window manager (openbox, started by the test): it opens maximized,
// and restored it is 792 x 573 with its frame at (185, 118).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t silver = 0xC0C0C0, lime = 0x00FF00;

class UnderAWindowManager : public ProgramTest {
  protected:
    static void SetUpTestSuite() {
        manager_ = fork();
        if (manager_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(manager_, 0);
        // The manager is ready once it answers as one.
        bool ready = false;
        for (int i = 0; i < 100 && !ready; ++i) {
            ready = std::system("wmctrl -m >/dev/null 2>&1") == 0;
            if (!ready)
                std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(ready) << "openbox did not start";
        start({});
    }
    static void TearDownTestSuite() {
        ProgramTest::TearDownTestSuite();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
            manager_ = -1;
        }
    }

    static bool maximized() {
        const std::string state = shell("xprop -id " + window_ + " -notype _NET_WM_STATE");
        return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    }

    // Left, right, top and bottom of the frame around the client area.
    static std::vector<int> frameExtents() {
        std::string text = shell("xprop -id " + window_ + " -notype _NET_FRAME_EXTENTS");
        text = text.substr(text.find('=') + 1);
        for (char& c : text)
            c = c == ',' ? ' ' : c;
        std::istringstream in(text);
        std::vector<int> extents;
        int v = 0;
        while (in >> v)
            extents.push_back(v);
        return extents;
    }

    // The client area's place on the screen and its size, as the X server has them.
    static Geometry clientArea() {
        std::istringstream in(shell("xwininfo -id " + window_));
        Geometry g;
        std::string line;
        auto value = [&line](const std::string& key, int& to) {
            const std::size_t at = line.find(key);
            if (at != std::string::npos)
                to = std::stoi(line.substr(at + key.size()));
        };
        while (std::getline(in, line)) {
            value("Absolute upper-left X:", g.x);
            value("Absolute upper-left Y:", g.y);
            value("Width:", g.width);
            value("Height:", g.height);
        }
        return g;
    }

    static pid_t manager_;
};

pid_t UnderAWindowManager::manager_ = -1;

TEST_F(UnderAWindowManager, OpensMaximizedAndRestoredHasItsDescribedGeometry) {
    bool opened = false;
    for (int i = 0; i < 50 && !opened; ++i) {
        opened = maximized();
        if (!opened)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(opened) << "the window did not open maximized";
    const Geometry big = clientArea();
    EXPECT_GT(big.width, 1200);
    EXPECT_GT(big.height, 900);

    shell("wmctrl -i -r " + window_ + " -b remove,maximized_vert,maximized_horz");
    Geometry g;
    for (int i = 0; i < 50; ++i) {
        g = clientArea();
        if (g.width == 792 && g.height == 573)
            break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(g.width, 792);
    EXPECT_EQ(g.height, 573);
    const std::vector<int> frame = frameExtents();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(g.x - frame[0], 185) << "the frame's left edge";
    EXPECT_EQ(g.y - frame[2], 118) << "the frame's top edge";

    // The size change repainted the window at its restored size: the bar across all of it.
    const Image window = crop(waitIdle(), g.x, g.y, g.width, g.height);
    ASSERT_EQ(window.width, 792);
    EXPECT_EQ(window.at(224, 16), silver);
    EXPECT_EQ(window.at(791, 18), lime);
    EXPECT_EQ(window.at(300, 18), lime);
}

}  // namespace
}  // namespace zn::e2e
