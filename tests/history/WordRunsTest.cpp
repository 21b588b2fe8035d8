// The runs of differing words: what is packed comes back over the reference, equal stretches
// take no room and repeats little, and bytes that are no runs write nothing out of bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "history/WordRuns.h"

namespace zn::history {
namespace {

using Words = std::vector<std::uint32_t>;

struct RunsCase {
    std::string name;
    Words words;
    Words reference;
    std::size_t atMostBytes;
};

void PrintTo(const RunsCase& c, std::ostream* os) {
    *os << c.name;
}

Words repeated(std::size_t n, std::uint32_t word) {
    return Words(n, word);
}

Words withAt(Words words, std::size_t at, std::uint32_t word) {
    words[at] = word;
    return words;
}

class PackedRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(PackedRuns, ComeBackOverTheReferenceInFewBytes) {
    const RunsCase& c = GetParam();
    const std::vector<std::uint8_t> runs = encodeRuns(c.words, c.reference);
    EXPECT_LE(runs.size(), c.atMostBytes);
    Words back = c.reference;
    applyRuns(runs, back);
    EXPECT_EQ(back, c.words);
}

// Sizes from the form: a count of equal words before the run (one byte below 128), a header
// (one byte below 64 words), then one word for a repeat or each word of a stretch.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedRuns,
    ::testing::Values(
        RunsCase{"Empty", {}, {}, 0}, RunsCase{"AllEqual", repeated(1000, 7), repeated(1000, 7), 0},
        RunsCase{"OneWordDiffers", withAt(repeated(100, 7), 50, 9), repeated(100, 7), 6},
        RunsCase{"TheLastWordDiffers", withAt(repeated(100, 7), 99, 9), repeated(100, 7), 6},
        RunsCase{"ARunOfOneColour", repeated(60, 0xFF0000), repeated(60, 0xFFFFFF), 6},
        RunsCase{"TwoWordsThenARepeat", {1, 2, 5, 5, 5, 5}, {0, 0, 0, 0, 0, 0}, 2 + 8 + 2 + 4},
        RunsCase{"EverythingDiffers", {1, 2, 3, 4}, {5, 6, 7, 8}, 2 + 16},
        RunsCase{"ALongEqualStretch", withAt(repeated(100000, 0), 99999, 1), repeated(100000, 0),
                 3 + 1 + 4}),
    [](const auto& info) { return info.param.name; });

TEST(PackedRunsAgainstOneWord, AreRunsAgainstThatWordEverywhere) {
    const Words words{0xFFFFFF, 0xFFFFFF, 1, 1, 1, 1, 0xFFFFFF, 2};
    const auto runs = encodeRuns(words, 0xFFFFFFu);
    EXPECT_EQ(runs, encodeRuns(words, repeated(words.size(), 0xFFFFFF)));
}

TEST(PackedRunsRandom, ComeBackForAnyWords) {
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = random() % 300;
        Words reference(n), words(n);
        for (std::size_t k = 0; k < n; ++k) {
            reference[k] = random() % 3;
            words[k] = random() % 2 == 0 ? reference[k] : random() % 4;
        }
        Words back = reference;
        applyRuns(encodeRuns(words, reference), back);
        ASSERT_EQ(back, words) << "round " << round;
    }
}

TEST(PackedRunsHostile, BytesThatAreNoRunsStayWithinTheWords) {
    std::mt19937 random(5);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> bytes(random() % 40);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random());
        Words words(random() % 20, 0);
        applyRuns(bytes, words);
    }
    // A count that never ends and one far beyond the words.
    Words words(4, 0);
    applyRuns(std::vector<std::uint8_t>(12, 0xFF), words);
    applyRuns(std::vector<std::uint8_t>{0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}, words);
    EXPECT_EQ(words, Words(4, 0x04030201));
}

}  // namespace
}  // namespace zn::history
