// The cycle split over threads gives the one-thread results bit for bit (hooks, fields, state
// dump, generator) on built-in, generated, hostile and border-crossing networks.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/TextLines.h"
#include "model/BuiltinNetwork.h"
#include "model/generate/NetworkGenerator.h"
#include "output/StateDump.h"
#include "sim/Simulation.h"
#include "support/FileBytes.h"
#include "support/WorkFolder.h"

namespace zn {
namespace {

// Writes down every hook call of the cell update with its cycle and cell.
class FiringRecord : public SimulationHooks {
  public:
    explicit FiringRecord(const std::int32_t& cycle) : cycle_(cycle) {}
    void cellFired(TZelle& cell) override { add("fired ", cell); }
    void drawRefractoryEnd(TZelle& cell) override { add("end ", cell); }
    std::vector<std::string> events;

  private:
    void add(const char* what, const TZelle& cell) {
        events.push_back(std::to_string(cycle_) + " " + what + cell.name());
    }
    const std::int32_t& cycle_;
};

struct Outcome {
    std::vector<std::string> events;
    std::vector<std::uint64_t> fields;  // the bits of every field the cycle writes
    std::string dump;
    std::int32_t nextDraw = 0;
    bool operator==(const Outcome&) const = default;
};

std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

struct CycleRun {
    Text description;
    Text schedule;
    int cycles = 0;
    std::int32_t transmitPercent = 100;
};

Outcome outcome(const CycleRun& run, std::size_t threads) {
    std::int32_t cycle = 0;
    FiringRecord record(cycle);
    Simulation simulation(record, run.description, run.schedule);
    simulation.parallelFromCells = 0;
    simulation.setThreads(threads);
    EXPECT_EQ(simulation.threads(), threads);
    simulation.initialise();
    simulation.settings.speed = -1;
    simulation.settings.transmitPercent = run.transmitPercent;
    for (int k = 0; k < run.cycles; ++k) {
        cycle = simulation.cycle;
        simulation.runCycle();
    }
    Outcome result;
    result.events = std::move(record.events);
    for (TZelle* cell = simulation.network.cells; cell; cell = cell->next) {
        result.fields.insert(result.fields.end(),
                             {bits(cell->potential()), bits(cell->v),
                              std::uint64_t(std::uint32_t(cell->refractoryLeft()))});
        for (TSynapse* synapse = cell->synapses; synapse; synapse = synapse->next)
            result.fields.insert(
                result.fields.end(),
                {bits(synapse->w),
                 std::uint64_t(std::uint32_t(simulation.network.countdown(*synapse)))});
    }
    const std::string path = "dump-" + std::to_string(threads) + ".txt";
    writeStateDump(simulation, path);
    result.dump = test::readBytes(path);
    std::filesystem::remove(path);
    result.nextDraw = simulation.random.next(1 << 30);
    return result;
}

void expectSameAtEveryThreadCount(const CycleRun& run) {
    const Outcome one = outcome(run, 1);
    for (std::size_t threads : {2u, 3u, 8u}) {
        const Outcome split = outcome(run, threads);
        EXPECT_EQ(split.events, one.events) << threads << " threads";
        EXPECT_TRUE(split.fields == one.fields) << threads << " threads";
        EXPECT_EQ(split.dump, one.dump) << threads << " threads";
        EXPECT_EQ(split.nextDraw, one.nextDraw) << threads << " threads";
    }
}

class ParallelCycle : public ::testing::Test {
  protected:
    test::WorkFolder folder_{"sim"};
};

TEST_F(ParallelCycle, TheBuiltInNetworkThroughItsWholeSchedule) {
    expectSameAtEveryThreadCount({networkText(), scheduleText(), 1001});
}

// The extra synapses join each copy to the next, so spikes cross every border between parts;
// at a transmit percent of 50 the draws decide which spikes move on.
TEST_F(ParallelCycle, GeneratedNetworksWithLinksBetweenCopies) {
    for (std::int32_t percent : {100, 50, -3}) {
        expectSameAtEveryThreadCount(
            {batch::makeNetwork(12, 400), batch::makeSchedule(12), 400, percent});
    }
}

TEST_F(ParallelCycle, TheFuzzCorpusDescriptions) {
    for (const auto& entry : std::filesystem::directory_iterator(ZN_CORPUS_DIR "/network")) {
        SCOPED_TRACE(entry.path().filename().string());
        const Text text = readText(entry.path().string());
        for (std::int32_t percent : {100, 40})
            expectSameAtEveryThreadCount({text, scheduleText(), 120, percent});
    }
}

// Random descriptions: any keyword, names that repeat, refer to later cells or to none,
// values that are negative, huge or no number at all.
std::vector<std::string> hostileDescription(std::mt19937& random) {
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "AB", "ABCDE"};
    const char* reals[] = {"-1", "0",     "0.5",    "-0.5", "1", "1.5",   "50", "-48",
                           "55", "1e308", "-1e308", "nan",  "x", "0.985", "2"};
    const char* integers[] = {"-1", "0", "1", "2", "4", "-3", "2147483647", "7"};
    const char letters[] = "zzzzcccccccafrsvghdwiml";
    auto pick = [&random](const auto& table) { return table[random() % std::size(table)]; };
    std::vector<std::string> lines;
    const int count = 20 + static_cast<int>(random() % 60);
    for (int k = 0; k < count; ++k) {
        const char letter = letters[random() % (sizeof letters - 1)];
        std::string line(1, letter);
        if (letter == 'z')
            line += std::string(" ") + pick(names) + " " + pick(integers) + " " + pick(integers);
        else if (letter == 'c')
            line += std::string(" ") + pick(names) + " " + pick(reals) + " " + pick(integers);
        else if (letter == 'r' || letter == 'd')
            line += std::string(" ") + pick(integers);
        else if (letter != 'f')
            line += std::string(" ") + pick(reals);
        lines.push_back(line + " ");
    }
    lines.push_back("<<<");
    return lines;
}

TEST_F(ParallelCycle, RandomHostileDescriptions) {
    std::mt19937 random(17);
    std::vector<std::string> schedule;
    for (const char* name : {"A", "B", "C", "D", "E"})
        for (int at : {0, 3, 9, 30})
            schedule.push_back(std::string(name) + " " + std::to_string(at) + " ");
    schedule.push_back(". ");
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        expectSameAtEveryThreadCount({hostileDescription(random), schedule, 60, k % 2 ? 100 : 60});
    }
}

