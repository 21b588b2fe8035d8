// Generated networks: their size, distinct short names, and copies that behave like the
// original when the schedule stimulates each of them alike.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/DescriptionReader.h"
#include "model/Network.h"
#include "model/generate/NetworkGenerator.h"
#include "sim/Simulation.h"

namespace zn::batch {
namespace {

// Builds networks from generated text and compares the copies with the original, first by counts,
// names and positions, then by running a simulation. Copy 0 is the original, and copyName maps a
// copy number and a cell's index among the original's cells to the copy's name. The firing test
// relies on that index matching the order in which the cells were read.
TEST(Generator, CopiesMultiplyCellsAndSynapses) {
    // Cells are 73 per copy; synapses are 135 per copy plus the extra ones, so 2 copies with 300
    // extra give 270 + 300 = 570.
    const struct {
        std::int32_t copies;
        std::int32_t extra;
        std::size_t cells;
        std::size_t synapses;
    } cases[] = {{1, 0, 73, 135}, {3, 0, 219, 405}, {3, 10, 219, 415}, {2, 300, 146, 570}};
    for (const auto& c : cases) {
        Network network;
        EXPECT_FALSE(loadNetwork(network, makeNetwork(c.copies, c.extra))) << c.copies;
        EXPECT_EQ(network.cellCount(), c.cells) << c.copies;
        EXPECT_EQ(network.synapseCount(), c.synapses) << c.copies;
    }
}

TEST(Generator, NamesAreShortAndDistinct) {
    std::set<std::string> names;
    for (std::int32_t copy : {1, 2, maxCopies - 1}) {
        for (std::int32_t index = 0; index < 73; ++index) {
            const std::string name = copyName(copy, index, "AA");
            EXPECT_EQ(name.size(), 4u);
            EXPECT_EQ(name.find_first_of(" .*,\""), std::string::npos) << name;
            names.insert(name);
        }
    }
    // Three copies of 73 names must stay distinct across copies as well as within one.
    EXPECT_EQ(names.size(), 3u * 73);
    EXPECT_EQ(copyName(0, 5, "gko"), "gko");
}

TEST(Generator, CopiesMoveDownAndKeepTheirValues) {
    Network network;
    loadNetwork(network, makeNetwork(2));
    const TZelle* original = network.findCell("gko");
    // Index 4 is gko's place in the original, counted from 0; the copy lies 34 rows lower, 1 + 34
    // = 35.
    const TZelle* copy = network.findCell(copyName(1, 4, "gko"));
    ASSERT_NE(original, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(original->row, 1);
    EXPECT_EQ(copy->row, 35);
    EXPECT_EQ(copy->column, 5);
    EXPECT_EQ(copy->a, 0.92);
    EXPECT_EQ(copy->s, 50.0);
}

// Every spike advances without fail at transmitPercent 100, so copies under the same stimuli
// fire in the same cycles as the original.
class Firings : public SimulationHooks {
  public:
    explicit Firings(const Simulation*& simulation) : simulation_(simulation) {}
    void cellFired(TZelle& cell) override { cycles[cell.name()].push_back(simulation_->cycle); }
    std::map<std::string, std::vector<std::int32_t>> cycles;

  private:
    // A reference to the caller's pointer, because the hooks must exist before the simulation they
    // are passed to; the pointer has to be set before the first cell fires.
    const Simulation*& simulation_;
};

TEST(Generator, EveryCopyFiresLikeTheOriginal) {
    const Simulation* running = nullptr;
    Firings firings(running);
    Simulation simulation(firings, makeNetwork(3), makeSchedule(3));
    running = &simulation;
    simulation.initialise();
    simulation.settings.speed = -1;
    while (!simulation.scheduleDone)
        simulation.runUntilStop();
    EXPECT_EQ(simulation.cycle, 1001);
    EXPECT_EQ(firings.cycles["AA"].front(), 1);
    // The original's cells are the oldest 73 of the list, the first z line's cell last.
    std::vector<std::string> originals;
    // Inserting at the front reverses the list, so resizing to 73 afterwards keeps the oldest
    // cells in reading order.
    for (const TZelle* cell = simulation.network.cells; cell; cell = cell->next)
        originals.insert(originals.begin(), cell->name());
    originals.resize(73);
    std::size_t fired = 0;
    for (std::int32_t index = 0; index < 73; ++index) {
        const std::string& name = originals[static_cast<std::size_t>(index)];
        fired += firings.cycles[name].size();
        for (std::int32_t copy : {1, 2})
            EXPECT_EQ(firings.cycles[copyName(copy, index, name)], firings.cycles[name]) << name;
    }
    // Cells that never fire compare equal as empty lists, so this makes sure that there was real
    // activity to compare.
    EXPECT_GT(fired, 100u);
}

}  // namespace
}  // namespace zn::batch
