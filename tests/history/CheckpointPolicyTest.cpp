// Which checkpoints stay: about `density` per doubling of the distance from the focus and from
// the furthest cycle, the pinned and the newest always, and within a memory budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "history/CheckpointPolicy.h"

namespace zn::history {
namespace {

std::vector<Kept> everyCycle(std::int32_t last, std::size_t bytes = 100) {
    std::vector<Kept> kept;
    for (std::int32_t c = 0; c <= last; ++c)
        kept.push_back({c, c == 0, bytes});
    return kept;
}

std::vector<Kept> without(const std::vector<Kept>& kept, const std::vector<std::size_t>& drops) {
    std::vector<Kept> left;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (!std::binary_search(drops.begin(), drops.end(), k))
            left.push_back(kept[k]);
    }
    return left;
}

long long distance(std::int32_t c, std::int32_t focus, std::int32_t furthest) {
    return std::min(std::llabs(focus - c), std::llabs(furthest - c));
}

TEST(CheckpointPolicy, FewCheckpointsAreAllKept) {
    EXPECT_TRUE(thinOut(everyCycle(1), 1, 1, 16, 0).empty());
}

struct DensityCase {
    std::string name;
    std::int32_t focus;
    int density;
};

void PrintTo(const DensityCase& c, std::ostream* os) {
    *os << c.name;
}

class Density : public ::testing::TestWithParam<DensityCase> {};

TEST_P(Density, GapsGrowWithTheDistanceAndNoDropCouldBeMade) {
    const DensityCase& c = GetParam();
    const std::int32_t furthest = 100000;
    const auto left = without(everyCycle(furthest), thinOut(everyCycle(furthest), c.focus, furthest,
                                                            c.density, SIZE_MAX));
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left.front().cycle, 0);
    EXPECT_EQ(left.back().cycle, furthest);
    for (std::size_t k = 1; k + 1 < left.size(); ++k) {
        const long long far = distance(left[k].cycle, c.focus, furthest);
        // Dropping it would leave a gap its distance allows: it would have gone.
        EXPECT_GT((left[k + 1].cycle - left[k - 1].cycle) * c.density, far) << left[k].cycle;
        // The gaps stay within what the distance allows, with the one dropped beside them.
        EXPECT_LE(left[k + 1].cycle - left[k].cycle, far / c.density + 2) << left[k].cycle;
    }
    // Near the focus and the furthest cycle every cycle stays.
    for (const std::int32_t near : {c.focus, furthest}) {
        EXPECT_TRUE(std::any_of(left.begin(), left.end(),
                                [&](const Kept& k) { return k.cycle == near - 1; }));
    }
    // About `density` per doubling: log2(100000) is below 17, on each side of the focus.
    EXPECT_LT(left.size(), 4u * 17 * c.density);
}

INSTANTIATE_TEST_SUITE_P(Policies, Density,
                         ::testing::Values(DensityCase{"AtTheFurthest", 100000, 16},
                                           DensityCase{"FewAtTheFurthest", 100000, 4},
                                           DensityCase{"HalfWayBack", 50000, 16},
                                           DensityCase{"NearTheStart", 3, 8}),
                         [](const auto& info) { return info.param.name; });

TEST(CheckpointPolicy, PinnedCheckpointsStayWhateverTheyCost) {
    std::vector<Kept> kept = everyCycle(1000);
    for (std::size_t k = 0; k < 1000; k += 100)
        kept[k].pinned = true;
    const auto left = without(kept, thinOut(kept, 1000, 1000, 16, 0));
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const Kept& k) { return k.pinned; }), 10);
    // The newest stays too; nothing else fits a budget of nothing.
    EXPECT_EQ(left.size(), 11u);
    EXPECT_EQ(left.back().cycle, 1000);
}

TEST(CheckpointPolicy, WithinTheBudgetTheClosestForTheirDistanceGoFirst) {
    const std::vector<Kept> kept = everyCycle(200, 1000);
    const auto left = without(kept, thinOut(kept, 200, 200, 1000000, 50 * 1000));
    EXPECT_EQ(left.size(), 50u);
    // The far ones thin out first: the gaps widen going back.
    EXPECT_EQ(left[left.size() - 2].cycle, 199);
    EXPECT_GT(left[2].cycle - left[1].cycle,
              left[left.size() - 2].cycle - left[left.size() - 3].cycle);
}

}  // namespace
}  // namespace zn::history
