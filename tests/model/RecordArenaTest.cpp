// Record storage: records begin when made and end when cleared, keep their places while more
// are made (the first small block and the large blocks after it), and a restart reuses the room.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/LargePages.h"
#include "model/RecordArena.h"

namespace zn {
namespace {

// Counts its beginnings and ends, and holds a value to show it was not overwritten.
struct Counted {
    explicit Counted(std::int64_t value, int& alive) : value(value), alive(alive) { ++alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --alive; }

    std::int64_t value;
    int& alive;
    char padding[48] = {};
};

TEST(RecordArena, RecordsKeepTheirPlacesAndValuesAcrossBlocks) {
    int alive = 0;
    // A first block of 4, then large blocks of 32768 records of 64 bytes each.
    RecordArena<Counted, 4> arena;
    std::vector<Counted*> made;
    constexpr std::int64_t count = 70000;
    for (std::int64_t k = 0; k < count; ++k)
        made.push_back(&arena.make(k, alive));
    EXPECT_EQ(alive, count);
    EXPECT_EQ(arena.size(), static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k)
        ASSERT_EQ(made[static_cast<std::size_t>(k)]->value, k) << k;
    // Within a block, each record follows the one made before it.
    EXPECT_EQ(made[2] + 1, made[3]);
    EXPECT_EQ(made[5] + 1, made[6]);
    EXPECT_EQ(made[40000] + 1, made[40001]);
    // The k-th record made is found by its number, in the first block and in each large one.
    for (std::int64_t k : {0l, 3l, 4l, 32771l, 32772l, count - 1})
        EXPECT_EQ(&arena[static_cast<std::size_t>(k)], made[static_cast<std::size_t>(k)]) << k;
}

TEST(RecordArena, ClearEndsEveryRecordOnceAndTheNextLoadReusesTheRoom) {
    int alive = 0;
    {
        RecordArena<Counted, 4> arena;
        Counted* first = &arena.make(1, alive);
        for (int k = 0; k < 40000; ++k)
            arena.make(2, alive);
        arena.clear();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(arena.size(), 0u);
        Counted& again = arena.make(3, alive);
        EXPECT_EQ(&again, first);
        EXPECT_EQ(again.value, 3);
        for (int k = 0; k < 10; ++k)
            arena.make(4, alive);
        EXPECT_EQ(alive, 11);
    }
    // Dropping the arena ends the records still in it.
    EXPECT_EQ(alive, 0);
}

TEST(LargePages, RegionsStartOnALargePageAndCanBeWrittenThroughout) {
    constexpr std::size_t bytes = 2 * largePageBytes;
    auto* region = static_cast<unsigned char*>(allocateLargePages(bytes));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % largePageBytes, 0u);
    region[0] = 1;
    region[bytes - 1] = 2;
    EXPECT_EQ(region[0] + region[bytes - 1], 3);
    freeLargePages(region, bytes);
}

}  // namespace
}  // namespace zn
