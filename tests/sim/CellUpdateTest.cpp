// The cell update: firing, decay, refractoriness, the modulation value and the weights.
#include <gtest/gtest.h>

#include "RecordingHooks.h"
#include "sim/Simulation.h"

namespace zn {
namespace {

// Builds small networks by hand, runs updateCells and compares potentials, refractory counts,
// modulation values, weights and countdowns with worked numbers. The fixture's helpers fill in a
// cell and a synapse, so that a test sets just the fields it is about. LoadedWeights lets
// Simulation read a description instead and checks the weights after singleCycle. The recorded
// hook calls show when refractory ends are drawn and in which order the cells have their turns.
class CellUpdate : public ::testing::Test {
  protected:
    CellUpdate() : sim(hooks, {}, {}) { sim.settings.speed = -1; }

    // A cell with the defaults that the description reader's fill step gives.
    TZelle& cell(const char* name) {
        TZelle& c = sim.network.addCell(name);
        c.s = 50;
        c.r = 4;
        c.a = 0.5;
        c.v = 0;
        c.vRest = 0;
        c.g = 1;
        c.h = 0;
        return c;
    }
    // w, w0 and m start out equal and i is 1, so the update leaves the weight alone unless a test
    // changes i or the target is inhibited.
    TSynapse& synapse(TZelle& from, TZelle& to, double w, std::int32_t d) {
        TSynapse& s = sim.network.addSynapse(from);
        s.target = &to;
        s.w = s.w0 = s.m = w;
        s.d = d;
        s.i = 1;
        return s;
    }

    // Must stand before sim: members are built in this order, and the constructor hands hooks to
    // sim.
    RecordingHooks hooks;
    Simulation sim;
};

TEST_F(CellUpdate, APotentialAtTheThresholdFires) {
    TZelle& c = cell("A");
    TSynapse& out = synapse(c, c, 12, 2);
    sim.network.setCountdown(out, 2);  // a spike in flight is replaced
    c.potential() = 50;
    sim.updateCells();
    EXPECT_EQ(c.potential(), 0.0);
    EXPECT_EQ(c.refractoryLeft(), 4);
    // The countdown restarts at d + 1, here 2 + 1, whatever was set before.
    EXPECT_EQ(sim.network.countdown(out), 3);
}

TEST_F(CellUpdate, ASilentCellDecaysAlsoWhenNegative) {
    TZelle& a = cell("A");
    TZelle& b = cell("B");
    a.potential() = 49.5;
    b.potential() = -40;
    sim.updateCells();
    EXPECT_EQ(a.potential(), 24.75);
    EXPECT_EQ(b.potential(), -20.0);
}

TEST_F(CellUpdate, TheRefractoryPeriodRunsDownAndItsEndIsDrawn) {
    TZelle& c = cell("A");
    c.potential() = 60;
    // 60 is above the threshold of 50, so the first update fires and sets the count to r = 4. The
    // next four take off one each. The end is drawn in the update that goes from 1 to 0, and not
    // again while the count stays at 0.
    const std::int32_t expected[] = {4, 3, 2, 1, 0, 0};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        hooks.events.clear();
        sim.updateCells();
        EXPECT_EQ(c.refractoryLeft(), expected[k]) << k;
        const std::vector<std::string> drawn =
            k == 4 ? std::vector<std::string>{"refractory end A"} : std::vector<std::string>{};
        EXPECT_EQ(hooks.events, drawn) << k;
    }
}

TEST_F(CellUpdate, RefractoryEndsAreDrawnAtEachCellsTurn) {
    TZelle& a = cell("A");
    TZelle& b = cell("B");
    TZelle& c = cell("C");
    a.refractoryLeft() = 1;
    c.refractoryLeft() = 1;
    b.refractoryLeft() = 2;
    sim.updateCells();
    // C was added last and yet comes first, so the turns run from the newest cell to the oldest. B
    // only goes from 2 to 1 and draws nothing.
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"refractory end C", "refractory end A"}));
}

TEST_F(CellUpdate, AStimulatedRefractoryCellFiresAgain) {
    TZelle& c = cell("A");
    c.refractoryLeft() = 2;
    c.potential() = 60;
    sim.updateCells();
    EXPECT_EQ(c.refractoryLeft(), 4);
    EXPECT_TRUE(hooks.events.empty());
}

TEST_F(CellUpdate, NegativeRefractoryLeftNeverCountsDownNorRelaxes) {
    TZelle& c = cell("A");
    c.refractoryLeft() = -3;
    c.g = 0.5;
    c.v = 0.4;
    sim.updateCells();
    EXPECT_EQ(c.refractoryLeft(), -3);
    EXPECT_EQ(c.v, 0.4);
}

struct FiringCase {
    double h;
    double v;
    double after;
};

TEST_F(CellUpdate, FiringMovesTheModulationValue) {
    // The expected values fit v + h * (1 - v) for a positive h, 0.2 + 0.5 * 0.8 = 0.6, and v + h *
    // v for a negative one, 0.2 - 0.5 * 0.2 = 0.1.
    const FiringCase cases[] = {{0.5, 0.2, 0.6}, {-0.5, 0.2, 0.1}, {0, 0.3, 0.3}};
    for (const FiringCase& f : cases) {
        sim.network.clear();
        TZelle& c = cell("A");
        c.h = f.h;
        c.v = f.v;
        c.potential() = 50;
        sim.updateCells();
        EXPECT_DOUBLE_EQ(c.v, f.after) << f.h;
    }
}

