// A size change of the real window: the next cycle writes its number 80 rows above the new
// bottom edge and the old number is gone, as the headless window shows it.
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace zn::e2e {
namespace {

// Black pixels of a cycle number with its top at y.
int inkAt(const Image& window, int y) {
    int n = 0;
    for (int row = y; row < y + 14 && row < window.height; ++row)
        for (int x = 1; x < 30; ++x)
            n += window.at(x, row) == 0 ? 1 : 0;
    return n;
}

class WindowSize : public ProgramTest {};

// Less than the number's height and the rows between: before, both numbers stood one above the
// other.
TEST_F(WindowSize, ASmallerWindowLeavesNoOldCycleNumber) {
    type(" ");
    ASSERT_GT(inkAt(windowImage(), 1024 + 39 - 80), 0);
    resize(1280, 1004);
    type(" ");
    const Image window = windowImage();
    EXPECT_GT(inkAt(window, 1004 + 39 - 80), 0) << "no number at the new place";
    EXPECT_EQ(inkAt(window, 1024 + 39 - 80), 0) << "the old number still stands";
    expectMatchesHeadless();
}

TEST_F(WindowSize, ALargerWindowAgain) {
    resize(1280, 1024);
    type(" ");
    const Image window = windowImage();
    EXPECT_GT(inkAt(window, 1024 + 39 - 80), 0);
    EXPECT_EQ(inkAt(window, 1004 + 39 - 80), 0);
    expectMatchesHeadless();
}

}  // namespace
}  // namespace zn::e2e
