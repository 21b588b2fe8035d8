// The pseudo-random generator: a fixed start, its range, and that it reaches every value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "platform/Random.h"

namespace zn {
namespace {

TEST(RandomTest, SeedZeroIsTheStartAndRepeats) {
    Random a;
    Random b(0);
    Random other(1);
    std::vector<std::int32_t> first, second, third;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.next(1000));
        second.push_back(b.next(1000));
        third.push_back(other.next(1000));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_GT(std::set<std::int32_t>(first.begin(), first.end()).size(), 50u);
}

TEST(RandomTest, DrawsStayInZeroToNMinusOne) {
    for (std::int32_t n : {1, 2, 3, 7, 100, 65536, std::numeric_limits<std::int32_t>::max()}) {
        Random r;
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t v = r.next(n);
            ASSERT_GE(v, 0) << n;
            ASSERT_LT(v, n) << n;
        }
    }
}

TEST(RandomTest, NoRangeGivesZero) {
    Random r;
    for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(r.next(n), 0) << n;
    }
}

TEST(RandomTest, SmallRangesHitEveryValueEvenly) {
    for (std::int32_t n : {2, 5, 10, 100}) {
        Random r;
        std::vector<int> hits(static_cast<std::size_t>(n));
        const int draws = 1000 * n;
        for (int i = 0; i < draws; ++i)
            ++hits[static_cast<std::size_t>(r.next(n))];
        for (std::int32_t v = 0; v < n; ++v) {
            EXPECT_GT(hits[v], 800) << n << ": " << v;
            EXPECT_LT(hits[v], 1200) << n << ": " << v;
        }
    }
}

// A jump lands where as many draws would have led, over any range and at any distance, so
// parts of one pass that start at their own first draw see the values of the whole pass.
TEST(RandomTest, SkippingEqualsDrawing) {
    for (std::uint64_t distance : {0ull, 1ull, 2ull, 63ull, 1000ull}) {
        Random drawn;
        for (std::uint64_t k = 0; k < distance; ++k)
            drawn.next(k % 3 == 0 ? 100 : -5);
        Random jumped;
        jumped.skip(distance);
        for (int k = 0; k < 50; ++k)
            ASSERT_EQ(jumped.next(100), drawn.next(100)) << distance << " " << k;
    }
}

TEST(RandomTest, SkipsAddUpAcrossTheWrapOfTheState) {
    Random once;
    once.skip(3'000'000'000'000'000'000ull + 7);
    Random twice;
    twice.skip(3'000'000'000'000'000'000ull);
    twice.skip(7);
    EXPECT_EQ(once.next(1000), twice.next(1000));
}

}  // namespace
}  // namespace zn
