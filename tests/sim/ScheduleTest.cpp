// The stimulus schedule: the built-in entries cycle by cycle, and the reading rules of a schedule
// text (comment lines, stop marks, the end name, entries out of order, long names).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RecordingHooks.h"
#include "sim/Simulation.h"

namespace zn {
namespace {

using Lines = std::vector<std::string>;

// What the schedule steps of cycles 0 .. last did: the cells they stimulated (potential s + 10),
// the stop mark, and the end of the schedule. Every potential is reset before each step.
struct StepLog {
    // Holds only cycles in which a cell was stimulated, so comparing the whole map also proves
    // that the other cycles did nothing. Names within a cycle come in the order of the network's
    // cell list.
    std::map<std::int32_t, std::vector<std::string>> stimulated;
    std::vector<std::int32_t> stops;
    // Stays -1 when the schedule has not ended by the last cycle stepped.
    std::int32_t endedAt = -1;
};

// Calls scheduleStep alone, without the rest of a cycle, and therefore sets the cycle number by
// hand. It goes on to last even after a stop mark or the end, so a stimulus that came too late
// would still be logged.
StepLog stepThrough(Simulation& sim, std::int32_t last) {
    StepLog log;
    for (std::int32_t cycle = 0; cycle <= last; ++cycle) {
        for (TZelle* c = sim.network.cells; c; c = c->next)
            c->potential() = 0;
        sim.cycle = cycle;
        sim.stopFlag = false;
        // Taken before the step, so that endedAt keeps the cycle in which scheduleDone changed and
        // is not overwritten by later steps.
        const bool wasDone = sim.scheduleDone;
        sim.scheduleStep();
        for (TZelle* c = sim.network.cells; c; c = c->next) {
            if (c->potential() == c->s + 10)
                log.stimulated[cycle].push_back(c->name());
        }
        if (sim.scheduleDone && !wasDone)
            log.endedAt = cycle;
        // The stop flag alone does not tell a stop mark from the end of the schedule; a stop is
        // logged only while scheduleDone is still false.
        if (sim.stopFlag && !sim.scheduleDone)
            log.stops.push_back(cycle);
    }
    return log;
}

TEST(BuiltinSchedule, StartsOnTheFirstEntry) {
    RecordingHooks hooks;
    Simulation sim(hooks);
    sim.initialise();
    EXPECT_EQ(sim.schedule.nextName, "AA");
    EXPECT_EQ(sim.schedule.nextCycle, 0);
    EXPECT_EQ(sim.schedule.scheduleIndex, 2);
}

TEST(BuiltinSchedule, EntriesCycleByCycle) {
    RecordingHooks hooks;
    Simulation sim(hooks);
    sim.initialise();
    // Ten cycles beyond the end at 1000 show that nothing is stimulated afterwards.
    const StepLog log = stepThrough(sim, 1010);
    const std::map<std::int32_t, std::vector<std::string>> expected = {
        {0, {"AA"}},    {10, {"st"}},   {70, {"id1"}},  {140, {"ie1"}}, {215, {"ir1"}},
        {290, {"it1"}}, {360, {"ii1"}}, {580, {"it1"}}, {655, {"ii1"}}, {730, {"ik1"}},
    };
    EXPECT_EQ(log.stimulated, expected);
    EXPECT_TRUE(log.stops.empty());
    EXPECT_EQ(log.endedAt, 1000);
    EXPECT_EQ(sim.schedule.scheduleIndex, 5);
}

class ScheduleText : public ::testing::Test {
  protected:
    // Each call builds a new Simulation, so one test can run several texts without state from the
    // one before. The network has the three cells A, B and ABCD.
    StepLog run(Lines schedule, std::int32_t last = 40) {
        sim = std::make_unique<Simulation>(
            hooks, Lines{"z A ", "z B ", "z ABCD ", "f ", "s 50 ", "<<<"}, std::move(schedule));
        sim->initialise();
        sim->settings.speed = -1;
        return stepThrough(*sim, last);
    }