// Sixteen cells, two to a part at eight threads, each block giving its cell a changing v
// (inhibited, firing often, relaxing) and a modulated synapse to a cell in another part, to
// the front and to the back of the list, and to itself.
std::vector<std::string> modulatedAcrossBorders() {
    std::vector<std::string> lines;
    for (int k = 0; k < 16; ++k) {
        const std::string name = "M" + std::to_string(k);
        lines.insert(lines.end(), {"z " + name + " ", "h -0.5 ", "v 0.5 ", "g 0.7 ", "r 1 ",
                                   "s " + std::to_string(5 + k % 4) + " "});
        for (int to : {(k + 5) % 16, (k + 11) % 16, k}) {
            lines.push_back("c M" + std::to_string(to) + " 3.5 " + std::to_string(k % 3) + " ");
            lines.push_back("i 0.9" + std::to_string(k) + " ");
            lines.push_back("l 0.25 ");
        }
    }
    lines.insert(lines.end(), {"f ", "a 0.9 ", "<<<"});
    return lines;
}

TEST_F(ParallelCycle, WeightsModulatedAcrossTheBordersBothWays) {
    std::vector<std::string> schedule;
    for (int at = 0; at < 60; at += 7)
        for (int k = 0; k < 16; k += 3)
            schedule.push_back("M" + std::to_string(k) + " " + std::to_string(at) + " ");
    schedule.push_back(". ");
    const CycleRun run{modulatedAcrossBorders(), schedule, 80};
    expectSameAtEveryThreadCount(run);
    // The run moved the weights and the v values, so the comparison had something to compare.
    const Outcome one = outcome(run, 1);
    EXPECT_EQ(one.dump.find("w 3.50"), std::string::npos);
    EXPECT_NE(one.events.size(), 0u);
}

// Two cells in different parts, both for the cell update and for the transmission (filler
// cells with 20 idle synapses each lie between them), fire at once into one target. Their
// spikes arrive in the same transmission, and the floor after each addition makes their order
// matter: with s = 50 and a potential of -40, -48 then +55 gives -50 and then 5 (the other
// order would give 15 and then -33).
TEST_F(ParallelCycle, ArrivalsAtOneTargetFromDifferentPartsKeepListOrder) {
    std::vector<std::string> description = {"z T ", "s 50 ", "r 4 ",     "a 1 ",
                                            "z E ", "s 1 ",  "c T 55 0 "};
    for (const char* filler : {"P", "Q", "R", "U", "V", "W", "X"}) {
        description.push_back(std::string("z ") + filler + " ");
        for (int k = 0; k < 20; ++k)
            description.push_back("c T 0 -1 ");
    }
    description.insert(description.end(),
                       {"z N ", "s 1 ", "c T -48 0 ", "f ", "s 1000 ", "a 1 ", "r 9 ", "<<<"});
    // Cycle 0's stimuli raise N and E above their thresholds; they fire in cycle 1, and both
    // spikes arrive in the transmission of cycle 1.
    const std::vector<std::string> schedule = {"N 0 ", "E 0 ", ". "};
    for (std::size_t threads : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        std::int32_t cycle = 0;
        FiringRecord record(cycle);
        Simulation simulation(record, description, schedule);
        simulation.parallelFromCells = 0;
        simulation.setThreads(threads);
        simulation.initialise();
        simulation.settings.speed = -1;
        TZelle& target = *simulation.network.findCell("T");
        target.potential() = -40;
        simulation.runCycle();
        EXPECT_EQ(target.potential(), -40.0);
        simulation.runCycle();
        EXPECT_EQ(target.potential(), 5.0);
    }
}

}  // namespace
}  // namespace zn