TEST_F(CellUpdate, WithZeroRefractoryPeriodRelaxationFollowsFiring) {
    TZelle& c = cell("A");
    c.r = 0;
    c.h = 0.5;
    c.v = 0.2;
    c.g = 0.5;
    c.potential() = 50;
    sim.updateCells();
    EXPECT_DOUBLE_EQ(c.v, 0.3);  // 0.6 from the firing, halved
}

struct RelaxCase {
    double g;
    double h;
    double v;
    double vRest;
    double after;
};

TEST_F(CellUpdate, RelaxationDecaysOrGrowsTowardsTheRestingValue) {
    // No cell here fires or is refractory, so relaxation alone acts on v. The growth row fits v +
    // (g - 1) * v * (1 - v), that is 0.5 + 0.5 * 0.5 * 0.5 = 0.625; the row after it cuts the same
    // value to a vRest of 0.6.
    const RelaxCase cases[] = {
        {0.5, 0.5, 0.3, 0.2, 0.2},     // decay to 0.15, floored at vRest
        {0.5, 0.0, 0.3, 0.2, 0.15},    // no floor when h <= 0
        {0.5, -0.5, 0.3, 0.2, 0.15},   //
        {1.5, 0.0, 0.5, 1.0, 0.625},   // growth
        {1.5, 0.0, 0.5, 0.6, 0.6},     // capped at vRest
        {1.0, 0.0, 0.25, 0.25, 0.25},  // the defaults keep v
    };
    for (const RelaxCase& r : cases) {
        sim.network.clear();
        TZelle& c = cell("A");
        c.g = r.g;
        c.h = r.h;
        c.v = r.v;
        c.vRest = r.vRest;
        sim.updateCells();
        EXPECT_DOUBLE_EQ(c.v, r.after) << r.g << ' ' << r.h << ' ' << r.vRest;
    }
}

TEST_F(CellUpdate, WeightsAreModulatedByTheTargetsState) {
    TZelle& plain = cell("P");
    TZelle& inhibited = cell("I");
    inhibited.h = -1;
    inhibited.v = 0.5;
    inhibited.vRest = 1;
    TZelle& source = cell("S");
    TSynapse& toPlain = synapse(source, plain, 10, 2);
    TSynapse& toInhibited = synapse(source, inhibited, 10, 2);
    toPlain.i = 0.5;
    toInhibited.i = 0.5;
    sim.updateCells();
    EXPECT_EQ(toPlain.w, 5.0);
    EXPECT_EQ(toInhibited.w, 7.5);
    sim.updateCells();
    // The factor works on the current w and not on w0: 10 becomes 5, then 2.5.
    EXPECT_EQ(toPlain.w, 2.5);
}

// Weights given by a loaded description move by the same rule: a cell is passed over only when
// none of its weights can move.
TEST(LoadedWeights, MoveUnlessEveryFactorIsOneAndNoTargetIsInhibited) {
    RecordingHooks hooks;
    Simulation sim(hooks, {"z P 1 1 ",  "z I 1 3 ",  "h -0.5 ",   "v 0.5 ",   "z S 1 5 ",
                           "c P 10 2 ", "i 0.5 ",    "c I 10 2 ", "i 0.5 ",   "z F 1 7 ",
                           "c P 10 2 ", "c P 10 2 ", "i 1 ",      "z G 1 9 ", "c I 10 2 ",
                           "f ",        "s 50 ",     "r 4 ",      "a 0.5 ",   "<<<"},
                   {". "});
    sim.initialise();
    sim.settings.speed = -1;
    sim.singleCycle();
    const TZelle& s = *sim.network.findCell("S");
    EXPECT_EQ(s.synapses->w, 7.5);  // to I: ((1 - 0.5) + 0.5 * 0.5) * 10
    EXPECT_EQ(s.synapses->next->w, 5.0);
    EXPECT_FALSE(sim.network.kindOf(s).weightsFixed);
    const TZelle& f = *sim.network.findCell("F");
    EXPECT_TRUE(sim.network.kindOf(f).weightsFixed);
    EXPECT_EQ(f.synapses->w, 10.0);
    // An inhibited target moves even a weight whose factor is 1.
    EXPECT_FALSE(sim.network.kindOf(*sim.network.findCell("G")).weightsFixed);
}

TEST_F(CellUpdate, AHugeDelayWrapsTheCountdown) {
    TZelle& c = cell("A");
    TSynapse& out = synapse(c, c, 1, 2147483647);
    c.potential() = 50;
    sim.updateCells();
    // d + 1 goes past the largest 32-bit value and wraps to the smallest, which is written as a
    // difference because 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(sim.network.countdown(out), -2147483647 - 1);
}

TEST_F(CellUpdate, AnEmptyListIsOnlyThePause) {
    sim.updateCells();
    EXPECT_TRUE(hooks.events.empty());
}

}  // namespace
}  // namespace zn
