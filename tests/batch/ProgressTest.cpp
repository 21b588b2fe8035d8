// The progress line: cycle, share, speed and time left where the end is known, and what a run
// shows on a terminal and off one.
#include <gtest/gtest.h>

#include "batch/Progress.h"
#include "support/BatchFixture.h"

namespace zn::batch {
namespace {

struct Case {
    std::int32_t cycle;
    std::int64_t done;
    std::int64_t planned;
    double seconds;
    const char* line;
};

TEST(ProgressLine, SaysWhatIsKnown) {
    const Case cases[] = {
        {3999, 4000, 10000, 2.0, "zellnetz-batch: cycle 3999 (40 %), 2000 cycles/s, 3 s left"},
        {99, 100, 100000, 1.0, "zellnetz-batch: cycle 99 (0 %), 100 cycles/s, 16:39 left"},
        {9, 10, 100000, 1.0, "zellnetz-batch: cycle 9 (0 %), 10 cycles/s, 2:46:39 left"},
        {9999, 10000, 10000, 4.0, "zellnetz-batch: cycle 9999 (100 %), 2500 cycles/s, 0 s left"},
        // Until the schedule ends: no share and no time left.
        {1500, 1501, 0, 2.0, "zellnetz-batch: cycle 1500, 751 cycles/s"},
        {0, 0, 0, 0.0, "zellnetz-batch: cycle 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressLine(c.cycle, c.done, c.planned, c.seconds), c.line) << c.line;
}

TEST(ProgressLine, AFastRunShowsNothingAndAClearedLineLeavesNothing) {
    std::ostringstream out;
    Progress progress(out, 10);
    progress.finish();
    EXPECT_EQ(out.str(), "");
}

class ProgressOff : public test::BatchTest {};

TEST_F(ProgressOff, NothingGoesToAStandardErrorThatIsNoTerminal) {
    // The fixture's standard error is no terminal.
    const test::BatchResult result = run({"--cycles", "3000", "--no-pacing"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace zn::batch
