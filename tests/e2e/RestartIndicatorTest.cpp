// The restart in the real window, made slow (zellnetz-slow-restart): while it works, the window
// shows the cleared drawing area and the yellow "--------------" over "Neustart".
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ProgramFixture.h"
#include "support/SlowRestartForm.h"

namespace zn::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t yellow = 0xFFFF00, silver = 0xC0C0C0, white = 0xFFFFFF;

class SlowRestart : public ProgramTest {
  protected:
    static void SetUpTestSuite() { start({{}, {}, {}, {}, "", ZN_SLOW_RESTART_PROGRAM}); }
};

TEST_F(SlowRestart, TheIndicatorAndTheClearedAreaShowWhileItRuns) {
    type("u");
    const Image before = windowImage();
    const Geometry g = geometry();
    ASSERT_EQ(before.at(224, 16), silver) << "\"Neustart\" is not where it belongs";
    click(230, 8);
    bool indicator = false;
    bool cleared = false;
    const auto until = std::chrono::steady_clock::now() + SlowRestartForm::pause - 500ms;
    while (!(indicator && cleared) && std::chrono::steady_clock::now() < until) {
        const Image screen = readXwd(shell("xwd -root -silent"));
        const Image window = crop(screen, g.x, g.y, g.width, g.height);
        indicator = window.at(224, 16) == yellow && window.at(260, 16) == yellow;
        // Nothing but white below the bar and above the bottom strip: the network is gone.
        cleared = true;
        for (int y = 30; y < g.height + 39 - 60 && cleared; y += 7)
            for (int x = 1; x < g.width && cleared; x += 5)
                cleared = window.at(x, y) == white;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(indicator) << "the indicator never showed during the restart";
    EXPECT_TRUE(cleared) << "the cleared drawing area never showed during the restart";
    // Afterwards the network as the headless restart draws it, with "Neustart" again. The
    // screen rests during the pause too, so the end of the restart is waited for first.
    bool done = false;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < end) {
        const Image screen = readXwd(shell("xwd -root -silent"));
        done = crop(screen, g.x, g.y, g.width, g.height).at(224, 16) == silver;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(done) << "the restart did not end";
    expectMatchesHeadless();
}

}  // namespace
}  // namespace zn::e2e
