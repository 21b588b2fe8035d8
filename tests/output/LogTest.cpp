// The log: what the cycles append while writing is on, the restart that silences it, opening
// and closing, and failures that end the log without stopping the simulation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/Log.h"
#include "output/OutputFixtures.h"
#include "platform/OutputFile.h"
#include "sim/Simulation.h"
#include "sim/SimulationHooks.h"

namespace zn {
namespace {

using test::readBytes;
using test::writeBytes;

// The window's side of the cycle, as far as the log goes: its step comes first in every cycle.
class LogHooks : public SimulationHooks {
  public:
    void logStep() override {
        if (log != nullptr && simulation != nullptr) {
            log->logStep(simulation->settings);
        }
    }
    Log* log = nullptr;
    Simulation* simulation = nullptr;
};

class LogFile : public test::InTempFolder {
  protected:
    void SetUp() override {
        InTempFolder::SetUp();
        hooks.log = &log;
        hooks.simulation = &simulation;
        initialise();
    }
    void initialise() {
        simulation.initialise();
        simulation.settings.speed = -1;
    }
    void cycles(int count) {
        for (int k = 0; k < count; ++k) {
            simulation.singleCycle();
        }
    }

    std::vector<IoError> reports;
    Log log{[this](const IoError& error) { reports.push_back(error); }};
    LogHooks hooks;
    Simulation simulation{hooks};
};

const std::string kLine = "\r\n       ";

TEST_F(LogFile, ThreeCyclesGiveThreeLinesOfSevenSpaces) {
    EXPECT_FALSE(log.logOpen());
    EXPECT_EQ(log.logColumn(), 0);
    log.logstart(simulation.settings);
    EXPECT_TRUE(log.logOpen());
    EXPECT_TRUE(simulation.settings.logActive);
    EXPECT_EQ(log.logColumn(), 20);
    cycles(3);
    log.logende(simulation.settings);
    EXPECT_FALSE(log.logOpen());
    EXPECT_FALSE(simulation.settings.logActive);
    EXPECT_EQ(readBytes("logfile.txt"), kLine + kLine + kLine);
    EXPECT_EQ(readBytes("logfile.txt").size(), 27u);
    EXPECT_EQ(simulation.cycle, 3);
}

TEST_F(LogFile, NothingIsWrittenBeforeTheLogIsOpened) {
    cycles(2);
    log.logstart(simulation.settings);
    log.logende(simulation.settings);
    EXPECT_EQ(readBytes("logfile.txt"), "");
}

TEST_F(LogFile, RestartSilencesTheLogAndLeavesItOpen) {
    log.logstart(simulation.settings);
    cycles(1);
    initialise();
    EXPECT_FALSE(simulation.settings.logActive);
    EXPECT_TRUE(log.logOpen());
    cycles(2);
    log.logende(simulation.settings);
    EXPECT_EQ(readBytes("logfile.txt"), kLine);
}

TEST_F(LogFile, OpeningEmptiesAnExistingFile) {
    writeBytes("logfile.txt", "old log\r\n");
    log.logstart(simulation.settings);
    cycles(1);
    log.logende(simulation.settings);
    EXPECT_EQ(readBytes("logfile.txt"), kLine);
}

TEST_F(LogFile, OpeningAgainStartsAnEmptyLog) {
    log.logstart(simulation.settings);
    cycles(2);
    log.logstart(simulation.settings);
    cycles(1);
    log.logende(simulation.settings);
    EXPECT_EQ(readBytes("logfile.txt"), kLine);
}

TEST_F(LogFile, ClosingWithoutAnOpenLogDoesNothing) {
    log.logende(simulation.settings);
    EXPECT_FALSE(log.logOpen());
    EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
}

TEST_F(LogFile, WritingIsOnOnlyWhileTheLogIsOpen) {
    simulation.settings.logActive = true;
    cycles(1);
    EXPECT_FALSE(simulation.settings.logActive);
    EXPECT_FALSE(std::filesystem::exists("logfile.txt"));
}

TEST_F(LogFile, UnwritableFolderFailsTheOpeningAndLeavesTheLogClosed) {
    Log elsewhere({}, "no-such-folder/logfile.txt");
    try {
        elsewhere.logstart(simulation.settings);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.file(), "no-such-folder/logfile.txt");
        EXPECT_FALSE(error.reason().empty());
    }
    EXPECT_FALSE(elsewhere.logOpen());
    EXPECT_FALSE(simulation.settings.logActive);
}

// A full disk: the very first failing step ends the log and is reported once; the cycles go on,
// and the close command afterwards has nothing left to fail on.
TEST_F(LogFile, FullDiskEndsTheLogAtOnceAndTheCyclesGoOn) {
    std::filesystem::create_symlink("/dev/full", "logfile.txt");
    log.logstart(simulation.settings);
    log.logStep(simulation.settings);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().file(), "logfile.txt");
    EXPECT_FALSE(reports.front().reason().empty());
    EXPECT_FALSE(log.logOpen());
    EXPECT_FALSE(simulation.settings.logActive);
    const std::int32_t before = simulation.cycle;
    cycles(3);
    EXPECT_EQ(simulation.cycle, before + 3);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_NO_THROW(log.logende(simulation.settings));
    EXPECT_FALSE(simulation.settings.logActive);
}

// Every step reaches the file at once, so a program that ends without closing the log (the key
// "q") keeps all of it.
TEST_F(LogFile, EachStepIsInTheFileBeforeTheClose) {
    log.logstart(simulation.settings);
    cycles(2);
    EXPECT_EQ(readBytes("logfile.txt"), kLine + kLine);
    log.logende(simulation.settings);
}

}  // namespace
}  // namespace zn
