// Cells at rest: the cell update passes over a cell whose update would change nothing, and an
// arrival wakes it, so that its potential follows the same steps as if it had never rested.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RecordingHooks.h"
#include "sim/Simulation.h"

namespace zn {
namespace {

// A cell whose update leaves v and the weights as they are (v, vRest and h 0, g 1).
TZelle& fixedCell(Simulation& sim, const char* name, double a, std::int32_t r) {
    TZelle& c = sim.network.addCell(name);
    c.s = 50;
    c.r = r;
    c.a = a;
    c.v = c.vRest = c.h = 0;
    c.g = 1;
    return c;
}

// Three sources fire together in the first cycle; their spikes of weight 20 reach the target
// in cycles 3, 5 and 7. Between the arrivals the target's decay by a leaves it as it is (a = 1,
// or a potential of 0), so it rests.
class RestingTarget : public ::testing::Test {
  protected:
    RestingTarget() : sim(hooks, {}, {}) {
        sim.settings.speed = -1;
        sim.settings.transmitPercent = 100;
    }

    TZelle& cell(const char* name, double a) { return fixedCell(sim, name, a, 4); }

    // The target's potential after each of nine cycles.
    std::vector<double> run(double a) {
        TZelle& target = cell("T", a);
        for (const std::int32_t d : {6, 4, 2}) {
            TZelle& source = cell("S", 1);
            source.potential() = 50;
            TSynapse& s = sim.network.addSynapse(source);
            s.target = &target;
            s.w = s.w0 = s.m = 20;
            s.d = d;
            s.i = 1;
        }
        markFixedCells(sim.network);
        std::vector<double> potentials;
        for (int k = 0; k < 9; ++k) {
            sim.updateCells();
            sim.transmitSpikes();
            potentials.push_back(target.potential());
        }
        return potentials;
    }

    RecordingHooks hooks;
    Simulation sim;
};

TEST_F(RestingTarget, ArrivalsAddUpAtATargetWhoseDecayChangesNothing) {
    // The third arrival lifts it to 60: it fires in the eighth cycle, then is refractory.
    EXPECT_EQ(run(1), (std::vector<double>{0, 0, 20, 20, 40, 40, 60, 0, 0}));
}

TEST_F(RestingTarget, ATargetWokenFromZeroDecaysAgainUntilTheNextArrival) {
    EXPECT_EQ(run(0.5), (std::vector<double>{0, 0, 20, 10, 25, 12.5, 26.25, 13.125, 6.5625}));
}

TEST_F(RestingTarget, ATargetWhoseDecayFlipsTheSignOfZeroNeverRests) {
    // 0 times -0.5 is -0: the bits change, so the update must not pass over the cell.
    const std::vector<double> potentials = run(-0.5);
    EXPECT_TRUE(std::signbit(potentials[0]));
    EXPECT_FALSE(std::signbit(potentials[1]));
    EXPECT_EQ(potentials[2], 20);
    EXPECT_EQ(potentials[3], -10);
}

// A cell that only decays (below its threshold, past its refractory period, v and weights
// fixed) takes the short update; its potential and whether it rests must come out as the full
// update gives them, also for values at the edges of the number range.
TEST(DecayOnly, PotentialAndRestAsTheFullUpdateGivesThem) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double tiniest = std::numeric_limits<double>::denorm_min();
    struct Case {
        double potential, s, a;
        double after;  // the potential after one update
        bool rests;    // passed over by the next update
    };
    const Case cases[] = {
        {40, 50, 0.5, 20, false},
        {0, 50, 0.92, 0, true},
        {-8, 50, 0.25, -2, false},
        {tiniest, 50, 0.92, tiniest, true},  // 0.92 of the smallest step rounds back to it
        {tiniest, 50, 0.4, 0, true},         // 0.4 of it rounds to 0
        {30, 50, 2, 60, false},              // above the threshold now: fires next time
        {-0.0, 50, -1, 0, false},            // the sign of 0 flips every cycle
        {inf, nan, 0.5, inf, true},          // inf >= NaN is false: it never fires
        {nan, 50, 0.5, nan, true},
        {-inf, -1, 0.5, -inf, true},
    };
    for (const Case& c : cases) {
        RecordingHooks hooks;
        Simulation sim(hooks, {}, {});
        sim.settings.speed = -1;
        TZelle& cell = fixedCell(sim, "A", c.a, 4);
        cell.s = c.s;
        cell.potential() = c.potential;
        markFixedCells(sim.network);
        sim.updateCells();
        EXPECT_TRUE(std::isnan(c.after)
                        ? std::isnan(cell.potential())
                        : cell.potential() == c.after &&
                              std::signbit(cell.potential()) == std::signbit(c.after))
            << c.potential << " times " << c.a << " gave " << cell.potential();
        EXPECT_EQ(cell.refractoryLeft(), 0);
        bool visited = false;
        const auto visit = [&](CellState&, std::size_t) {
            visited = true;
            return ActiveCells::Next::update;
        };
        sim.network.activeCells().visitAwakeStates(0, 1, false, visit, visit);
        EXPECT_EQ(!visited, c.rests) << c.potential << " times " << c.a;
    }
}

// Cells that only decay side by side, each updated once a cycle as it moves between decaying,
// a full update and rest: a = 2 drives one over its threshold (56 in the third cycle), so that
// it fires in the fourth and ends its refractory period in the sixth.
TEST(DecayingCells, FollowTheirUpdatesOverManyCycles) {
    struct Case {
        const char* name;
        double a, start;
        double potentials[6];  // after each of six cycles
    };
    const Case cases[] = {
        {"A", 2, 7, {14, 28, 56, 0, 0, 0}},
        {"B", -1, 8, {-8, 8, -8, 8, -8, 8}},
        {"C", 0.5, 3, {1.5, 0.75, 0.375, 0.1875, 0.09375, 0.046875}},
        {"D", 1, 20, {20, 20, 20, 20, 20, 20}},
    };
    RecordingHooks hooks;
    Simulation sim(hooks, {}, {});
    sim.settings.speed = -1;
    std::vector<TZelle*> cells;
    for (const Case& c : cases) {
        TZelle& cell = fixedCell(sim, c.name, c.a, 2);
        cell.potential() = c.start;
        cells.push_back(&cell);
    }
    markFixedCells(sim.network);
    for (int cycle = 0; cycle < 6; ++cycle) {
        sim.updateCells();
        for (std::size_t k = 0; k < cells.size(); ++k)
            EXPECT_EQ(cells[k]->potential(), cases[k].potentials[cycle])
                << cases[k].name << " in cycle " << cycle + 1;
    }
    EXPECT_EQ(cells[0]->refractoryLeft(), 0);
    EXPECT_EQ(hooks.count("refractory end A"), 1u);
}

}  // namespace
}  // namespace zn
