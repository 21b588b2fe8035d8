// --check on small faulty descriptions and schedules: what it reports, with file and line, and
// its exit status (0 clean, 1 warnings only, 2 errors).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/TextLines.h"
#include "check/Check.h"
#include "model/BuiltinNetwork.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

// Runs the batch program with --check on small texts and compares its report, error output and
// exit status word for word. A second table takes schedules and holds the length predicted by
// cyclesToScheduleEnd against the number of cycles that a real run writes to its trace. The last
// tests cover the built-in texts, a network that cannot be read and the options that --check
// refuses. The tests that run the program go through run() of the batch fixture, with files named
// relative to its folder.
struct Case {
    const char* name;
    std::string network;
    std::string schedule;
    int status;
    std::string report;  // standard output, summary line included
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a
    // dump of the object's bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// BatchTest already brings the Test base, so only the parameter interface is added; TestWithParam
// would bring in a second Test.
class Check : public BatchTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Check, ReportsWithLineNumbersAndStatus) {
    writeBytes("net.txt", GetParam().network);
    writeBytes("sched.txt", GetParam().schedule);
    const BatchResult result = run({"--check", "--network", "net.txt", "--schedule", "sched.txt"});
    EXPECT_EQ(result.status, GetParam().status);
    // The report is compared whole, so the order of the messages and the summary line are fixed
    // too, and a surplus warning fails the case.
    EXPECT_EQ(result.out, GetParam().report);
    EXPECT_EQ(result.err, "");
    // Nothing is written, not even the protocol file of a missing target.
    EXPECT_FALSE(std::filesystem::exists("protokoll.txt"));
}

const std::string twoCells = "z A 1 1 \ns 10 \nc B 5 1 \nz B 1 3 \ns 10 \n<<<\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Check,
    ::testing::Values(
        Case{"Clean", twoCells, "A 0 B 5 *** 8 B 9 . \n", 0, "net.txt, sched.txt: no faults\n"},
        Case{"NamesCollideAfterTheCut", "z Neuron1 1 1 \ns 10 \nz Neuron2 1 3 \ns 10 \n<<<\n",
             "Neur 1 . \n", 1,
             "net.txt:1: warning: the cell name 'Neuron1' keeps only its first 4 characters, "
             "'Neur': lines that name it in full (its own block's synapses, synapses to it) find "
             "no cell\n"
             "net.txt:3: warning: the cell name 'Neuron2' keeps only its first 4 characters, "
             "'Neur': lines that name it in full (its own block's synapses, synapses to it) find "
             "no cell\n"
             "net.txt:3: warning: the cells 'Neuron2' and 'Neuron1' (line 1) are both named "
             "'Neur' once cut to 4 characters: lookups find only this one\n"
             "net.txt, sched.txt: 3 warnings\n"},
        Case{"SameNameTwice", "z A 1 1 \ns 10 \nz A 1 3 \ns 10 \n<<<\n", "A 1 . \n", 1,
             "net.txt:3: warning: a second cell named 'A' (the first is on line 1): lookups by "
             "that name find only this one\n"
             "net.txt, sched.txt: 1 warning\n"},
        // A defaults section after both cells gives both their threshold.
        Case{"ADefaultGivesTheThreshold", "z A 1 1 \na 0.5 \nz B 1 3 \nf \ns 10 \n<<<\n",
             "A 1 . \n", 0, "net.txt, sched.txt: no faults\n"},
        Case{"NoThresholdAnywhere", "z A 1 1 \na 0.5 \nz \xF6l 1 3 \ns 10 \n<<<\n", "A 1 . \n", 1,
             "net.txt:1: warning: the cell 'A' has no threshold (no s line, no default): it fires "
             "in every cycle\n"
             "net.txt, sched.txt: 1 warning\n"},
        Case{"SynapseToAMissingCell", "z A 1 1 \ns 10 \nc ZZ 5 1 \nc Bert 5 1 \nz B \ns 1 \n<<<\n",
             "A 1 . \n", 2,
             "net.txt:3: error: synapse to 'ZZ', but no cell has that name\n"
             "net.txt:4: error: synapse to 'Bert', but no cell has that name\n"
             "net.txt, sched.txt: 2 errors\n"},
        Case{"SynapseToACutName", "z Bertha 1 1 \ns 10 \nz A 1 3 \ns 10 \nc Bertha 5 1 \n<<<\n",
             "A 1 . \n", 2,
             "net.txt:1: warning: the cell name 'Bertha' keeps only its first 4 characters, "
             "'Bert': lines that name it in full (its own block's synapses, synapses to it) find "
             "no cell\n"
             "net.txt:5: error: synapse to 'Bertha', but no cell has that name (names keep 4 "
             "characters: write 'Bert')\n"
             "net.txt, sched.txt: 1 error and 1 warning\n"},
        Case{"ScheduleNamesNoCell", twoCells, "A 1\n comment\nXY 5 \xF6l 6 . \n", 1,
             "sched.txt:3: warning: no cell is named 'XY', so the entry at cycle 5 does nothing\n"
             "sched.txt:3: warning: no cell is named '\xC3\xB6l', so the entry at cycle 6 does "
             "nothing\n"
             "net.txt, sched.txt: 2 warnings\n"},
        Case{"EntriesOutOfOrder", twoCells, "A 10 \nB 5 A 20 . \n", 1,
             "sched.txt:2: warning: the entry 'B' at cycle 5 comes after cycle 10: the schedule "
             "ends there and never applies it or any entry after it\n"
             "net.txt, sched.txt: 1 warning\n"},
        Case{"EntryWithoutACycle", twoCells, "A 1 B\n", 1,
             "sched.txt:1: warning: the entry 'B' has no cycle number: the schedule ends there "
             "and never applies it\n"
             "net.txt, sched.txt: 1 warning\n"},
        Case{"NoCellAtAll", "<<<\nz A 1 1 \n", ". \n", 1,
             "net.txt:1: warning: the description holds no cell (no z line before the end line "
             "<<<)\n"
             "net.txt, sched.txt: 1 warning\n"},
        // Control characters of a hostile file reach the terminal as text.
        Case{"ControlCharactersShownAsText", "z A 1 1 \ns 1 \n<<<\n", "\x1b[2J 5 . \n", 1,
             "sched.txt:1: warning: no cell is named '\\x1B[2J', so the entry at cycle 5 does "
             "nothing\n"
             "net.txt, sched.txt: 1 warning\n"},
        Case{"LinesThatChangeNothing",
             "s 10 \nz A 1 1 \ns 10 \ni 0.5 \nz B 1 3 \ns x \nd 2 \nc A 1 1 \nf \nc A 1 1 \n<<<\n",
             "A 1 . \n", 1,
             "net.txt:1: warning: this 's' line belongs to no cell (no z line above it in the "
             "block, or a d or w line came between) and changes nothing\n"
             "net.txt:4: warning: this 'i' line belongs to no synapse (no c line above it in the "
             "block) and changes nothing\n"
             "net.txt:6: warning: 'x' is not a number; it is read as 0\n"
             "net.txt:8: warning: this 'c' line belongs to no cell (no z line above it in the "
             "block, or a d or w line came between) and changes nothing\n"
             "net.txt:10: warning: this synapse line lies in a defaults section (after an f "
             "line, before the next z line) and is ignored\n"
             "net.txt, sched.txt: 5 warnings\n"}),
    CaseName());

