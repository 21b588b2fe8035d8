// The NEURON export's records: a small network written exactly, the schedule walked to its end
// as the run would, and the folder that --export-neuron writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "export/neuron/NeuronExport.h"
#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"
#include "model/Network.h"
#include "platform/OutputFile.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

// A, then B; so B heads the list (gid 0) and A follows (gid 1). A's synapses run newest first.
const std::vector<std::string> twoCells = {
    "z A 1 2", "s 50", "a 0.5",   "r 3", "c B 12 2", "c A -4.5 0", "i 0.75",
    "z B",     "s 40", "c A 8 1", "l 2", "m 10",     "<<<",
};

// Compares the records byte by byte, so the order of cells and synapses counts as much as the
// values. A synapse is written under the cell it leads to: the one from A to B stands under B,
// with A's gid as its source.
TEST(NeuronRecords, EveryValueAsLoadedWithTheSynapsesAtTheirTargets) {
    Network network;
    ASSERT_FALSE(loadNetwork(network, twoCells));
    const batch::NetworkRecords records = batch::networkRecords(network);

    // The header is taken over from the output, so its text is not tested here; it is needed for
    // its length, which shifts the offsets in the index.
    const std::string header = records.cells.substr(0, records.cells.find('\n') + 1);
    // Places in list order: B's synapse to A is 0, A's to itself 1, A's to B 2. The fill step
    // gave v, vRest, h 0 and g 1, i 1 and m the initial weight; B's a and r stay unset.
    const std::string cellB =
        "cell 0 42 42 -1 0 1.4p+5 -1p+0 0p+0 0p+0 0p+0 1p+0 0p+0\n"
        "synapse 1 2 2 0 1.8p+3 1.8p+3 1p+0 1.8p+3 -1p+0\n";
    // Reals are hexadecimal, which keeps a double exact. A's threshold of 50 is 1.9p+5, that is
    // 1.5625 times 32, and the weight -4.5 is -1.2p+2, that is 1.125 times 4, negated. In the
    // first synapse m is 1.4p+3 = 10, as given, and not the initial weight 8.
    const std::string cellA =
        "cell 1 41 41 3 0 1.9p+5 1p-1 0p+0 0p+0 0p+0 1p+0 0p+0\n"
        "synapse 0 0 1 0 1p+3 1p+3 1p+0 1.4p+3 1p+1\n"
        "synapse 1 1 0 0 -1.2p+2 -1.2p+2 1.8p-1 -1.2p+2 -1p+0\n";
    EXPECT_EQ(records.cells, header + cellB + cellA);

    // An index line is an offset padded with zeros to 20 digits. The largest 64-bit number has 20
    // digits, so the subtraction cannot go below zero, and lines of one length let a reader jump
    // straight to the entry it wants.
    auto entry = [](std::size_t offset) {
        std::string text = std::to_string(offset);
        return std::string(20 - text.size(), '0') + text + "\n";
    };
    // One entry more than there are cells: cell k reaches from entry k to entry k + 1, and the
    // last entry is the end of the text.
    EXPECT_EQ(records.index, entry(header.size()) + entry(header.size() + cellB.size()) +
                                 entry(header.size() + cellB.size() + cellA.size()));
}

// The second cell has no name and, being described last, heads the list as gid 0. Hexadecimal
// keeps commas, quotes and bytes outside ASCII from breaking up a line.
TEST(NeuronRecords, NamesAsHexadecimalBytesInBothFormsAndAnEmptyOneAsADash) {
    Network network;
    ASSERT_FALSE(loadNetwork(network, {"z \xe4,\"", "z", "<<<"}));
    const std::string cells = batch::networkRecords(network).cells;
    // Then the name as the tables write it: UTF-8, quoted with its quote doubled.
    EXPECT_NE(cells.find("\ncell 0 - - "), std::string::npos);
    // The raw name is the three bytes e4 2c 22. The table form opens with the quote 22, has c3a4
    // for e4 in UTF-8, then 2c for the comma, 2222 for the doubled quote and 22 to close.
    EXPECT_NE(cells.find("\ncell 1 e42c22 22c3a42c222222 "), std::string::npos);
}

// A cell's gid is its position in the network's list, counted from 0. A name that is not found
// gives a word instead of a number, so the comparison fails visibly rather than matching a wrong
// cell.
std::string gidOf(Network& network, const std::string& name) {
    std::size_t gid = 0;
    for (const TZelle* cell = network.cells; cell; cell = cell->next, ++gid) {
        if (cell->name() == name)
            return std::to_string(gid);
    }
    return "missing";
}

