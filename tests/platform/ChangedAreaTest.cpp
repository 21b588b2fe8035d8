// The changed-box list: near drawings join, far ones stay apart, and the list stays short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ChangedArea.h"

namespace zn {
namespace {

TEST(ChangedArea, NearBoxesJoinAndFarOnesStayApart) {
    constexpr int d = ChangedArea::joinDistance;
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> taken;
    } cases[] = {
        {"nothing", {}, {}},
        {"an empty box counts for nothing", {{5, 5, 5, 9}}, {}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {"just near enough", {{0, 0, 10, 10}, {10 + d, 0, 20 + d, 10}}, {{0, 0, 20 + d, 10}}},
        {"one pixel too far",
         {{0, 0, 10, 10}, {11 + d, 0, 20 + d, 10}},
         {{0, 0, 10, 10}, {11 + d, 0, 20 + d, 10}}},
        {"near across but far down",
         {{0, 0, 10, 10}, {0, 11 + d, 10, 20 + d}},
         {{0, 0, 10, 10}, {0, 11 + d, 10, 20 + d}}},
        {"two gauges far apart",
         {{90, 30, 110, 50}, {400, 300, 420, 320}},
         {{90, 30, 110, 50}, {400, 300, 420, 320}}},
        // The third box meets only the first one, which the second stood between when it came.
        {"joined when taken",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {8, 0, 12, 10}},
         {{0, 0, 12, 10}, {100, 0, 110, 10}}},
        // The third joins the second, and the box they make now meets the first.
        {"joins in chains", {{0, 0, 10, 10}, {60, 0, 70, 10}, {20, 0, 50, 10}}, {{0, 0, 70, 10}}},
    };
    for (const Case& c : cases) {
        ChangedArea area;
        for (const Rect& r : c.added)
            area.add(r);
        EXPECT_THAT(area.take(), ::testing::UnorderedElementsAreArray(c.taken)) << c.what;
        EXPECT_TRUE(area.take().empty()) << c.what;
    }
}

TEST(ChangedArea, BoxesPastTheLimitJoinTheLatest) {
    ChangedArea area;
    for (std::size_t k = 0; k < ChangedArea::maxBoxes + 10; ++k) {
        const int x = static_cast<int>(k) * 100;
        area.add({x, 0, x + 2, 2});
    }
    const std::vector<Rect> boxes = area.take();
    ASSERT_EQ(boxes.size(), ChangedArea::maxBoxes);
    const int lastAlone = static_cast<int>(ChangedArea::maxBoxes - 1) * 100;
    const int end = static_cast<int>(ChangedArea::maxBoxes + 9) * 100 + 2;
    EXPECT_THAT(boxes, ::testing::Contains(Rect{lastAlone, 0, end, 2}));
}

}  // namespace
}  // namespace zn