struct Length {
    const char* name;
    std::string schedule;
    std::int64_t cycles;  // worked out from where each schedule ends
    friend void PrintTo(const Length& l, std::ostream* os) { *os << l.name; }
};

class ScheduleLength : public BatchTest, public ::testing::WithParamInterface<Length> {};

// What the progress line counts on for a run to the schedule's end; the run itself agrees.
TEST_P(ScheduleLength, IsWhatARunToTheEndTakes) {
    const Text lines = textOfBytes(GetParam().schedule);
    // The prediction works on the text alone; the run below gets the same bytes as a file and must
    // arrive at the same number.
    EXPECT_EQ(batch::cyclesToScheduleEnd(lines), GetParam().cycles);
    // One cell is enough, since the schedules in the table name no cell but A.
    writeBytes("net.txt", "z A 1 1 \ns 10 \n<<<\n");
    writeBytes("sched.txt", GetParam().schedule);
    // No --cycles is given, so the schedule decides where the run stops. An ASSERT, because
    // counting the trace of a failed run would say nothing.
    ASSERT_EQ(
        run({"--network", "net.txt", "--schedule", "sched.txt", "--no-pacing", "--trace", "t.csv"})
            .status,
        0);
    const std::string trace = readBytes("t.csv");
    // The trace has one line besides those of the cycles, hence the minus one: 31 cycles make 32
    // line ends.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n') - 1, GetParam().cycles);
}

// Cycle 0 counts, so a last entry at cycle 30 gives 31. A *** mark does not end the schedule when
// entries follow, but it counts when it comes last: *** 7 after A 5 gives 8. An entry that goes
// back in time or lacks its number ends the schedule one cycle after the last good one: after A 10
// that is cycles 0 to 11, so 12, and A 20 is never reached. A schedule with nothing to apply still
// takes one cycle.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleLength,
    ::testing::Values(Length{"PastAStopMark", "A 10 *** 20 A 30 . \n", 31},
                      Length{"CommentLineAndStopMark", "A 0 \n comment\nA 5 \n*** 7 \n.\n", 8},
                      // ends one cycle after cycle 10
                      Length{"EntryOutOfOrder", "A 10 A 5 A 20 . \n", 12},
                      Length{"EntryWithoutACycle", "A 10 A\n", 12},
                      Length{"NegativeCycle", "A -5 . \n", 1}, Length{"Empty", "", 1},
                      Length{"WithoutTheEndMark", "A 3 \n", 4}),
    CaseName());

TEST(ScheduleLengthOf, TheBuiltInScheduleIsCycles0To1000) {
    EXPECT_EQ(batch::cyclesToScheduleEnd(scheduleText()), 1001);
}

class CheckRun : public BatchTest {};

// Without --network and --schedule the check takes the built-in texts, and the report shows their
// names in brackets where file names would stand.
TEST_F(CheckRun, TheBuiltInTextsAreClean) {
    const BatchResult result = run({"--check"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "(built-in network), (built-in schedule): no faults\n");
}

// A file that cannot be read shares status 2 with faults found in a description, but its message
// goes to standard error.
TEST_F(CheckRun, AnUnreadableFileIsAnError) {
    const BatchResult result = run({"--check", "--network", "missing.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: cannot read the network missing.txt: No such file or directory\n");
}

TEST_F(CheckRun, RunsNothingAndWritesNothing) {
    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"--check", "--spikes", "s.csv"},
          std::vector<std::string>{"--check", "--cycles", "5"},
          std::vector<std::string>{"--check", "--make-network", "n.txt"}}) {
        const BatchResult result = run(line);
        // line[1] is the option that clashes with --check; it labels the failure here and is the
        // name expected in the message below.
        EXPECT_EQ(result.status, 2) << line[1];
        EXPECT_EQ(result.err, "zellnetz-batch: " + line[1] + " excludes --check (see --help)\n");
    }
    // Looked at once after the loop, so a file left by any of the three runs fails the test.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
}  // namespace zn::test
