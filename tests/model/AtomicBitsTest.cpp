// The bits by place of the cycle's stores: their words, changes at the ends of a word, and
// changes of one word on several threads at once, each its own bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "model/AtomicBits.h"

namespace zn {
namespace {

TEST(AtomicBits, TakesOneWordForEverySixtyFourPlacesBegun) {
    const struct {
        std::size_t places, words;
    } cases[] = {{0, 0}, {1, 1}, {64, 1}, {65, 2}, {130, 3}};
    for (const auto& c : cases) {
        AtomicBits bits;
        bits.assign(c.places, true);
        EXPECT_EQ(bits.words(), c.words) << c.places;
        for (std::size_t word = 0; word < c.words; ++word)
            EXPECT_EQ(bits.load(word, false), ~std::uint64_t{0}) << c.places;
        bits.assign(c.places, false);
        for (std::size_t word = 0; word < c.words; ++word)
            EXPECT_EQ(bits.load(word, false), 0u) << c.places;
    }
}

// The same, one thread or shared: a bit at either end of a word, and a change that clears
// some bits and sets others (a bit in both ends set).
TEST(AtomicBits, SetsAndClearsBitsAtTheEndsOfAWord) {
    for (const bool shared : {false, true}) {
        AtomicBits bits;
        bits.assign(130, false);
        for (const std::size_t place : {0u, 63u, 64u, 127u, 129u})
            bits.set(place, shared);
        EXPECT_EQ(bits.load(0, shared), 0x8000000000000001u) << shared;
        EXPECT_EQ(bits.load(1, shared), 0x8000000000000001u) << shared;
        EXPECT_EQ(bits.load(2, shared), 0x2u) << shared;
        EXPECT_TRUE(bits.test(63, shared));
        EXPECT_FALSE(bits.test(62, shared));
        EXPECT_FALSE(bits.test(128, shared));
        bits.reset(63, shared);
        bits.reset(62, shared);
        EXPECT_EQ(bits.load(0, shared), 0x1u) << shared;
        bits.change(1, 0x8000000000000003u, 0x6u, shared);
        EXPECT_EQ(bits.load(1, shared), 0x6u) << shared;
        EXPECT_EQ(bits.load(0, shared), 0x1u) << shared;
        EXPECT_EQ(bits.load(2, shared), 0x2u) << shared;
    }
}

// Eight threads share one word, eight bits each, setting and clearing them over and over: each
// thread's last changes stand, none lost to another's (a plain read and write would lose some).
TEST(AtomicBits, SharedChangesOfOneWordKeepEachOthersBits) {
    AtomicBits bits;
    bits.assign(64, false);
    constexpr std::size_t threads = 8;
    std::vector<std::thread> running;
    for (std::size_t t = 0; t < threads; ++t) {
        running.emplace_back([&bits, t] {
            for (int round = 0; round < 20000; ++round) {
                for (std::size_t k = 0; k < 8; ++k)
                    bits.set(8 * t + k, true);
                bits.change(0, std::uint64_t{0xFF} << (8 * t), std::uint64_t{0x81} << (8 * t),
                            true);
            }
            bits.reset(8 * t, true);
        });
    }
    for (std::thread& thread : running)
        thread.join();
    EXPECT_EQ(bits.load(0, true), 0x8080808080808080u);
}

}  // namespace
}  // namespace zn
