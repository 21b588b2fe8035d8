// The history follows what the front end does: a restart starts it anew where the restart
// leaves the state (the generator goes on), a change of values between cycles is noted, a
// history over a simulation without a window keeps the state alone, and the simulation gets
// its hooks back when the history ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HistoryFixture.h"
#include "sim/SimulationHooks.h"
#include "support/WorkFolder.h"

namespace zn::test {
namespace {

const NetworkCase halfTransmission = randomNetwork(4, 50, 777);

// A restart resets the settings; the test's own come back, but the generator goes on.
void afterRestart(Program& p) {
    p.sim().settings.speed = -1;
    p.sim().settings.transmitPercent = halfTransmission.transmitPercent;
}

TEST(Following, ARestartStartsTheHistoryAnewWithTheGeneratorWhereItWas) {
    Program p(halfTransmission, history::HistorySettings{});
    p.spaces(30);
    p.clickRestart();
    afterRestart(p);
    p.spaces(20);
    EXPECT_EQ(p.history().earliest(), 0);
    EXPECT_EQ(p.history().furthest(), 20);
    for (const std::int32_t target : {5, 0, 17}) {
        p.history().goTo(target);
        Program q(halfTransmission);
        q.spaces(30);
        q.clickRestart();
        afterRestart(q);
        q.spaces(target);
        EXPECT_EQ(p.dump(), q.dump()) << "at " << target;
        EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u) << "at " << target;
    }
}

TEST(Following, ANotedChangeOfAPotentialIsPartOfTheCyclesAfterIt) {
    const NetworkCase network = randomNetwork(5);
    const auto poke = [](Program& p) {
        TZelle& cell = *p.sim().network.cellsInListOrder()[3];
        cell.potential() = cell.s + 1;
        p.sim().network.wake(cell);
    };
    Program p(network, history::HistorySettings{});
    p.spaces(40);
    p.history().goTo(20);
    poke(p);
    p.history().noteStateChange();
    p.spaces(10);
    // The cycles after 20 that ran before the change are no longer the history's.
    EXPECT_EQ(p.history().furthest(), 30);
    for (const std::int32_t target : {25, 20, 30, 10, 21}) {
        p.history().goTo(target);
        Program q(network);
        q.spaces(std::min(target, 20));
        if (target > 20) {
            poke(q);
            q.spaces(target - 20);
        }
        EXPECT_EQ(p.dump(), q.dump()) << "at " << target;
        EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u) << "at " << target;
    }
}

// The hidden commands and the log write their files into the working folder: a fresh one.
class InWorkFolder : public ::testing::Test {
  protected:
    test::WorkFolder folder_{"history"};
};

using FollowingTheWindow = InWorkFolder;

// The pixels that differ outside a box.
std::size_t differingOutside(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b, int width, const Rect& box) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
        const int x = static_cast<int>(k % static_cast<std::size_t>(width));
        const int y = static_cast<int>(k / static_cast<std::size_t>(width));
        n += a[k] != b[k] && !box.contains(x, y) ? 1 : 0;
    }
    return n;
}

// The state dump's command hides its caption's stand-in at its end: the paint after it redraws
// that part of the network. It leaves its own caption shown, and the window's controls stay as
// they are when the history goes back before the command.
TEST_F(FollowingTheWindow, TheRepaintAfterAHiddenCommandIsPartOfWhatFollowsIt) {
    const NetworkCase network = randomNetwork(7);
    const auto commands = [](Program& p, std::int32_t cycles) {
        p.spaces(std::min(cycles, 10));
        if (cycles > 10) {
            p.form().zustandsausgabe();
            p.spaces(cycles - 10);
        }
    };
    Program p(network, history::HistorySettings{});
    commands(p, 25);
    for (const std::int32_t target : {15, 5, 11, 25, 10}) {
        p.history().goTo(target);
        Program q(network);
        commands(q, target);
        EXPECT_EQ(p.dump(), q.dump()) << "at " << target;
        if (target > 10) {
            EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u) << "at " << target;
        } else {
            EXPECT_EQ(differingOutside(p.pixels(), q.pixels(), p.form().ClientWidth(),
                                       p.form().StaticText2.bounds()),
                      0u)
                << "at " << target;
        }
    }
}

// The open log shows two captions over the top bar; going back keeps them, as they are open.
TEST_F(FollowingTheWindow, TheLogsCaptionsStayWhileItIsOpen) {
    const NetworkCase network = randomNetwork(9);
    Program p(network, history::HistorySettings{});
    p.spaces(10);
    p.form().logstart();
    p.spaces(10);
    p.history().goTo(15);
    Program q(network);
    q.spaces(10);
    q.form().logstart();
    q.spaces(5);
    EXPECT_EQ(p.dump(), q.dump());
    EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u);
    p.form().logende();
    q.form().logende();
}

TEST(Following, AHistoryOverASimulationAloneKeepsItsState) {
    const NetworkCase network = randomNetwork(6, 50, 99);
    SimulationHooks hooks;
    Simulation sim(hooks, Text(*network.description), Text(network.schedule));
    history::History h(sim);
    sim.initialise();
    sim.settings.speed = -1;
    sim.settings.transmitPercent = network.transmitPercent;
    sim.random = Random(network.seed);
    for (int k = 0; k < 50; ++k)
        h.step();
    h.goTo(23);

    // The fresh run's firings, as the batch program's spike table numbers them.
    struct Firings : SimulationHooks {
        Simulation* sim = nullptr;
        std::vector<std::vector<std::int32_t>> byCell = std::vector<std::vector<std::int32_t>>(12);
        void cellFired(TZelle& cell) override { byCell[cell.place].push_back(sim->cycle); }
    } freshHooks;
    Simulation fresh(freshHooks, Text(*network.description), Text(network.schedule));
    freshHooks.sim = &fresh;
    fresh.initialise();
    fresh.settings.transmitPercent = network.transmitPercent;
    fresh.random = Random(network.seed);
    fresh.settings.speed = -1;
    for (int k = 0; k < 23; ++k)
        fresh.singleCycle();
    const auto dumpOf = [](const Simulation& s) {
        const std::string path = ::testing::TempDir() + "zn-history-alone.txt";
        writeStateDump(s, path);
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(dumpOf(sim), dumpOf(fresh));
    std::size_t firings = 0;
    for (std::uint32_t id = 0; id < 12; ++id) {
        EXPECT_EQ(h.cell(id)->firedIn, freshHooks.byCell[id]) << "cell " << id;
        firings += freshHooks.byCell[id].size();
    }
    EXPECT_GT(firings, 0u);
}

TEST(Following, TheSimulationGetsItsHooksBackWhenTheHistoryEnds) {
    SimulationHooks hooks;
    Simulation sim(hooks);
    {
        history::History h(sim);
        EXPECT_NE(&sim.hooks(), &hooks);
    }
    EXPECT_EQ(&sim.hooks(), &hooks);
}

}  // namespace
}  // namespace zn::test
