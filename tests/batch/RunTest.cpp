// The batch program end to end: its spikes against the window's own run, single cycles and stop
// marks, its files against the hidden commands' at the same state, and its failures.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/TForm1.h"
#include "batch/Options.h"
#include "figures/PngFile.h"
#include "model/BuiltinNetwork.h"
#include "model/Network.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::test {
namespace {

// The program's window, headless, noting every firing as a spikes row; a cell's id is the
// number of cells before it in the list.
class SpikeForm : public TForm1 {
  public:
    using TForm1::TForm1;
    void cellFired(TZelle& cell) override {
        TForm1::cellFired(cell);
        int id = 0;
        for (const TZelle* c = simulation().network.cells; c != &cell; c = c->next)
            ++id;
        rows += std::to_string(simulation().cycle) + "," + std::to_string(id) + "," + cell.name() +
                "\n";
    }
    std::string rows = "cycle,id,cell\n";
};

struct Window {
    Window(Text description = networkText(), Text schedule = scheduleText()) {
        auto owned = std::make_unique<HeadlessBackend>();
        backend = owned.get();
        app = std::make_unique<Application>(std::move(owned));
        form = &app->CreateForm<SpikeForm>(std::move(description), std::move(schedule));
        app->Run();
        // Pacing changes nothing but the time a cycle takes.
        form->simulation().settings.speed = -1;
    }
    void press(char key) {
        backend->pushKey(key);
        app->Run();
    }

