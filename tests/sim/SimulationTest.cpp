// Run control: the initialisation sequence, the order of one cycle's steps, single cycles and
// runs until stop, the restart, and a faulty network with its protocol file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingHooks.h"
#include "sim/Simulation.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

TEST(Initialisation, RunsItsStepsInOrder) {
    struct Hooks : RecordingHooks {
        // Set after the Simulation is built, because the Simulation takes the hooks in its
        // constructor. It must be set before initialise, whose drawing hook reads through it.
        Simulation* sim = nullptr;
        void drawNetwork() override {
            RecordingHooks::drawNetwork();
            cellsAtDrawing = sim->network.cellCount();
            cycleAtDrawing = sim->cycle;
            scheduleIndexAtDrawing = sim->schedule.scheduleIndex;
        }
        void endInitialisation() override {
            RecordingHooks::endInitialisation();
            initialisedAtEnd = sim->initialised;
        }
        std::size_t cellsAtDrawing = 0;
        // Starts at -1 so that a drawing hook that was never called cannot pass for one that saw
        // cycle 0. The schedule index below starts at -1 for the same reason.
        std::int32_t cycleAtDrawing = -1;
        std::int32_t scheduleIndexAtDrawing = -1;
        bool initialisedAtEnd = false;
    } hooks;
    Simulation sim(hooks);
    hooks.sim = &sim;
    // The cycle number and the log switch get values other than those expected below, so the test
    // shows that initialise resets them.
    sim.cycle = 7;
    sim.settings.logActive = true;
    sim.initialise();
    EXPECT_EQ(hooks.events,
              (Lines{"begin", "view settings", "title Alzheimer-Demenz", "network", "end"}));
    EXPECT_EQ(hooks.cellsAtDrawing, 73u);
    EXPECT_EQ(hooks.cycleAtDrawing, 0);
    EXPECT_EQ(hooks.scheduleIndexAtDrawing, 0);  // the schedule starts after the drawing
    EXPECT_TRUE(hooks.initialisedAtEnd);
    EXPECT_EQ(sim.settings.title, "Alzheimer-Demenz");
    EXPECT_EQ(sim.settings.speed, 50);
    EXPECT_EQ(sim.settings.transmitPercent, 100);
    EXPECT_FALSE(sim.settings.logActive);
    EXPECT_EQ(sim.settings.topMargin, 20);
    EXPECT_FALSE(sim.netError);
    EXPECT_TRUE(hooks.errors.empty());
}

TEST(Cycle, StepsComeInTheirOrder) {
    struct Hooks : RecordingHooks {
        Simulation* sim = nullptr;
        TZelle* stimulated = nullptr;
        // Adds the watched cell's potential and the cycle number to each event, so the expected
        // list shows not only the order of the hooks but also between which of them the state
        // changed. It reads through both pointers, which must be set before the cycle runs.
        void note(const std::string& event) {
            events.push_back(event +
                             " p=" + std::to_string(static_cast<int>(stimulated->potential())) +
                             " c=" + std::to_string(sim->cycle));
        }
        void logStep() override { note("log"); }
        void drawRefractoryEnd(TZelle& cell) override { note("refractory end " + cell.name()); }
        void drawCycleView() override { note("cycle view"); }
        void drawCycleNumber() override { note("cycle number"); }
        void cycleDone() override { note("done"); }
    } hooks;
    // List order C, B, A; A is stimulated at cycle 0 and receives a spike from B.
    Simulation sim(hooks,
                   {"z A ", "z B ", "c A 5 ", "z C ", "f ", "s 50 ", "r 2 ", "a 0.5 ", "<<<"},
                   {"A 0 . "});
    hooks.sim = &sim;
    sim.initialise();
    sim.settings.speed = -1;
    // Looked up only after initialise, which builds the cells from the description.
    hooks.stimulated = sim.network.findCell("A");
    // With one cycle left, C and B both end their refractory time in this cycle, and their two
    // events show the order in which the cells are updated.
    sim.network.findCell("C")->refractoryLeft() = 1;
    sim.network.findCell("B")->refractoryLeft() = 1;
    // A countdown of 1 makes the spike from B arrive at A in this very cycle.
    sim.network.setCountdown(*sim.network.findCell("B")->synapses, 1);
    hooks.events.clear();
    sim.runCycle();
    // The potential is still 0 when the cells are updated and 65 at the cycle view: 60 from the
    // stimulus (50 + 10) and 5 from the spike. So the schedule step and the transmission both lie
    // between these events. The cycle number goes up after it has been drawn and before the done
    // hook.
    EXPECT_EQ(hooks.events,
              (Lines{"log p=0 c=0", "refractory end C p=0 c=0", "refractory end B p=0 c=0",
                     "cycle view p=65 c=0", "cycle number p=65 c=0", "done p=65 c=1"}));
}