// Without a cycle count the walk goes on to the schedule's own end and reports how many cycles a
// run needs for it.
TEST(NeuronSchedule, TheBuiltInScheduleToItsEndAfterCycle1000) {
    Network network;
    ASSERT_FALSE(loadNetwork(network, networkText()));
    const batch::ScheduleRecords records =
        batch::scheduleRecords(network, scheduleText(), std::nullopt);
    std::string expected;
    for (const auto& [cycle, name] : std::vector<std::pair<int, std::string>>{{0, "AA"},
                                                                              {10, "st"},
                                                                              {70, "id1"},
                                                                              {140, "ie1"},
                                                                              {215, "ir1"},
                                                                              {290, "it1"},
                                                                              {360, "ii1"},
                                                                              {580, "it1"},
                                                                              {655, "ii1"},
                                                                              {730, "ik1"}}) {
        // The gid is looked up by name, so the expected lines hold whatever the order of the
        // built-in network is.
        expected += "stimulus " + std::to_string(cycle) + " " + gidOf(network, name) + "\n";
    }
    expected += "stop 1000\n";
    EXPECT_EQ(records.lines, expected);
    // Cycles count from 0, so a schedule that ends in cycle 1000 takes 1001 of them.
    EXPECT_EQ(records.cycles, 1001);
}

struct ScheduleCase {
    const char* name;
    std::vector<std::string> schedule;
    // Empty means to the schedule's end; a number sets the length of the run, be it shorter or
    // longer than the schedule.
    std::optional<std::int32_t> cycles;
    std::string lines;  // with the gids of twoCells: B 0, A 1
    std::int64_t runCycles;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class NeuronScheduleCases : public ::testing::TestWithParam<ScheduleCase> {};

// The network is loaded just to turn names into gids; no cycle of it is simulated in this test.
TEST_P(NeuronScheduleCases, StimuliStopsAndTheCycleCount) {
    Network network;
    ASSERT_FALSE(loadNetwork(network, twoCells));
    const ScheduleCase& c = GetParam();
    const batch::ScheduleRecords records = batch::scheduleRecords(network, c.schedule, c.cycles);
    EXPECT_EQ(records.lines, c.lines);
    EXPECT_EQ(records.cycles, c.runCycles);
}

// The cycle count is the last cycle walked plus one. In "A 10 B 5 ." the entry for B is met in
// cycle 11, after A's, and ends the schedule there: 12 cycles. Unknown names leave no line, yet
// the entries after them still count. With a count of 7 the cycles are 0 to 6, so an entry at 6 is
// kept and one at 7 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Schedules, NeuronScheduleCases,
    ::testing::Values(
        ScheduleCase{"AStopMarkGoesOnToTheEntriesAfterIt",
                     {"A 10 *** 20 B 30 ."},
                     std::nullopt,
                     "stimulus 10 1\nstop 20\nstimulus 30 0\n",
                     31},
        ScheduleCase{"AnEntryOutOfOrderEndsTheScheduleInTheNextCycle",
                     {"A 10 B 5 ."},
                     std::nullopt,
                     "stimulus 10 1\n",
                     12},
        ScheduleCase{"EntriesInOneCycleAcrossACommentLineTwoUnknownNames",
                     {"Bxxxxx 3 Q 3", " comment", "A 3 ."},
                     std::nullopt,
                     "stimulus 3 1\n",
                     4},
        ScheduleCase{"ACycleCountLeavesOutTheEntriesFromItOn",
                     {"A 2 B 6 A 7 ."},
                     7,
                     "stimulus 2 1\nstimulus 6 0\n",
                     7},
        ScheduleCase{"ACycleCountRunsOnPastTheSchedulesEnd", {"A 2 ."}, 50, "stimulus 2 1\n", 50},
        ScheduleCase{"AFirstEntryBelow0EndsTheScheduleInCycle0", {"A -3 ."}, std::nullopt, "", 1}),
    CaseName());

class NeuronExportRun : public BatchTest {};

TEST_F(NeuronExportRun, WritesAFolderThatRunsOnItsOwn) {
    // The inputs have CR LF line ends, which must not find their way into names or numbers.
    writeBytes("net.txt", "z A\r\ns 50\r\nc B 12 2\r\nz B\r\ns 40\r\n<<<\r\n");
    writeBytes("sched.txt", "A 1 .\r\n");
    // The target lies in a folder that the test has not made, so the export has to create the
    // parent as well.
    const BatchResult result = run({"--export-neuron", "out/run", "--network", "net.txt",
                                    "--schedule", "sched.txt", "--cycles", "9"});
    ASSERT_EQ(result.status, batch::exitOk) << result.err;
    // Seed 0 and 100 percent are what a run without those options records.
    EXPECT_EQ(readBytes("out/run/run.txt"),
              "format zellnetz-neuron 1\ncells 2\nsynapses 1\ncycles 9\nseed 0\npercent 100\n");
    // Cycle 1, gid 1: A is described first and so comes second in the list.
    EXPECT_NE(readBytes("out/run/schedule.txt").find("\nstimulus 1 1\n"), std::string::npos);
    EXPECT_NE(readBytes("out/run/cells.txt").find("\ncell 0 42 42 "), std::string::npos);
    for (const char* name : {"zncell.mod", "run.py", "build.sh", "README.md", "cells.idx"}) {
        struct stat info {};
        ASSERT_EQ(::stat(("out/run/" + std::string(name)).c_str(), &info), 0) << name;
        // The two scripts must carry the owner's execute bit, and the other three files must not.
        const bool executable = std::string(name) == "run.py" || std::string(name) == "build.sh";
        EXPECT_EQ((info.st_mode & S_IXUSR) != 0, executable) << name;
        EXPECT_GT(info.st_size, 0) << name;
    }
    // A search backwards from position 0 can match at the very start alone, so this checks how the
    // file begins.
    EXPECT_EQ(readBytes("out/run/zncell.mod").rfind(": One zellnetz cell", 0), 0u);
}

