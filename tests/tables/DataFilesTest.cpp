// The CSV tables of a run: LF line ends, names in UTF-8 and quoted where they must be, ids in
// list order shared by every table, the trace bounded by cells and cycles, the firing counts.
#include <gtest/gtest.h>

#include <ostream>

#include "support/BatchFixture.h"
#include "support/CaseNames.h"
#include "tables/CsvRecorders.h"

namespace zn::test {
namespace {

// Four cells, in the list (newest first): "a,b" (id 0) without a threshold, so it fires in
// every cycle; "öl" (id 1, Windows-1252 0xF6); X (id 2), stimulated at cycle 2; q"x (id 3).
class Tables : public BatchTest {
  protected:
    void SetUp() override {
        BatchTest::SetUp();
        writeBytes("net.txt",
                   "z q\"x 2 3 \ns 99 \nr 2 \n"
                   "z X 1 1 \ns 50.0 \nr 4 \n"
                   "z \xF6l 1 3 \ns 30.5 \n"
                   "z a,b \n"
                   "f \na 0.5 \n<<<\n");
        writeBytes("sched.txt", "X 2 . \n");
    }
    static BatchResult runTables(std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--network", "net.txt", "--schedule", "sched.txt",
                                              "--cycles",  "10",      "--no-pacing"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return run(arguments);
    }
};

TEST_F(Tables, CellsListEveryCellWithUnsetValuesEmpty) {
    const BatchResult result = runTables({"--cells", "cells.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes("cells.csv"),
              "id,name,row,column,threshold,refractory\n"
              "0,\"a,b\",,,,\n"
              "1,\xC3\xB6l,1,3,30.5,\n"
              "2,X,1,1,50,4\n"
              "3,\"q\"\"x\",2,3,99,2\n");
}

TEST_F(Tables, SpikesCarryTheCellsIdAndName) {
    const BatchResult result = runTables({"--spikes", "spikes.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string expected = "cycle,id,cell\n";
    for (int cycle = 0; cycle < 10; ++cycle) {
        expected += std::to_string(cycle) + ",0,\"a,b\"\n";
        // Stimulated in cycle 2, X fires at the next cell update.
        if (cycle == 3)
            expected += "3,2,X\n";
    }
    EXPECT_EQ(readBytes("spikes.csv"), expected);
}

TEST_F(Tables, TraceOnlyTheChosenCellsEveryKthCycle) {
    // The names as a terminal gives them: UTF-8.
    const BatchResult result =
        runTables({"--trace", "trace.csv", "--trace-cells", "X,\xC3\xB6l", "--trace-every", "4"});
    ASSERT_EQ(result.status, 0) << result.err;
    // X fires in cycle 3 with r = 4: refractory 3 after cycle 4, 0 again from cycle 7.
    EXPECT_EQ(readBytes("trace.csv"),
              "cycle,id,cell,potential,refractoryLeft\n"
              "0,1,\xC3\xB6l,0,0\n0,2,X,0,0\n"
              "4,1,\xC3\xB6l,0,0\n4,2,X,0,3\n"
              "8,1,\xC3\xB6l,0,0\n8,2,X,0,0\n");
}

TEST_F(Tables, TraceEveryCellByDefault) {
    const BatchResult result = runTables({"--trace", "trace.csv", "--trace-every", "9"});
    ASSERT_EQ(result.status, 0) << result.err;
    // After cycle 0: "a,b" has fired (potential 0, refractory -1); X decays from 0.
    EXPECT_EQ(readBytes("trace.csv"),
              "cycle,id,cell,potential,refractoryLeft\n"
              "0,0,\"a,b\",0,-1\n0,1,\xC3\xB6l,0,0\n0,2,X,0,0\n0,3,\"q\"\"x\",0,0\n"
              "9,0,\"a,b\",0,-1\n9,1,\xC3\xB6l,0,0\n9,2,X,0,0\n9,3,\"q\"\"x\",0,0\n");
}

TEST_F(Tables, CountsGiveFiringsAndTheRatePerThousandCycles) {
    const BatchResult result = runTables({"--counts", "counts.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes("counts.csv"),
              "id,cell,firings,per1000cycles\n"
              "0,\"a,b\",10,1000\n"
              "1,\xC3\xB6l,0,0\n"
              "2,X,1,100\n"
              "3,\"q\"\"x\",0,0\n");
}

TEST_F(Tables, CountsOfNoCycleHaveNoRate) {
    const BatchResult result = run({"--network", "net.txt", "--cycles", "0", "--counts", "c.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes("c.csv"),
              "id,cell,firings,per1000cycles\n0,\"a,b\",0,\n1,\xC3\xB6l,0,\n2,X,0,\n"
              "3,\"q\"\"x\",0,\n");
}

struct BadName {
    const char* name;
    std::string names;
    std::string message;
    friend void PrintTo(const BadName& b, std::ostream* os) { *os << b.name; }
};

class TracedNames : public Tables, public ::testing::WithParamInterface<BadName> {};

TEST_P(TracedNames, ThatNoCellHasAreRefusedBeforeTheRun) {
    const BatchResult result =
        runTables({"--trace", "trace.csv", "--spikes", "s.csv", "--trace-cells", GetParam().names});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zellnetz-batch: --trace-cells: " + GetParam().message + "\n");
    EXPECT_FALSE(std::filesystem::exists("trace.csv"));
    EXPECT_FALSE(std::filesystem::exists("s.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TracedNames,
    ::testing::Values(BadName{"OneOfTwoMissing", "X,Y", "no cell is named 'Y'"},
                      BadName{"OtherCase", "x", "no cell is named 'x'"},  // case counts
                      BadName{"LongerThanANameKeeps", "Xylophon",
                              "no cell is named 'Xylophon' (cell names keep only their first 4 "
                              "characters)"},
                      BadName{"NotUtf8", "\xF6l",
                              "'\xF6l' is no cell name (names hold Windows-1252 characters only)"}),
    CaseName());

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(batch::csvField("AA"), "AA");
    EXPECT_EQ(batch::csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(batch::csvField("q\"x"), "\"q\"\"x\"");
    EXPECT_EQ(batch::csvField("a\nb"), "\"a\nb\"");
    EXPECT_EQ(batch::nameField("\x80"), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace zn::test
