// The transmission: countdowns, random draws, deliveries with their weight change, ceiling and
// floor, and spikes lost at refractory targets.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingHooks.h"
#include "sim/Simulation.h"

namespace zn {
namespace {

class Transmission : public ::testing::Test {
  protected:
    // The simulation gets an empty description and schedule and is not initialised; the tests
    // build their network by hand. At 100 percent no draw holds a spike back, so countdowns fall
    // by one in each transmission.
    Transmission() : sim(hooks, {}, {}) {
        sim.settings.speed = -1;
        sim.settings.transmitPercent = 100;
    }

    // Gives the cell fixed values, so that a test changes only what it is about. Tests keep the
    // returned reference while they add more cells, so adding one must not move those already
    // there. Clearing the network ends its use.
    TZelle& cell(const char* name) {
        TZelle& c = sim.network.addCell(name);
        c.s = 50;
        c.r = 4;
        c.a = 1;
        c.v = c.vRest = c.h = 0;
        c.g = 1;
        return c;
    }
    // Puts a synapse on from with the given countdown, where 0 means that no spike is travelling.
    // The fields w, w0 and m all start at the same value; a test that needs another m or d sets it
    // afterwards.
    TSynapse& spike(TZelle& from, TZelle& to, double w, std::int32_t countdown) {
        TSynapse& s = sim.network.addSynapse(from);
        s.target = &to;
        s.w = s.w0 = s.m = w;
        s.d = 2;
        s.i = 1;
        sim.network.setCountdown(s, countdown);
        return s;
    }

