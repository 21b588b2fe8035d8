// The whole window after a size change: the paint that follows it redraws, so the next cycle
// wipes the old cycle number and writes the new one 80 rows above the new bottom edge.
#include <gtest/gtest.h>

#include <ostream>

#include "WindowFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

// Black pixels of a cycle number written with its top at y (digits 14 rows high, at x = 1).
int inkAt(const Canvas& c, int y) {
    int n = 0;
    for (int row = y; row < y + 14; ++row)
        for (int x = 1; x < 30; ++x)
            n += c.Pixels(x, row) == clBlack ? 1 : 0;
    return n;
}

struct SizeChange {
    const char* name;
    int clientHeight;
    friend void PrintTo(const SizeChange& c, std::ostream* os) { *os << c.name; }
};

class WindowSize : public WindowTest, public ::testing::WithParamInterface<SizeChange> {};

TEST_P(WindowSize, TheCycleNumberMovesAndTheOldOneIsWiped) {
    paintAndUnpace();
    keys(" ");
    const Canvas& c = form->Canvas();
    // Maximized on the 1280 x 1024 screen: outer height 1063, the number at 983.
    const int oldY = form->Height() - 80;
    ASSERT_EQ(oldY, 983);
    ASSERT_GT(inkAt(c, oldY), 0);

    backend->push(Event::resize(1280, GetParam().clientHeight));
    keys(" ");
    const int newY = GetParam().clientHeight + 39 - 80;
    EXPECT_EQ(sim().counterY, newY);
    EXPECT_GT(inkAt(c, newY), 0);
    EXPECT_EQ(inkAt(c, oldY), 0) << "the old number still stands";
}

// Less than a number's height plus the 20 rows between, or more: the two places never overlap.
INSTANTIATE_TEST_SUITE_P(Table, WindowSize,
                         ::testing::Values(SizeChange{"ShrinkBy20", 1004},
                                           SizeChange{"ShrinkBy40", 984},
                                           SizeChange{"ShrinkBy300", 724},
                                           SizeChange{"GrowBy20Rows", 1044}),
                         CaseName());

}  // namespace
}  // namespace zn::test
