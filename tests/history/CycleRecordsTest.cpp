// The lists of entries by cycle: closed cycles in order, empty ones taking no room, and the
// cycles dropped from either end.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "history/CycleRecords.h"

namespace zn::history {
namespace {

using Places = CycleLists<std::uint32_t>;
using Seen = std::vector<std::pair<std::int32_t, std::uint32_t>>;

// Flattens the record into (cycle, place) pairs, so one comparison checks order, cycle numbers and
// the bound together.
Seen seen(const Places& record, std::int32_t before) {
    Seen out;
    record.forEach(
        before, [&](std::int32_t cycle, std::uint32_t place) { out.emplace_back(cycle, place); });
    return out;
}

// An entry belongs to the cycle closed next after it was added: 4 and 2 go to cycle 0, none to
// cycle 1, 7 to cycle 2 and 4 to cycle 3.
Places filled() {
    Places record;
    record.add(4);
    record.add(2);
    record.close(0);
    record.close(1);
    record.add(7);
    record.close(2);
    record.add(4);
    record.close(3);
    return record;
}

TEST(CycleRecords, ClosedCyclesComeInOrderUpToTheOneAsked) {
    const Places record = filled();
    EXPECT_EQ(seen(record, 100), (Seen{{0, 4}, {0, 2}, {2, 7}, {3, 4}}));
    // The bound is exclusive: asking before 3 leaves out the entry of cycle 3.
    EXPECT_EQ(seen(record, 3), (Seen{{0, 4}, {0, 2}, {2, 7}}));
    EXPECT_EQ(seen(record, 0), Seen{});
    EXPECT_EQ(record.firstCycle(), 0);
}

TEST(CycleRecords, DroppingFromACycleForgetsItAndWhatIsStillOpen) {
    Places record = filled();
    record.add(9);
    record.dropFrom(2);
    // Cycle 2 is closed a second time, now empty; had the open 9 survived the drop, it would show
    // here as {2, 9}.
    record.close(2);
    EXPECT_EQ(seen(record, 100), (Seen{{0, 4}, {0, 2}}));
    record.add(5);
    record.close(2);
    EXPECT_EQ(seen(record, 100), (Seen{{0, 4}, {0, 2}, {2, 5}}));
}

TEST(CycleRecords, DroppingBeforeACycleTellsOfEachEntryGone) {
    Places record = filled();
    std::vector<std::uint32_t> gone;
    // The callback runs oldest entry first, and the empty cycle 1 brings no call.
    record.dropBefore(3, [&](std::uint32_t place) { gone.push_back(place); });
    EXPECT_EQ(gone, (std::vector<std::uint32_t>{4, 2, 7}));
    EXPECT_EQ(seen(record, 100), (Seen{{3, 4}}));
    EXPECT_EQ(record.firstCycle(), 3);
    record.add(1);
    record.close(4);
    EXPECT_EQ(seen(record, 100), (Seen{{3, 4}, {4, 1}}));
}

}  // namespace
}  // namespace zn::history
