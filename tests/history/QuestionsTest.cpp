// The questions about one cell or synapse on the three-cell network of HistoryFixture.h, against
// its run worked out by hand from the documented rules.
//
// Each cycle: the cells in list order (C, B, A) fire at s or more (potential 0, refractory count
// r, a spike down each synapse: countdown d + 1) or decay by a and count down; the schedule sets
// A to s + 10 = 20 at cycles 0 and 5; the synapses in list order (B->C, A->C, A->B) then deliver
// at countdown 1 or count down. A->B learns: w = l v + w = 2 * 0.5 + w at each arrival (below its
// ceiling 20); the others keep w (their v is 0). So:
//   cycle 0: A = 20.
//   cycle 1: A fires (refractory 2); A->C (d 0) arrives at once: C = 4; A->B on its way.
//   cycle 2: A->B arrives: w = 13, B = 13.
//   cycle 3: B fires (refractory 3), B->C countdown 3 -> 2. Stop mark.
//   cycle 5: B->C arrives: C = 16; A = 20 again.
//   cycle 6: A fires; A->C arrives at once: C = 20.
//   cycle 7: C fires (refractory 1); A->B arrives: w = 14, B = 14.
//   cycle 8: B fires, B->C countdown 3 -> 2.
//   cycle 10: B->C arrives: C = 12 (a = 1 keeps it). Cycle 12: stop mark and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HistoryFixture.h"

namespace zn::test {
namespace {

using history::Arrival;

using namespace three;

struct Ways {
    std::string name;
    history::HistorySettings settings;
};

void PrintTo(const Ways& w, std::ostream* os) {
    *os << w.name;
}

history::HistorySettings recordingNoWeights() {
    history::HistorySettings s;
    s.recordWeightsUpTo = 0;
    return s;
}

// Too little memory to keep any record: every answer about the past comes from a replay.
history::HistorySettings keepingNoRecords() {
    history::HistorySettings s;
    s.memoryBytes = 1;
    return s;
}

const Ways ways[] = {
    {"Recorded", {}},
    {"WeightsByReplay", recordingNoWeights()},
    {"AllByReplay", keepingNoRecords()},
};

class Questions : public ::testing::TestWithParam<Ways> {
  protected:
    Questions() : p(threeCells(), GetParam().settings) {}
    history::History& h() { return p.history(); }
    Program p;
};

TEST_P(Questions, ACellsFieldsAreThoseOfItsDescription) {
    p.spaces(9);
    struct Expected {
        std::uint32_t id;
        std::string name;
        std::int32_t row, column;
        double s;
        std::int32_t r;
        double a, v, vRest, g, h;
    };
    const Expected table[] = {
        {C, "C", 3, 5, 20, 1, 1, 0, 0, 1, 0},
        {B, "B", 1, 8, 10, 3, 0.5, 0.5, 0.5, 1, 0},
        {A, "A", 1, 2, 10, 2, 0.5, 0, 0, 1, 0},
    };
    for (const Expected& e : table) {
        const auto cell = h().cell(e.id);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->id, e.id);
        EXPECT_EQ(cell->name, e.name);
        EXPECT_EQ(cell->row, e.row);
        EXPECT_EQ(cell->column, e.column);
        EXPECT_EQ(cell->s, e.s);
        EXPECT_EQ(cell->r, e.r);
        EXPECT_EQ(cell->a, e.a);
        EXPECT_EQ(cell->v, e.v);
        EXPECT_EQ(cell->vRest, e.vRest);
        EXPECT_EQ(cell->g, e.g);
        EXPECT_EQ(cell->h, e.h);
    }
    EXPECT_FALSE(h().cell(3).has_value());
    EXPECT_FALSE(h().synapse(3).has_value());
}

TEST_P(Questions, PotentialsRefractoryCountsAndFiringsFollowTheRunAndGoBackWithIt) {
    p.spaces(13);
    struct Expected {
        std::int32_t cycle;
        std::uint32_t id;
        double potential;
        std::int32_t refractoryLeft;
        std::vector<std::int32_t> firedIn;
    };
    // In an order that goes back and forth.
    const Expected table[] = {
        {13, C, 12, 0, {7}},  {13, B, 0, 0, {3, 8}}, {13, A, 0, 0, {1, 6}}, {2, C, 4, 0, {}},
        {2, B, 0, 0, {}},     {2, A, 0, 2, {1}},     {6, C, 16, 0, {}},     {6, B, 0, 1, {3}},
        {6, A, 20, 0, {1}},   {8, C, 0, 1, {7}},     {8, B, 14, 0, {3}},    {8, A, 0, 1, {1, 6}},
        {4, B, 0, 3, {3}},    {0, A, 0, 0, {}},      {1, A, 20, 0, {}},     {11, C, 12, 0, {7}},
        {9, B, 0, 3, {3, 8}},
    };
    for (const Expected& e : table) {
        h().goTo(e.cycle);
        const auto cell = h().cell(e.id);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->potential, e.potential) << "cell " << e.id << " at " << e.cycle;
        EXPECT_EQ(cell->refractoryLeft, e.refractoryLeft) << "cell " << e.id << " at " << e.cycle;
        EXPECT_EQ(cell->firedIn, e.firedIn) << "cell " << e.id << " at " << e.cycle;
    }
}

