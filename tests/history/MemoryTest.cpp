// A long run within a small memory bound: the history stays within it, and going back is as
// exact as with room to spare.
#include <gtest/gtest.h>

#include "HistoryFixture.h"

namespace zn::test {
namespace {

TEST(Memory, ALongRunStaysWithinTheBoundAndGoesBackExactly) {
    const NetworkCase builtin{"builtin", std::nullopt, {}, 100, 0};
    history::HistorySettings settings;
    settings.everyCycles = 1;
    settings.memoryBytes = std::size_t{3} << 20;
    Program p(builtin, settings);
    p.history().goTo(3000);
    EXPECT_LE(p.history().memoryBytes(), settings.memoryBytes);
    EXPECT_LT(p.history().checkpointCount(), 1000u);
    for (const std::int32_t target : {2999, 1234}) {
        p.history().goTo(target);
        Program q(builtin);
        q.spaces(target);
        EXPECT_EQ(p.dump(), q.dump()) << "at " << target;
        EXPECT_EQ(differing(p.pixels(), q.pixels()), 0u) << "at " << target;
    }
}

}  // namespace
}  // namespace zn::test
