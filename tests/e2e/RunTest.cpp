// Run until stop in the real window: "u" to the end of the schedule, refused runs afterwards,
// the restart, and keys typed during a run, which are handled after it.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

class RunUntilStop : public ProgramTest {};

TEST_F(RunUntilStop, URunsToTheEndOfTheSchedule) {
    type("u");
    const Image window = windowImage();
    // The cycle number "1000" sits at the lower left.
    bool ink = false;
    for (int y = window.height - 60; y < window.height - 30 && !ink; ++y)
        for (int x = 0; x < 40; ++x)
            ink = ink || window.at(x, y) == 0;
    EXPECT_TRUE(ink) << "no cycle number drawn";
    expectMatchesHeadless();
}

TEST_F(RunUntilStop, AfterTheEndAFurtherRunChangesNothing) {
    const Image before = windowImage();
    type("u");
    click(150, 8);
    EXPECT_TRUE(windowImage() == before) << "the window changed";
    expectMatchesHeadless();
}

TEST_F(RunUntilStop, NeustartRestarts) {
    click(230, 8);
    expectMatchesHeadless();
}

TEST_F(RunUntilStop, KeysTypedDuringARunAreHandledAfterIt) {
    type("u   ");
    expectMatchesHeadless();
}

}  // namespace
}  // namespace zn::e2e
