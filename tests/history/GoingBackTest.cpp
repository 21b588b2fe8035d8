// Going back and forth in the history: each cycle gone to is the state of a fresh program that
// ran as many single cycles (its state dump byte for byte, its canvas pixel for pixel), on the
// built-in network, on small networks with learning and modulated synapses, and at 50 %
// transmission with a seed of its own; under several checkpoint policies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "HistoryFixture.h"

namespace zn::test {
namespace {

struct Policy {
    std::string name;
    history::HistorySettings settings;
};

void PrintTo(const Policy& p, std::ostream* os) {
    *os << p.name;
}

history::HistorySettings every(std::int32_t cycles) {
    history::HistorySettings s;
    s.everyCycles = cycles;
    return s;
}

// So little memory that only the first checkpoint and a few others stay.
history::HistorySettings starved() {
    history::HistorySettings s = every(1);
    s.memoryBytes = 64 << 10;
    return s;
}

const Policy policies[] = {
    {"EveryCycle", every(1)},
    {"EveryFifthCycle", every(5)},
    {"ByCost", {}},
    {"StarvedOfMemory", starved()},
};

const NetworkCase networks[] = {
    {"builtin", std::nullopt, {}, 100, 0},
    randomNetwork(1),
    randomNetwork(2),
    randomNetwork(3, 50, 12345),
};

// A fresh program after `cycles` single cycles, with a redraw after `redrawAt` cycles if that
// comes first.
struct Reference {
    std::string dump;
    std::vector<std::uint32_t> pixels;
};

Reference fresh(const NetworkCase& network, std::int32_t cycles, std::int32_t redrawAt = -1) {
    Program p(network);
    if (redrawAt >= 0 && redrawAt < cycles) {
        p.spaces(redrawAt);
        p.clickNetwork();
        p.spaces(cycles - redrawAt);
    } else {
        p.spaces(cycles);
    }
    return {p.dump(), p.pixels()};
}

void expectAsFresh(Program& p, const NetworkCase& network, std::int32_t cycles,
                   std::int32_t redrawAt = -1) {
    ASSERT_EQ(p.sim().cycle, cycles);
    const Reference r = fresh(network, cycles, redrawAt);
    EXPECT_EQ(p.dump(), r.dump) << "state dump at cycle " << cycles;
    EXPECT_EQ(differing(p.pixels(), r.pixels), 0u) << "pixels at cycle " << cycles;
}

class GoingBack : public ::testing::TestWithParam<std::tuple<NetworkCase, Policy>> {
  protected:
    const NetworkCase& network() const { return std::get<0>(GetParam()); }
    const history::HistorySettings& settings() const { return std::get<1>(GetParam()).settings; }
};

TEST_P(GoingBack, EachCycleGoneToIsAFreshProgramsAfterAsManyCycles) {
    Program p(network(), settings());
    p.spaces(60);
    for (const std::int32_t target : {59, 17, 40, 0, 33, 60, 1, 75}) {
        p.history().goTo(target);
        expectAsFresh(p, network(), target);
    }
    EXPECT_EQ(p.history().furthest(), 75);
}

TEST_P(GoingBack, CyclesRunOnwardAfterGoingBackAreThoseOfAFreshProgram) {
    Program p(network(), settings());
    p.keys("u");
    p.spaces(30);
    const std::int32_t reached = p.sim().cycle;
    p.history().goTo(reached / 3);
    p.spaces(5);
    expectAsFresh(p, network(), reached / 3 + 5);
    p.keys("u");
    const std::int32_t stopped = p.sim().cycle;
    // A run until stop ends at the stop mark after the cycle gone to, as it would have there.
    Program q(network());
    q.spaces(reached / 3 + 5);
    q.keys("u");
    EXPECT_EQ(stopped, q.sim().cycle);
    EXPECT_EQ(p.dump(), q.dump());
    EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u);
}

TEST_P(GoingBack, TheRecordAfterGoingBackIsTheRecordOfNeverHavingGoneBack) {
    Program straight(network(), settings());
    straight.spaces(90);
    Program winding(network(), settings());
    winding.spaces(50);
    winding.history().goTo(12);
    winding.spaces(20);
    winding.history().goTo(45);
    winding.history().goTo(3);
    winding.history().goTo(90);
    for (std::uint32_t id = 0; id < straight.sim().network.cellCount(); ++id) {
        EXPECT_EQ(winding.history().cell(id)->firedIn, straight.history().cell(id)->firedIn)
            << "cell " << id;
    }
    for (std::uint32_t id = 0; id < straight.sim().network.synapseCount(); ++id) {
        const auto a = winding.history().synapse(id);
        const auto b = straight.history().synapse(id);
        EXPECT_EQ(a->startWeight, b->startWeight);
        ASSERT_EQ(a->changes.size(), b->changes.size()) << "synapse " << id;
        for (std::size_t k = 0; k < a->changes.size(); ++k) {
            EXPECT_EQ(a->changes[k].cycle, b->changes[k].cycle);
            EXPECT_EQ(a->changes[k].w, b->changes[k].w);
        }
    }
}

TEST_P(GoingBack, ARedrawBetweenCyclesIsPartOfWhatFollowsIt) {
    Program p(network(), settings());
    p.spaces(25);
    p.clickNetwork();
    p.spaces(15);
    for (const std::int32_t target : {30, 25, 10, 40, 26}) {
        p.history().goTo(target);
        expectAsFresh(p, network(), target, 25);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, GoingBack,
                         ::testing::Combine(::testing::ValuesIn(networks),
                                            ::testing::ValuesIn(policies)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zn::test