void expectSynapse(const history::SynapseInfo& got, const history::SynapseInfo& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.source, want.source) << "synapse " << want.id;
    EXPECT_EQ(got.target, want.target) << "synapse " << want.id;
    EXPECT_EQ(got.w, want.w) << "synapse " << want.id;
    EXPECT_EQ(got.d, want.d) << "synapse " << want.id;
    EXPECT_EQ(got.i, want.i) << "synapse " << want.id;
    EXPECT_EQ(got.m, want.m) << "synapse " << want.id;
    EXPECT_EQ(got.l, want.l) << "synapse " << want.id;
    EXPECT_EQ(got.countdown, want.countdown) << "synapse " << want.id;
    ASSERT_EQ(got.spike.has_value(), want.spike.has_value()) << "synapse " << want.id;
    if (want.spike) {
        EXPECT_EQ(got.spike->cycle, want.spike->cycle) << "synapse " << want.id;
        EXPECT_EQ(got.spike->exact, want.spike->exact) << "synapse " << want.id;
    }
}

// B->C, A->C and A->B as the run has them: their weights, and countdowns with the cycle of
// arrival (countdown k before cycle c: it arrives in c + k - 1).
history::SynapseInfo bToC(std::int32_t countdown = 0, std::optional<Arrival> spike = {}) {
    return {BtoC, B, C, 12, 2, 1, 12, -1, countdown, spike};
}
history::SynapseInfo aToC() {
    return {AtoC, A, C, 4, 0, 1, 4, -1, 0, std::nullopt};
}
history::SynapseInfo aToB(double w, std::int32_t countdown = 0, std::optional<Arrival> spike = {}) {
    return {AtoB, A, B, w, 1, 1, 20, 2, countdown, spike};
}

TEST_P(Questions, SynapsesInAndOutCarryTheirSpikesAndArrivalCycles) {
    p.spaces(9);
    struct Expected {
        std::int32_t cycle;
        std::uint32_t id;
        std::vector<history::SynapseInfo> incoming, outgoing;
    };
    const Expected table[] = {
        // B's spike of cycle 8 is on B->C (countdown 3 less one): it arrives in cycle 10.
        {9, C, {bToC(2, Arrival{10, true}), aToC()}, {}},
        {9, B, {aToB(14)}, {bToC(2, Arrival{10, true})}},
        {9, A, {}, {aToC(), aToB(14)}},
        // A's spike of cycle 1 is on A->B (countdown 2 less one): it arrives in cycle 2.
        {2, B, {aToB(12, 1, Arrival{2, true})}, {bToC()}},
        // B's spike of cycle 3 arrives in cycle 5.
        {4, C, {bToC(2, Arrival{5, true}), aToC()}, {}},
    };
    for (const Expected& e : table) {
        h().goTo(e.cycle);
        const auto cell = h().cell(e.id);
        ASSERT_EQ(cell->incoming.size(), e.incoming.size()) << "cell " << e.id << " at " << e.cycle;
        for (std::size_t k = 0; k < e.incoming.size(); ++k)
            expectSynapse(cell->incoming[k], e.incoming[k]);
        ASSERT_EQ(cell->outgoing.size(), e.outgoing.size()) << "cell " << e.id << " at " << e.cycle;
        for (std::size_t k = 0; k < e.outgoing.size(); ++k)
            expectSynapse(cell->outgoing[k], e.outgoing[k]);
    }
    expectSynapse(h().synapse(BtoC)->info, bToC(2, Arrival{5, true}));
}