TEST_F(NeuronExportRun, CarriesTheSeedAndTheTransmissionPercentage) {
    // With neither a network nor a schedule given, the built-in ones are exported, hence the 73
    // cells and 1001 cycles.
    const BatchResult result =
        run({"--export-neuron", "out", "--seed", "7", "--transmit-percent", "40"});
    ASSERT_EQ(result.status, batch::exitOk) << result.err;
    EXPECT_EQ(
        readBytes("out/run.txt"),
        "format zellnetz-neuron 1\ncells 73\nsynapses 135\ncycles 1001\nseed 7\npercent 40\n");
}

TEST_F(NeuronExportRun, RefusesANetworkWithAMissingCellAndAnUnwritableFolder) {
    // The synapse names a target that is not described, which must stop the export with a message.
    writeBytes("bad.txt", "z A\r\nc Nope 1 1\r\n<<<\r\n");
    BatchResult result = run({"--export-neuron", "out", "--network", "bad.txt"});
    EXPECT_EQ(result.status, batch::exitFailure);
    EXPECT_NE(result.err.find("names a cell that does not exist"), std::string::npos);

    // A plain file stands where the parent folder would have to be, so it cannot be made.
    writeBytes("plain", "a file, not a folder");
    result = run({"--export-neuron", "plain/out"});
    EXPECT_EQ(result.status, batch::exitFailure);
    EXPECT_NE(result.err.find("cannot write plain/out"), std::string::npos) << result.err;
}

// The folder is made whole or not at all: it may stand there empty, but a folder that holds
// files already is refused before the network is loaded, and left as it is.
TEST_F(NeuronExportRun, TakesAnEmptyFolderAndRefusesOneThatHoldsFiles) {
    std::filesystem::create_directory("empty");
    // The closing slash must not change which folder is meant.
    ASSERT_EQ(run({"--export-neuron", "empty/"}).status, batch::exitOk);
    EXPECT_EQ(readBytes("empty/run.txt").rfind("format zellnetz-neuron 1\n", 0), 0u);

    std::filesystem::create_directory("full");
    writeBytes("full/spikes.csv", "a result of an earlier run");
    const BatchResult result = run({"--export-neuron", "full"});
    EXPECT_EQ(result.status, batch::exitFailure);
    EXPECT_EQ(result.err,
              "zellnetz-batch: cannot write full (--export-neuron): it holds files "
              "already; the export makes a folder of its own\n");
    EXPECT_EQ(readBytes("full/spikes.csv"), "a result of an earlier run");
    // Still a single entry: the refused export has put nothing beside the old file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("full"),
                            std::filesystem::directory_iterator()),
              1);
}

// What a killed export left (its folder under the temporary name) goes when the next export
// makes that folder; the temporary of another folder stays.
TEST_F(NeuronExportRun, RemovesTheFolderAKilledExportLeft) {
    // Gives a process id that belongs to no running process: the child ends at once, and waiting
    // for it releases the id, which a child not yet waited for would still hold. The leftover
    // folder carries this id in its name.
    const pid_t child = ::fork();
    // _exit leaves the child without running exit handlers or flushing the output buffers it
    // shares with the test program by copy.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    // A subfolder and a file inside, so that removing the leftover has to work on a folder with
    // contents.
    std::filesystem::create_directories(".out.zellnetz-" + gone + ".tmp/sub");
    writeBytes(".out.zellnetz-" + gone + ".tmp/cells.txt", "half");
    // Has the same dead process id but another target's name, so the id alone must not decide what
    // is removed.
    std::filesystem::create_directory(".other.zellnetz-" + gone + ".tmp");
    ASSERT_EQ(run({"--export-neuron", "out"}).status, batch::exitOk);
    EXPECT_FALSE(std::filesystem::exists(".out.zellnetz-" + gone + ".tmp"));
    EXPECT_TRUE(std::filesystem::exists(".other.zellnetz-" + gone + ".tmp"));
    EXPECT_TRUE(std::filesystem::exists("out/run.txt"));
}

}  // namespace
}  // namespace zn::test
