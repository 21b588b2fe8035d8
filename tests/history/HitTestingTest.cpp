// What lies under a point of the canvas, on the three-cell network of HistoryFixture.h, at
// points worked out from the grid: a cell at row r, column c is centred at (8 c + 10, 18 r + 20)
// (the top margin is 20), its circle of radius 16; a synapse's gauge of radius 7 sits at the
// middle of the line between its cells' centres, halves truncated.
//   A (1, 2): (26, 38); B (1, 8): (74, 38); C (3, 5): (50, 74);
//   A->B at (50, 38); A->C at (38, 56); B->C at (62, 56).
// The pixel (x, y) counts from its centre (x + 0.5, y + 0.5).
#include <gtest/gtest.h>

#include <string>

#include "HistoryFixture.h"

namespace zn::test {
namespace {

using history::Hit;

using namespace three;

struct Point2 {
    std::string name;
    int x, y;
    Hit expected;
};

void PrintTo(const Point2& p, std::ostream* os) {
    *os << p.name;
}

constexpr Hit cell(std::uint32_t id) {
    return {Hit::Kind::cell, id};
}
constexpr Hit synapse(std::uint32_t id) {
    return {Hit::Kind::synapse, id};
}
constexpr Hit nothing{};

class HitTesting : public ::testing::TestWithParam<Point2> {};

TEST_P(HitTesting, FindsWhatIsDrawnThere) {
    Program p(threeCells(), history::HistorySettings{});
    const Point2& point = GetParam();
    EXPECT_EQ(p.history().at(point.x, point.y), point.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeCells, HitTesting,
    ::testing::Values(
        // A's centre; 15.5 to the right still in (15.5 <= 16), 16.5 out.
        Point2{"At_26_38", 26, 38, cell(A)}, Point2{"At_41_38", 41, 38, cell(A)},
        Point2{"At_42_38", 42, 38, nothing}, Point2{"At_10_38", 10, 38, cell(A)},
        Point2{"At_9_38", 9, 38, nothing},
        // Up and left on the diagonal: (11.5, 11.5) is 16.3 away.
        Point2{"At_15_27", 15, 27, cell(A)}, Point2{"At_14_26", 14, 26, nothing},
        // A->B's gauge: 6.5 to the right in, 7.5 out; then B's circle from 15.5 left of 74.
        Point2{"At_50_38", 50, 38, synapse(AtoB)}, Point2{"At_56_38", 56, 38, synapse(AtoB)},
        Point2{"At_57_38", 57, 38, nothing}, Point2{"At_58_38", 58, 38, cell(B)},
        Point2{"At_50_74", 50, 74, cell(C)}, Point2{"At_38_56", 38, 56, synapse(AtoC)},
        Point2{"At_62_56", 62, 56, synapse(BtoC)},
        // In both C's circle and A->C's gauge: cells lie over synapses.
        Point2{"At_42_60", 42, 60, cell(C)},
        // Off the canvas and far away.
        Point2{"At_minus5_minus5", -5, -5, nothing}, Point2{"At_1000_900", 1000, 900, nothing}),
    [](const auto& info) { return info.param.name; });

TEST(HitTestingOverlap, OfTwoCellsTheLaterInListOrderLiesOnTop) {
    // Q is made second and comes first in list order; P, drawn after it, covers it.
    NetworkCase two{"two",
                    std::vector<std::string>{"z P 1 1", "s 10", "a 0.5", "r 1", "z Q 1 2", "s 10",
                                             "a 0.5", "r 1"},
                    {"."}};
    Program p(two, history::HistorySettings{});
    // P at (18, 38), Q at (26, 38).
    constexpr std::uint32_t Q = 0, P = 1;
    EXPECT_EQ(p.history().at(22, 38), cell(P));
    EXPECT_EQ(p.history().at(40, 38), cell(Q));
    EXPECT_EQ(p.history().at(3, 38), cell(P));
}

}  // namespace
}  // namespace zn::test