TEST_P(Questions, ASynapsesWeightAfterEachCycleStopsAtTheCurrentCycle) {
    p.spaces(13);
    const auto learning = h().synapse(AtoB);
    ASSERT_TRUE(learning.has_value());
    EXPECT_EQ(learning->startWeight, 12);
    ASSERT_EQ(learning->changes.size(), 2u);
    EXPECT_EQ(learning->changes[0].cycle, 2);
    EXPECT_EQ(learning->changes[0].w, 13);
    EXPECT_EQ(learning->changes[1].cycle, 7);
    EXPECT_EQ(learning->changes[1].w, 14);
    const double after[] = {12, 12, 13, 13, 13, 13, 13, 14, 14};
    for (std::int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(learning->weightAfter(k), after[k]) << "after cycle " << k;
    EXPECT_TRUE(h().synapse(BtoC)->changes.empty());
    h().goTo(5);
    const auto back = h().synapse(AtoB);
    ASSERT_EQ(back->changes.size(), 1u);
    EXPECT_EQ(back->changes[0].cycle, 2);
    EXPECT_EQ(back->info.w, 13);
    // A question leaves the state and the picture as they were.
    const std::string dump = p.dump();
    const std::vector<std::uint32_t> pixels = p.pixels();
    h().cell(A);
    h().synapse(AtoB);
    EXPECT_EQ(p.dump(), dump);
    EXPECT_EQ(differing(p.pixels(), pixels), 0u);
    EXPECT_EQ(p.sim().cycle, 5);
}

TEST_P(Questions, TheCellsThatFiredInACycleAreThoseOfThatCycleAlone) {
    p.spaces(13);
    struct Expected {
        std::int32_t at;  // the cycle shown
        std::int32_t cycle;
        std::vector<std::uint32_t> fired;
    };
    const Expected table[] = {
        {13, 1, {A}},
        {13, 3, {B}},
        {13, 6, {A}},
        {13, 7, {C}},
        {13, 8, {B}},
        {13, 2, {}},
        {13, 12, {}},
        {13, 13, {}},
        {13, -1, {}},
        {7, 6, {A}},
        // Cycle 7 has not run when the state after 7 cycles is shown.
        {7, 7, {}},
        {8, 7, {C}},
        {2, 1, {A}},
        {13, 0, {}},
    };
    for (const Expected& e : table) {
        h().goTo(e.at);
        EXPECT_EQ(h().firedIn(e.cycle), e.fired) << "cycle " << e.cycle << " at " << e.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Records, Questions, ::testing::ValuesIn(ways),
                         [](const auto& info) { return info.param.name; });

struct ArrivalCase {
    std::string name;
    std::int32_t cycle, countdown, percent;
    std::optional<Arrival> expected;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

class SpikeArrival : public ::testing::TestWithParam<ArrivalCase> {};

// A spike arrives in the cycle that finds its countdown at 1; each cycle before moves it on
// with the chance (P + 1) %, always from P = 99 on, never below P = 0.
TEST_P(SpikeArrival, IsWorkedOutFromTheCountdownAndTheTransmission) {
    const ArrivalCase& c = GetParam();
    const auto got = history::arrival(c.cycle, c.countdown, c.percent);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(got->cycle, c.expected->cycle);
        EXPECT_EQ(got->exact, c.expected->exact);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Countdowns, SpikeArrival,
    ::testing::Values(ArrivalCase{"NoSpike", 9, 0, 100, std::nullopt},
                      ArrivalCase{"ArrivingNow", 9, 1, 100, Arrival{9, true}},
                      ArrivalCase{"InTwoCycles", 9, 3, 100, Arrival{11, true}},
                      ArrivalCase{"InTwoCyclesFrom99", 9, 3, 99, Arrival{11, true}},
                      ArrivalCase{"AtTheEarliestAtHalf", 9, 3, 50, Arrival{11, false}},
                      ArrivalCase{"ArrivingNowAtHalf", 9, 1, 50, Arrival{9, true}},
                      ArrivalCase{"AtTheEarliestAtNothing", 9, 3, 0, Arrival{11, false}},
                      ArrivalCase{"NeverBelowNothing", 9, 3, -1, std::nullopt},
                      ArrivalCase{"ArrivingNowBelowNothing", 9, 1, -1, Arrival{9, true}},
                      ArrivalCase{"CountingAway", 9, -4, 100, std::nullopt},
                      ArrivalCase{"PastTheLastCycleNumber", INT32_MAX, INT32_MAX, 100,
                                  Arrival{2LL * INT32_MAX - 1, true}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zn::test
