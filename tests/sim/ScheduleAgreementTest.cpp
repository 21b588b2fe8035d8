// The schedule reader over one buffer against the reference reader over a list of lines: the
// same state after the start and after every entry, on random schedule texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ReferenceSchedule.h"
#include "sim/Schedule.h"

namespace zn {
namespace {

// Builds a text of 0 to 11 lines with 0 to 7 words each. The empty word and the blank one can make
// a line begin with a space, which is how comment lines arise, and about one line in eight gets 1
// to 260 spaces or q's in front, so that some lines outgrow what the reader takes from a line.
std::vector<std::string> randomSchedule(std::uint32_t seed) {
    static const char* const words[] = {"AA", "st", "id1", "***", ".", "XYZW", "it1ab",
                                        "-3", "5",  "12",  "",    " ", "x.",   "a.b"};
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    const std::size_t count = random() % 12;
    for (std::size_t k = 0; k < count; ++k) {
        std::string line;
        const std::size_t n = random() % 8;
        for (std::size_t w = 0; w < n; ++w)
            line += std::string(words[random() % std::size(words)]) + (random() % 3 ? " " : "  ");
        if (random() % 8 == 0)
            line = std::string(1 + random() % 260, random() % 2 ? ' ' : 'q') + line;
        lines.push_back(line);
    }
    return lines;
}

TEST(ScheduleAgreement, RandomSchedules) {
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<std::string> lines = randomSchedule(seed);
        const Text text(lines);
        ScheduleReader present;
        reference::ScheduleReader before;
        present.start(text);
        before.start(lines);
        // The comparisons stand before the advance, so the first pass checks what start left
        // behind. Once both readers return false the loop ends, with only that result compared for
        // the last advance.
        for (int step = 0; step < 60; ++step) {
            ASSERT_EQ(present.scheduleLine, before.scheduleLine);
            ASSERT_EQ(present.scheduleIndex, before.scheduleIndex);
            ASSERT_EQ(present.nextName, before.nextName);
            ASSERT_EQ(present.nextCycle, before.nextCycle);
            const bool more = present.advance(text);
            ASSERT_EQ(more, before.advance(lines));
            if (!more)
                break;
        }
    }
}

}  // namespace
}  // namespace zn