// The window's timing mode measures the pacing pause between its two hooks.
TEST(Cycle, ThePacingPauseStandsBetweenItsHooksAfterTheLogStep) {
    struct Hooks : RecordingHooks {
        void beginPacingPause() override { events.push_back("pause begins"); }
        void endPacingPause() override { events.push_back("pause ends"); }
    } hooks;
    Simulation sim(hooks, {"z A ", "s 50 ", "<<<"}, {". "});
    sim.initialise();
    sim.settings.speed = 0;  // the shortest pause there is
    hooks.events.clear();
    sim.runCycle();
    EXPECT_EQ(hooks.events,
              (Lines{"log", "pause begins", "pause ends", "cycle view", "cycle number", "done"}));
    // A speed below 0 makes no pause, and so nothing to measure.
    sim.settings.speed = -1;
    hooks.events.clear();
    sim.runCycle();
    EXPECT_EQ(hooks.events, (Lines{"log", "cycle view", "cycle number", "done"}));
}

class RunControl : public ::testing::Test {
  protected:
    // Starts every test on the built-in network at cycle 0. The negative speed takes out the
    // pacing pause, which matters for runs of 1001 cycles, and clearing the events leaves only
    // those of the test itself.
    RunControl() : sim(hooks) {
        sim.initialise();
        sim.settings.speed = -1;
        hooks.events.clear();
    }

    // Declared before sim, so that it exists when sim is given it and outlives sim at the end.
    RecordingHooks hooks;
    Simulation sim;
};

TEST_F(RunControl, ASingleCycleRunsExactlyOne) {
    sim.singleCycle();
    EXPECT_EQ(hooks.count("cycle number"), 1u);
    EXPECT_EQ(sim.cycle, 1);
    EXPECT_TRUE(sim.stopFlag);
    EXPECT_FALSE(sim.scheduleDone);
}

TEST_F(RunControl, ARunUntilStopRunsCycles0To1000) {
    ASSERT_TRUE(sim.runUntilStop());
    // Cycles 0 to 1000 make 1001. The schedule ends during cycle 1000, but that cycle is still
    // completed, which leaves the counter at 1001.
    EXPECT_EQ(hooks.count("cycle number"), 1001u);
    EXPECT_EQ(hooks.count("done"), 1001u);
    EXPECT_EQ(sim.cycle, 1001);
    EXPECT_TRUE(sim.scheduleDone);
    EXPECT_TRUE(sim.stopFlag);
    EXPECT_EQ(sim.schedule.scheduleIndex, 5);

    hooks.events.clear();
    // With the schedule done, a run is refused: it returns false, calls no hook and leaves the
    // cycle alone.
    EXPECT_FALSE(sim.runUntilStop());
    EXPECT_TRUE(hooks.events.empty());
    EXPECT_EQ(sim.cycle, 1001);

    // Single cycles are not refused after the end of the schedule; two of them take the counter
    // from 1001 to 1003.
    sim.singleCycle();
    sim.singleCycle();
    EXPECT_EQ(sim.cycle, 1003);
    EXPECT_EQ(hooks.count("cycle number"), 2u);

    // The restart: the app initialises again and then clears scheduleDone.
    sim.initialise();
    // While this flag is set, runUntilStop refuses to run, so it has to be false before the second
    // run.
    sim.scheduleDone = false;
    sim.settings.speed = -1;
    EXPECT_EQ(sim.cycle, 0);
    EXPECT_EQ(sim.network.cellCount(), 73u);
    EXPECT_EQ(sim.schedule.nextName, "AA");
    EXPECT_EQ(sim.schedule.scheduleIndex, 2);
    ASSERT_TRUE(sim.runUntilStop());
    EXPECT_EQ(sim.cycle, 1001);
}