    HeadlessBackend* backend;
    std::unique_ptr<Application> app;
    SpikeForm* form;
};

class BatchRun : public BatchTest {};

TEST_F(BatchRun, BuiltInSpikesAgreeWithTheWindowsRun) {
    const BatchResult result = run({"--no-pacing", "--spikes", "spikes.csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    Window window;
    while (!window.form->simulation().scheduleDone)
        window.press('u');
    EXPECT_EQ(window.form->simulation().cycle, 1001);
    const std::string spikes = readBytes("spikes.csv");
    EXPECT_EQ(spikes, window.form->rows);
    // AA, stimulated in cycle 0, fires in cycle 1; st (cycle 10) in 11; AA's own synapse of
    // delay 18 brings it back every 19 cycles. AA is the built-in text's first cell, so the
    // last in the list (id 72); st its sixth (id 67).
    const std::string first = "cycle,id,cell\n1,72,AA\n11,67,st\n20,72,AA\n39,72,AA\n";
    EXPECT_EQ(spikes.substr(0, first.size()), first);
}

// Two cells; X is stimulated at cycle 10, a stop mark at 20, Y at 30, then the end.
class SmallNetwork : public BatchTest {
  protected:
    void SetUp() override {
        BatchTest::SetUp();
        writeBytes("net.txt", "z X 1 1 \nz Y 1 3 \nf \ns 50.0 \nr 4 \na 0.985 \n<<<\n");
        writeBytes("sched.txt", "X 10 *** 20 Y 30 . \n");
    }
    static BatchResult runSmall(std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--network", "net.txt",     "--schedule",
                                              "sched.txt", "--no-pacing", "--spikes",
                                              "s.csv",     "--trace",     "t.csv"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return run(arguments);
    }
    static std::vector<std::string> traceRows() {
        std::vector<std::string> rows;
        const std::string text = readBytes("t.csv");
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos;
             at = end + 1)
            rows.push_back(text.substr(at, end - at));
        return rows;
    }
};

TEST_F(SmallNetwork, ByDefaultTheRunGoesOnPastStopMarksToTheScheduleEnd) {
    const BatchResult result = runSmall({});
    ASSERT_EQ(result.status, 0) << result.err;
    // Y's stimulus in the last cycle, 30, would make it fire only in cycle 31. Y, the newest
    // cell, is the first in the list: id 0.
    EXPECT_EQ(readBytes("s.csv"), "cycle,id,cell\n11,1,X\n");
    const std::vector<std::string> rows = traceRows();
    ASSERT_EQ(rows.size(), 1u + 31 * 2);
    EXPECT_EQ(rows[0], "cycle,id,cell,potential,refractoryLeft");
    EXPECT_EQ(rows[1 + 10 * 2], "10,0,Y,0,0");
    EXPECT_EQ(rows[2 + 10 * 2], "10,1,X,60,0");
    EXPECT_EQ(rows[2 + 11 * 2], "11,1,X,0,4");
    EXPECT_EQ(rows.back(), "30,1,X,0,0");
}

TEST_F(SmallNetwork, CyclesRunsSingleCyclesPastTheScheduleEnd) {
    const BatchResult result = runSmall({"--cycles", "40"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readBytes("s.csv"), "cycle,id,cell\n11,1,X\n31,0,Y\n");
    const std::vector<std::string> rows = traceRows();
    ASSERT_EQ(rows.size(), 1u + 40 * 2);
    EXPECT_EQ(rows.back(), "39,1,X,0,0");
}

TEST_F(SmallNetwork, ZeroCyclesWriteOnlyTheHeaders) {
    ASSERT_EQ(runSmall({"--cycles=0"}).status, 0);
    EXPECT_EQ(readBytes("s.csv"), "cycle,id,cell\n");
    EXPECT_EQ(readBytes("t.csv"), "cycle,id,cell,potential,refractoryLeft\n");
}

// A fires in cycle 1 (id 1); its spike to B (id 0) has delay 5, so B fires in cycle 7 when
// every spike moves on in every cycle.
class Transmission : public BatchTest {
  protected:
    void SetUp() override {
        BatchTest::SetUp();
        writeBytes("net.txt", "z A 1 1 \ns 10 \nr 0 \nc B 20 5 \nz B 1 3 \ns 10 \nr 0 \n<<<\n");
        writeBytes("sched.txt", "A 0 . \n");
    }
    static std::string spikes(std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--network", "net.txt",     "--schedule",
                                              "sched.txt", "--no-pacing", "--cycles",
                                              "60",        "--spikes",    "s.csv"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const BatchResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        return readBytes("s.csv");
    }
};

TEST_F(Transmission, EverySpikeMovesOnByDefault) {
    EXPECT_EQ(spikes({}), "cycle,id,cell\n1,1,A\n7,0,B\n");
    EXPECT_EQ(spikes({"--transmit-percent", "100"}), "cycle,id,cell\n1,1,A\n7,0,B\n");
    EXPECT_EQ(spikes({"--transmit-percent", "99", "--seed", "5"}), "cycle,id,cell\n1,1,A\n7,0,B\n");
}

TEST_F(Transmission, FewerPercentDelayTheSpikeAndTheSeedPicksTheDraws) {
    // With 0 % a spike moves on with the chance 1 % per cycle: not four times in 60 cycles.
    EXPECT_EQ(spikes({"--transmit-percent", "0"}), "cycle,id,cell\n1,1,A\n");
    const std::string defaultSeed = spikes({"--transmit-percent", "50"});
    EXPECT_EQ(spikes({"--transmit-percent", "50", "--seed", "0"}), defaultSeed);
    EXPECT_NE(defaultSeed, "cycle,id,cell\n1,1,A\n7,0,B\n");
    std::set<std::string> runs;
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        const std::string once = spikes({"--transmit-percent", "50", "--seed", seed});
        EXPECT_EQ(spikes({"--transmit-percent", "50", "--seed", seed}), once) << seed;
        runs.insert(once);
    }
    EXPECT_GT(runs.size(), 1u);
}

TEST_F(BatchRun, FilesEqualWhatTheHiddenCommandsWriteAtTheSameState) {
    const BatchResult result = run({"--no-pacing", "--cycles", "25", "--dump=d.txt", "--pcl=p.pcl",
                                    "--bmp=b.bmp", "--png", "w.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Without a picture asked for, the run draws nothing; the dump is the same.
    ASSERT_EQ(run({"--no-pacing", "--cycles", "25", "--dump=plain.txt"}).status, 0);

    std::filesystem::create_directory("window");
    std::filesystem::current_path("window");
    Window window;
    for (int k = 0; k < 25; ++k)
        window.press(' ');
    const Canvas& canvas = window.form->Canvas();
    const std::vector<std::uint8_t> png =
        batch::encodePng(canvas.data(), canvas.width(), canvas.height());
    window.form->druckausgabe();
    window.press('x');
    window.form->simulation().settings.bitmapPrint = true;
    window.form->druckausgabe();
    window.press('x');
    window.form->zustandsausgabe();
    std::filesystem::current_path("..");

    EXPECT_EQ(window.app->reportedErrors().size(), 0u);
    EXPECT_EQ(readBytes("w.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(readBytes("p.pcl"), readBytes("window/bild.pcl"));
    EXPECT_EQ(readBytes("b.bmp"), readBytes("window/bild.bmp"));
    EXPECT_EQ(readBytes("d.txt"), readBytes("window/zustand.txt"));
    EXPECT_EQ(readBytes("plain.txt"), readBytes("window/zustand.txt"));
    EXPECT_FALSE(readBytes("p.pcl").empty());
    // Nothing but the files asked for (and the window's folder) is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("."))
        ++entries;
    EXPECT_EQ(entries, 6);
}

TEST_F(BatchRun, HiddenCommandsOwnNamesWhenNoneIsGiven) {
    ASSERT_EQ(run({"--no-pacing", "--cycles", "1", "--dump", "--pcl", "--bmp"}).status, 0);
    for (const char* name : {"zustand.txt", "bild.pcl", "bild.bmp"})
        EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

TEST_F(BatchRun, AMissingTargetExitsWithTheReportWritten) {
    writeBytes("net.txt", "z A 1 1 \nc ZZ 55 \n<<<\n");
    const BatchResult result = run({"--network", "net.txt", "--spikes", "s.csv"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "zellnetz-batch: the network names a cell that does not exist; see protokoll.txt\n");
    EXPECT_EQ(readBytes("protokoll.txt"), ">c ZZ 55 \r\n****Zelle fehlt****\r\n");
    EXPECT_FALSE(std::filesystem::exists("s.csv"));
}

struct BadRun {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;  // the start of what goes to standard error
    friend void PrintTo(const BadRun& b, std::ostream* os) { *os << b.name; }
};

class BadRuns : public BatchTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(BadRuns, ExitWithTheirMessage) {
    const BatchResult result = run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.substr(0, GetParam().message.size()), GetParam().message);
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRuns,
    ::testing::Values(
        BadRun{"MissingNetwork",
               {"--network", "missing.txt"},
               "zellnetz-batch: cannot read the network missing.txt: No such file or directory"},
        BadRun{"MissingSchedule",
               {"--schedule", "missing.txt"},
               "zellnetz-batch: cannot read the schedule missing.txt: No such file or directory"},
        BadRun{
            "FolderAsNetwork", {"--network", "."}, "zellnetz-batch: cannot read the network .: "},
        BadRun{"SpikesInAMissingFolder",
               {"--spikes", "no/folder.csv"},
               "zellnetz-batch: cannot write no/folder.csv"},
        BadRun{"RasterInAMissingFolder",
               {"--cycles", "1", "--raster", "no/r.png"},
               "zellnetz-batch: cannot write no/r.png"},
        BadRun{"CyclesNotANumber",
               {"--cycles", "x"},
               "zellnetz-batch: --cycles: expects a whole number from 0 to 2147483647, not 'x' "
               "(see --help)"}),
    CaseName());

TEST_F(BatchRun, MakeNetworkAloneWritesTheBuiltInTextsAsATemplate) {
    ASSERT_EQ(run({"--make-network", "net.txt", "--make-schedule", "sched.txt"}).status, 0);
    std::string network;
    for (const std::string_view line : networkText())
        network.append(line).append("\r\n");
    std::string schedule;
    for (const std::string_view line : scheduleText())
        schedule.append(line).append("\r\n");
    EXPECT_EQ(readBytes("net.txt"), network);
    EXPECT_EQ(readBytes("sched.txt"), schedule);
    // Run as files, the template does what the built-in texts do.
    ASSERT_EQ(run({"--no-pacing", "--network", "net.txt", "--schedule", "sched.txt", "--spikes",
                   "file.csv"})
                  .status,
              0);
    ASSERT_EQ(run({"--no-pacing", "--spikes", "builtin.csv"}).status, 0);
    EXPECT_EQ(readBytes("file.csv"), readBytes("builtin.csv"));
}

TEST_F(BatchRun, HelpGoesToStandardOutput) {
    const BatchResult result = run({"--cycles", "3", "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, batch::helpText());
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace zn::test