    RecordingHooks hooks;
    std::unique_ptr<Simulation> sim;
};

using Stimuli = std::map<std::int32_t, std::vector<std::string>>;

TEST_F(ScheduleText, EntriesOfOneCycleAreAllApplied) {
    const StepLog log = run({"A 5 B 5 . "});
    // B comes before A because the cell list runs from the newest cell to the oldest, whatever the
    // order of the entries.
    EXPECT_EQ(log.stimulated, (Stimuli{{5, {"B", "A"}}}));
    EXPECT_EQ(log.endedAt, 5);
}

// The step at 10 applies A and reads B's entry, whose cycle 5 has already passed. That step leaves
// the entry alone; the one at 11 finds it below the current cycle and ends the schedule.
TEST_F(ScheduleText, AnEntryBelowTheCurrentCycleEndsTheScheduleAtTheNextStep) {
    const StepLog log = run({"A 10 B 5 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{10, {"A"}}}));
    EXPECT_EQ(log.endedAt, 11);
}

// B has no number on its own line, and the 4 on the next line is not taken for it. The schedule
// thus ends at 4, one step after A's cycle 3.
TEST_F(ScheduleText, AMissingNumberEndsTheScheduleAtTheNextStep) {
    const StepLog log = run({"A 3 B", "4 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{3, {"A"}}}));
    EXPECT_EQ(log.endedAt, 4);
}

// A line that begins with a space is a comment, so its B 2 is not an entry. The empty line is
// passed over as well.
TEST_F(ScheduleText, CommentLinesAreSkippedBetweenEntries) {
    const StepLog log = run({"A 1 ", " B 2 comment ", "", "B 3 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{1, {"A"}}, {3, {"B"}}}));
    EXPECT_EQ(log.endedAt, 3);
}

TEST_F(ScheduleText, TheFirstNumberMayStandOnTheNextLine) {
    const StepLog log = run({" comment ", "A", "7 B 9 ."});
    EXPECT_EQ(log.stimulated, (Stimuli{{7, {"A"}}, {9, {"B"}}}));
    EXPECT_EQ(log.endedAt, 9);
}

// As the first word, the dot does not end the schedule but names a cell. No such cell exists, so
// cycle 3 stimulates nothing and the reading goes on to A.
TEST_F(ScheduleText, TheFirstWordIsAlwaysAName) {
    const StepLog log = run({". 3 A 5 ."});
    EXPECT_EQ(log.stimulated, (Stimuli{{5, {"A"}}}));
    EXPECT_EQ(log.endedAt, 5);
}

// ABCDEF finds the cell ABCD after the cut. Q has no cell, and neither has a, since upper and
// lower case differ; both are passed over without holding up B at 6.
TEST_F(ScheduleText, NamesAreCutToFourCharactersAndUnknownOnesSkipped) {
    const StepLog log = run({"ABCDEF 3 Q 4 a 4 B 6 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{3, {"ABCD"}}, {6, {"B"}}}));
}

TEST_F(ScheduleText, ANegativeFirstCycleEndsInTheFirstStep) {
    const StepLog log = run({"A -5 B 0 . "});
    EXPECT_TRUE(log.stimulated.empty());
    EXPECT_EQ(log.endedAt, 0);
}

// The mark at 20 sets the stop flag but leaves the schedule in place, so B is still stimulated at
// 30.
TEST_F(ScheduleText, AStopMarkStopsWithoutEndingTheSchedule) {
    const StepLog log = run({"A 10 *** 20 B 30 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{10, {"A"}}, {30, {"B"}}}));
    EXPECT_EQ(log.stops, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(log.endedAt, 30);
}

TEST_F(ScheduleText, TheEndOfTheTextCountsAsTheEndName) {
    const StepLog log = run({"A 1 ", " comment "});
    EXPECT_EQ(log.stimulated, (Stimuli{{1, {"A"}}}));
    EXPECT_EQ(log.endedAt, 1);
}

TEST_F(ScheduleText, AnEmptyOrCommentOnlyTextEndsAtOnce) {
    for (const Lines& text : {Lines{}, Lines{" just a comment ", ""}}) {
        const StepLog log = run(text, 3);
        EXPECT_TRUE(log.stimulated.empty());
        EXPECT_EQ(log.endedAt, 0);
    }
}

TEST_F(ScheduleText, WordsBeyond99CharactersOfALineAreNeverRead) {
    // The name's space leaves 99 characters: "1" + 97 spaces + "B", so "5" is cut off.
    const StepLog log = run({"A 1" + std::string(97, ' ') + "B 5 . "});
    EXPECT_EQ(log.stimulated, (Stimuli{{1, {"A"}}}));
    // B is read without its number, which counts as a missing number: the schedule ends one step
    // after A's cycle 1.
    EXPECT_EQ(log.endedAt, 2);
}

}  // namespace
}  // namespace zn