    RecordingHooks hooks;
    Simulation sim;
};

TEST_F(Transmission, ASpikeFiredWithDelayTwoArrivesInTheSecondCycleAfter) {
    TZelle& target = cell("T");
    TZelle& source = cell("S");
    TSynapse& y = spike(source, target, 12, 0);
    source.potential() = 50;
    sim.updateCells();  // fires: countdown 3
    // Firing sets the countdown to the delay plus one. The first transmission belongs to the
    // firing cycle itself, so 3 falls to 2 there, to 1 in the next cycle and to 0 in the second
    // after it, when the weight 12 arrives.
    const std::int32_t countdowns[] = {2, 1, 0};
    const double potentials[] = {0, 0, 12};
    for (std::size_t k = 0; k < 3; ++k) {
        sim.transmitSpikes();
        EXPECT_EQ(sim.network.countdown(y), countdowns[k]) << k;
        EXPECT_EQ(target.potential(), potentials[k]) << k;
    }
}

TEST_F(Transmission, ASpikeAtARefractoryTargetIsLost) {
    TZelle& target = cell("T");
    target.refractoryLeft() = 2;
    target.potential() = 3;
    TSynapse& y = spike(cell("S"), target, 12, 1);
    // An m above the weight and a v other than 0 are what lets a delivery change the weight in the
    // table of the next test, so an unchanged 12 shows that a lost spike leaves the weight alone
    // too.
    y.m = 20;
    target.v = 1;
    sim.transmitSpikes();
    EXPECT_EQ(sim.network.countdown(y), 0);
    EXPECT_EQ(y.w, 12.0);
    EXPECT_EQ(target.potential(), 3.0);
}

struct DeliveryCase {
    double l;
    double v;
    double w;
    double m;
    // Also the expected potential of the target: the weight is changed first, and the new value is
    // what gets delivered.
    double weightAfter;
};

TEST_F(Transmission, DeliveriesChangeTheWeightByTheTargetsModulation) {
    // The first row adds 2 * 0.5 to 10 and gives 11. The second goes half the way from 10 to 20
    // and gives 15. The fifth would reach 10 + 20 * 1 = 30 and is cut to 12.
    const DeliveryCase cases[] = {
        {2, 0.5, 10, 20, 11},   // learning increment
        {-1, 0.5, 10, 20, 15},  // towards the ceiling
        {-1, 0.5, -5, 20, -5},  // an inhibitory weight does not change
        {-1, 0.5, 0, 20, 0},    //
        {20, 1, 10, 12, 12},    // capped at the ceiling
        {-1, 0, 12, 12, 12},    // the built-in network: always the initial weight
    };
    for (const DeliveryCase& c : cases) {
        sim.network.clear();
        TZelle& target = cell("T");
        target.v = c.v;
        TSynapse& y = spike(cell("S"), target, c.w, 1);
        y.m = c.m;
        y.l = c.l;
        sim.transmitSpikes();
        EXPECT_EQ(y.w, c.weightAfter) << c.l << ' ' << c.w;
        EXPECT_EQ(target.potential(), c.weightAfter) << c.l << ' ' << c.w;
    }
}

// The first delivery gives -48, above the floor; the second would give -96 and is raised to -50.
TEST_F(Transmission, ThePotentialIsFlooredAfterEachDelivery) {
    TZelle& target = cell("T");
    TZelle& source = cell("S");
    spike(source, target, -48, 1);
    spike(source, target, -48, 1);
    sim.transmitSpikes();
    EXPECT_EQ(target.potential(), -50.0);
}

TEST_F(Transmission, DeliveriesFollowListOrder) {
    struct Case {
        double first;
        double second;
        double potential;
    };
    // The newest synapse of a cell is delivered first.
    const Case cases[] = {{-48, 55, 5}, {55, -48, -33}};
    for (const Case& c : cases) {
        sim.network.clear();
        TZelle& target = cell("T");
        target.potential() = -40;
        TZelle& source = cell("S");
        // The spike to be delivered second is added first, because the newest synapse comes first.
        spike(source, target, c.second, 1);
        spike(source, target, c.first, 1);
        sim.transmitSpikes();
        EXPECT_EQ(target.potential(), c.potential) << c.first;
    }
}

// Firing sets the countdown to the delay plus one: -1 gives 0, which is no spike at all, and -2
// gives -1, which moves away from 1, the value at which a spike is delivered. Two transmissions
// take it to -3.
TEST_F(Transmission, NegativeDelaysNeverDeliver) {
    TZelle& target = cell("T");
    TZelle& source = cell("S");
    TSynapse& unset = spike(source, target, 12, 0);
    unset.d = -1;
    TSynapse& negative = spike(source, target, 12, 0);
    negative.d = -2;
    source.potential() = 50;
    sim.updateCells();
    EXPECT_EQ(sim.network.countdown(unset), 0);
    EXPECT_EQ(sim.network.countdown(negative), -1);
    sim.transmitSpikes();
    sim.transmitSpikes();
    EXPECT_EQ(sim.network.countdown(unset), 0);
    EXPECT_EQ(sim.network.countdown(negative), -3);
    EXPECT_EQ(target.potential(), 0.0);
}

TEST_F(Transmission, TheLowestCountdownWrapsAround) {
    TSynapse& y = spike(cell("S"), cell("T"), 1, -2147483647 - 1);
    sim.transmitSpikes();
    EXPECT_EQ(sim.network.countdown(y), 2147483647);
}

// Of the countdowns 0, 2, 1, 7 and -3, only 2, 7 and -3 take a draw: 0 has no spike, and 1 is
// delivered without one. A new generator advanced by three draws must then give the same next
// number as the simulation's, which relies on both starting from the same state.
TEST_F(Transmission, OneDrawPerTravellingSpike) {
    TZelle& target = cell("T");
    TZelle& source = cell("S");
    spike(source, target, 1, 0);
    spike(source, target, 1, 2);
    spike(source, target, 1, 1);
    spike(source, target, 1, 7);
    spike(source, target, 1, -3);
    sim.transmitSpikes();
    Random fresh;
    for (int k = 0; k < 3; ++k)
        fresh.next(100);
    EXPECT_EQ(sim.random.next(1000000), fresh.next(1000000));
}

// Only the synapses with a spike are visited, yet the draws must fall as in a walk over every
// synapse in list order: checked against such a walk over 130 synapses with mixed delays.
TEST_F(Transmission, DrawsFallAsInAWalkOverEverySynapse) {
    sim.settings.transmitPercent = 50;
    TZelle& target = cell("T");
    target.refractoryLeft() = 1000;  // every arrival is lost, so the weights stay as they are
    TZelle& source = cell("S");
    // Every third synapse gets delay -1 and so carries no spike after the firing. The others get
    // 1, 2, 4, 5, 7 or 8, which gives countdowns from 2 to 9.
    for (int k = 0; k < 130; ++k)
        spike(source, target, 1, 0).d = k % 3 == 0 ? -1 : k % 9;
    source.potential() = 50;
    sim.updateCells();
    std::vector<std::int32_t> expected;
    for (const TSynapse* y : sim.network.synapsesInListOrder())
        expected.push_back(sim.network.countdown(*y));
    Random walk;
    for (int cycle = 0; cycle < 12; ++cycle) {
        sim.transmitSpikes();
        for (std::int32_t& countdown : expected) {
            // The model rule: an arrival takes no draw, a synapse without a spike is passed over,
            // and any other countdown falls only if its draw is at most 50. One draw too many, or
            // in another order, shifts the numbers for the synapses that follow.
            if (countdown == 1)
                countdown = 0;
            else if (countdown != 0 && walk.next(100) <= 50)
                --countdown;
        }
        std::vector<std::int32_t> actual;
        for (const TSynapse* y : sim.network.synapsesInListOrder())
            actual.push_back(sim.network.countdown(*y));
        ASSERT_EQ(actual, expected) << "cycle " << cycle;
    }
}

// A spike moves on only when its draw is at most the percentage, and no draw is as low as -1. The
// countdown is still 3 after ten transmissions.
TEST_F(Transmission, ANegativePercentageHoldsEverySpike) {
    sim.settings.transmitPercent = -1;
    TSynapse& y = spike(cell("S"), cell("T"), 1, 3);
    for (int k = 0; k < 10; ++k)
        sim.transmitSpikes();
    EXPECT_EQ(sim.network.countdown(y), 3);
}

}  // namespace
}  // namespace zn