TEST_F(RunControl, SingleCyclesThroughCycle1000EndTheScheduleToo) {
    // These calls run cycles 0 to 999. The schedule ends in cycle 1000, which is the next call.
    for (int k = 0; k < 1000; ++k)
        sim.singleCycle();
    EXPECT_FALSE(sim.scheduleDone);
    sim.singleCycle();
    EXPECT_TRUE(sim.scheduleDone);
    EXPECT_FALSE(sim.runUntilStop());
}

// The cells are updated before the schedule step of the same cycle. Cycle 0 therefore only raises
// AA to 60 (50 + 10), and the update in cycle 1 makes it fire, which sets the potential to 0 and
// starts 4 refractory cycles.
TEST_F(RunControl, TheStimulatedCellFiresAtTheNextCellUpdate) {
    TZelle& aa = *sim.network.findCell("AA");
    sim.singleCycle();
    EXPECT_EQ(aa.potential(), 60.0);
    EXPECT_EQ(aa.refractoryLeft(), 0);
    sim.singleCycle();
    EXPECT_EQ(aa.potential(), 0.0);
    EXPECT_EQ(aa.refractoryLeft(), 4);
}

TEST_F(RunControl, TheCycleCounterWraps) {
    sim.cycle = 2147483647;
    sim.singleCycle();
    // The lowest 32-bit value is written as a difference because 2147483648 does not fit a 32-bit
    // int, even with a minus sign in front.
    EXPECT_EQ(sim.cycle, -2147483647 - 1);
}

// Runs each test in a folder of its own, where the protocol file is written.
class FaultyNetwork : public ::testing::Test {
  protected:
    // One cell with three synapses: Q and the last name have no cell, while A connects to itself
    // and is found. The byte E4 and the double space check that a line reaches the protocol file
    // unchanged.
    const Lines description = {"z A ", "c Q 5 ", "c A 1 ", "c B\xE4ume  2 ", "<<<"};
    test::WorkFolder folder{"sim"};
    RecordingHooks hooks;
};

TEST_F(FaultyNetwork, EveryMissingTargetIsReportedInTheProtocolFile) {
    Simulation sim(hooks, description, {"A 0 . "});
    sim.initialise();
    EXPECT_TRUE(sim.netError);
    // Each missing target gives its description line after a > and then the message, both ending
    // in CR LF. The synapse to A leaves no trace in the file.
    EXPECT_EQ(test::readBytes("protokoll.txt"),
              ">c Q 5 \r\n****Zelle fehlt****\r\n>c B\xE4ume  2 \r\n****Zelle fehlt****\r\n");
    EXPECT_TRUE(hooks.errors.empty());
}

TEST_F(FaultyNetwork, NoProtocolFileWithoutAMissingTarget) {
    Simulation sim(hooks, {"z A ", "c A 1 ", "<<<"}, {"A 0 . "});
    sim.initialise();
    EXPECT_FALSE(sim.netError);
    EXPECT_FALSE(fs::exists("protokoll.txt"));
}

TEST_F(FaultyNetwork, EveryCycleCommandDrawsTheBannerAndRunsNothing) {
    Simulation sim(hooks, description, {"A 0 . "});
    sim.initialise();
    sim.settings.speed = -1;
    hooks.events.clear();
    sim.singleCycle();
    // The result is true although no cycle runs. It is false when the schedule is done, so true
    // alone does not mean that the cycle number has moved.
    EXPECT_TRUE(sim.runUntilStop());
    sim.zyklus();
    EXPECT_EQ(hooks.events, (Lines{"banner", "banner", "banner"}));
    EXPECT_EQ(sim.cycle, 0);

    // A restart reads the same description and keeps the error.
    sim.initialise();
    sim.scheduleDone = false;
    EXPECT_TRUE(sim.netError);
}

TEST_F(FaultyNetwork, AProtocolFileThatCannotBeWrittenIsReportedAndTheLoadGoesOn) {
    // A folder with the protocol file's name makes it impossible to open the file for writing.
    fs::create_directory("protokoll.txt");
    Simulation sim(hooks, description, {"A 0 . "});
    sim.initialise();
    EXPECT_TRUE(sim.netError);
    // Two targets are missing, but the failure to write is reported once.
    EXPECT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(sim.network.cellCount(), 1u);
    // Synapses without a target stay in the network, so all three are counted.
    EXPECT_EQ(sim.network.synapseCount(), 3u);
    EXPECT_TRUE(sim.initialised);
}

}  // namespace
}  // namespace zn
