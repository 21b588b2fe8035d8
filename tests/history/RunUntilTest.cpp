// Running until something happens, on the three-cell network of HistoryFixture.h, whose run is
// worked out in QuestionsTest.cpp: A fires in cycles 1 and 6, B in 3 and 8, C in 7; C's
// potential is 4 after cycle 1, 16 after cycle 5 and 20 after cycle 6; the stop marks end runs
// after cycles 3 and 12, where the schedule ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HistoryFixture.h"

namespace zn::test {
namespace {

using history::Reached;
using history::Until;
using What = Reached::What;

using namespace three;

// With no stop mark and an empty last cycle, only the firing itself could end the run. The default
// of 100 lies far past the schedule's end in cycle 12 and decides none of the cases below.
Until firing(std::uint32_t cell, bool atStopMark, std::optional<std::int32_t> last = 100) {
    Until u;
    u.cellFires = cell;
    u.atStopMark = atStopMark;
    u.lastCycle = last;
    return u;
}

// Stop marks are ignored, so the run passes the one in cycle 3 and sees C climb to 16 in cycle 5.
Until potential(std::uint32_t cell, double value) {
    Until u;
    u.potentialReaches = Until::PotentialAtLeast{cell, value};
    u.atStopMark = false;
    u.lastCycle = 100;
    return u;
}

Until untilCycle(std::int32_t last) {
    Until u;
    u.atStopMark = false;
    u.lastCycle = last;
    return u;
}

struct RunCase {
    std::string name;
    std::int32_t from;  // the cycle gone to first
    Until until;
    // Empty when the run is refused; the state must then stay at the cycle gone to.
    std::optional<Reached> expected;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunUntil : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunUntil, EndsAfterTheCycleInWhichTheConditionFirstHolds) {
    const RunCase& c = GetParam();
    Program p(threeCells(), history::HistorySettings{});
    p.history().goTo(c.from);
    const auto reached = p.history().runUntil(c.until);
    ASSERT_EQ(reached.has_value(), c.expected.has_value());
    if (reached) {
        EXPECT_EQ(reached->cycle, c.expected->cycle);
        EXPECT_EQ(reached->what, c.expected->what);
        // The cycle reached has been run, so the simulation stands one further: ending in cycle 3
        // leaves it at 4.
        EXPECT_EQ(p.sim().cycle, c.expected->cycle + 1);
    } else {
        EXPECT_EQ(p.sim().cycle, c.from);
    }
}

// In cycle 3 B fires and the stop mark falls as well; the firing is what gets reported. C jumps
// from 4 to 16 in cycle 5, so 15.5 is met by passing it, not by equality. From 13 the schedule is
// over: heeding stop marks is refused, ignoring them runs on to 20. Without a last cycle the run
// is refused, although A would fire in cycle 1.
INSTANTIATE_TEST_SUITE_P(
    ThreeCells, RunUntil,
    ::testing::Values(
        RunCase{"BFires", 0, firing(B, false), Reached{3, What::cellFired}},
        RunCase{"BFiresAtTheStopMark", 0, firing(B, true), Reached{3, What::cellFired}},
        RunCase{"CFiresAfterTheStopMark", 0, firing(C, true), Reached{3, What::stopMark}},
        RunCase{"CFiresBeforeTheNextStopMark", 4, firing(C, true), Reached{7, What::cellFired}},
        RunCase{"AFiresAgain", 2, firing(A, false), Reached{6, What::cellFired}},
        RunCase{"ALastCycleFirst", 2, firing(A, false, 4), Reached{4, What::lastCycle}},
        RunCase{"CReachesFour", 0, potential(C, 4), Reached{1, What::potentialReached}},
        RunCase{"CReachesFifteenAndAHalf", 0, potential(C, 15.5),
                Reached{5, What::potentialReached}},
        RunCase{"CReachesSixteen", 0, potential(C, 16), Reached{5, What::potentialReached}},
        RunCase{"CReachesTwenty", 0, potential(C, 20), Reached{6, What::potentialReached}},
        RunCase{"UntilCycleNine", 0, untilCycle(9), Reached{9, What::lastCycle}},
        RunCase{"PastTheScheduleEnd", 13, untilCycle(20), Reached{20, What::lastCycle}},
        RunCase{"RefusedOnceTheScheduleEnded", 13, firing(A, true), std::nullopt},
        RunCase{"RefusedPastTheLastCycle", 5, untilCycle(4), std::nullopt},
        RunCase{"RefusedForACellThatIsNot", 0, firing(3, false), std::nullopt},
        RunCase{"RefusedWithoutAnEnd", 0, firing(A, false, std::nullopt), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(RunUntilRecord, TheCyclesRunAreInTheHistory) {
    Program p(threeCells(), history::HistorySettings{});
    p.history().runUntil(firing(C, false));
    // C fires in cycle 7, so cycles 0 to 7 have run, and B's firing in cycle 8 is still to come.
    EXPECT_EQ(p.history().furthest(), 8);
    EXPECT_EQ(p.history().cell(B)->firedIn, (std::vector<std::int32_t>{3}));
    // After going to 3 only cycles 0 to 2 count, so B's firing in cycle 3 drops out.
    p.history().goTo(3);
    EXPECT_EQ(p.history().cell(B)->firedIn, (std::vector<std::int32_t>{}));
}

}  // namespace
}  // namespace zn::test
